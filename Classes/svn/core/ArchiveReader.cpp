/*
 * Turns archive text into a graph of objects. readArchiveFile loads the file and translates its
 * status into an outcome; restoreObjectFromArchiveText has ArchiveRecords check and order the
 * records, then goes through them once. For each it gathers the keys into a dictionary, looks up
 * referenced ids among the objects already built, and lets the factory make the object. Children
 * come before their parents, so one pass is enough. The table of built objects lives for one call,
 * and afterwards an object survives only if something else holds it.
 */
#include "svn/core/ArchiveReader.h"

#include <memory>
#include <unordered_map>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchiveRecords.h"
#include "svn/core/ArchivedValue.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/VTLSerializeableObject.h"

namespace {

// The objects of one restore by record id. Engine objects are held with a reference of the table's
// own; plain values sit in boxes that own them until a parent takes them.
using BuiltObjects = std::unordered_map<int, engine::RefPtr<engine::Ref>>;

// Every referenced id was checked to exist and is built earlier, so none here means that the
// factory made no object for that record.
engine::Ref* builtObject(const BuiltObjects& built, int id) {
    auto found = built.find(id);
    return found == built.end() ? nullptr : found->second.get();
}

// An element without an object is left out and the later ones move up: for ids 4, 5, 6 with 5 not
// built, the array holds 4 and 6, with 6 at index 1.
engine::Array* parseArrayBlock(const ArchiveEntry& entry, const BuiltObjects& built) {
    engine::Array* array = engine::Array::createWithCapacity(entry.elements.size());
    for (const auto& element : entry.elements) {
        if (engine::Ref* object = builtObject(built, element.second)) {
            array->addObject(object);
        }
    }
    return array;
}

engine::Dictionary* parseDictionaryBlock(const ArchiveEntry& entry, const BuiltObjects& built) {
    engine::Dictionary* named = engine::Dictionary::create();
    for (const auto& [name, id] : entry.elements) {
        if (engine::Ref* object = builtObject(built, id)) {
            named->setObject(object, name);
        }
    }
    return named;
}

// Only a reference can give none; an empty block still gives an empty container and an empty text
// an empty string.
engine::Ref* entryValue(const ArchiveEntry& entry, const BuiltObjects& built) {
    switch (entry.kind) {
        case ArchiveEntry::Kind::Reference:
            return builtObject(built, entry.reference);
        case ArchiveEntry::Kind::Array:
            return parseArrayBlock(entry, built);
        case ArchiveEntry::Kind::Dictionary:
            return parseDictionaryBlock(entry, built);
        case ArchiveEntry::Kind::Text:
            break;
    }
    return engine::String::create(entry.text);
}

// The record's keys as the dictionary its object reads; a later line with the same key wins.
engine::RefPtr<engine::Dictionary> recordDictionary(const ArchiveRecord& record, const BuiltObjects& built) {
    engine::RefPtr<engine::Dictionary> dictionary = engine::Dictionary::create();
    for (const ArchiveEntry& entry : ArchiveRecords::entriesOf(record)) {
        // A reference without an object leaves its key untouched: absent, or still holding the
        // value of an earlier line with the same key.
        if (engine::Ref* value = entryValue(entry, built)) {
            dictionary->setObject(value, entry.key);
        }
    }
    return dictionary;
}

// Puts a new object into the table, giving up the reference it came with (a shared one came with none).
void keepBuilt(BuiltObjects& built, int id, VTLSerializeableObject* object, SerializeableKind kind) {
    auto* engineObject = dynamic_cast<engine::Ref*>(object);
    // An object that is not an engine object cannot be counted by the table, so it is boxed
    // whatever kind the factory names.
    if (kind == SerializeableKind::PlainValue || engineObject == nullptr) {
        built[id] = ArchivedValue::create(std::unique_ptr<VTLSerializeableObject>(object));
        return;
    }
    // The table takes its reference before the creation reference is released; the other way round
    // the count would reach zero and the object would be destroyed.
    built[id] = engineObject;
    if (kind == SerializeableKind::EngineObject) {
        engineObject->release();
    }
}

}  // namespace

engine::Ref* restoreObjectFromArchiveText(std::string_view text, const ArchivePolicy& policy) {
    // A file has already passed this limit in readArchiveFile; the test here covers text handed in
    // directly.
    if (text.size() > policy.getMaxBytes()) {
        engine::log("archive refused: %zu bytes, more than the %zu this file may hold; nothing restored",
                    text.size(), policy.getMaxBytes());
        return nullptr;
    }
    // The records hold views into the text, and their key lines are parsed again during the build,
    // so the text must stay alive until the loop below is done. A refusal has already been logged
    // there.
    std::optional<std::vector<ArchiveRecord>> records = ArchiveRecords::parseAndOrder(text, policy);
    if (!records) {
        return nullptr;
    }
    const ObjectFactory& factory = ObjectFactory::getInstance();
    BuiltObjects built;
    built.reserve(records->size());
    for (const ArchiveRecord& record : *records) {
        // A record's dictionary and its texts die with the record; what the object keeps, it retains.
        engine::AutoreleasePool::Scope recordScope;
        engine::RefPtr<engine::Dictionary> dictionary = recordDictionary(record, built);
        VTLSerializeableObject* object = factory.objectForEnumeration(record.type, dictionary);
        // A record without an object does not stop the restore; its parents simply lack it. The
        // entry is used without a null test because unregistered types were refused before the
        // build.
        if (object != nullptr) {
            keepBuilt(built, record.id, object, factory.entryForType(record.type)->kind);
        }
    }
    engine::Ref* root = builtObject(built, 1);
    // A boxed value would reach the caller as an ArchivedValue instead of the saved object, so it
    // is turned away. A missing root passes this test and is returned as none.
    if (dynamic_cast<ArchivedValue*>(root) != nullptr) {
        engine::log("archive: record 1 is a plain value, not an object: nothing returned");
        return nullptr;
    }
    // The caller gets the root autoreleased; the table lets go of everything when it goes.
    if (root != nullptr) {
        // The last record's pool scope has closed by now, so the root goes into the caller's pool.
        // The extra reference carries it past the end of the table, which drops its own on return.
        root->retain();
        root->autorelease();
    }
    return root;
}

ArchiveRead readArchiveFile(const std::string& name, const ArchivePolicy& policy) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const engine::FileUtils::FileRead file =
        files.readFile(files.getWritablePath() + name, policy.getMaxBytes());
    using Status = engine::FileUtils::FileRead::Status;
    switch (file.status) {
        case Status::Missing:
            engine::log("archive \"%s\" is missing: nothing restored", name.c_str());
            return {ArchiveReadOutcome::Missing, nullptr};
        case Status::Failed:
            engine::log("archive \"%s\" could not be read (%s): nothing restored", name.c_str(),
                        file.reason.c_str());
            return {ArchiveReadOutcome::Unreadable, nullptr};
        case Status::TooLarge:
            engine::log(
                "archive \"%s\" refused: %zu bytes, more than the %zu this file may hold; nothing restored",
                name.c_str(), file.size, policy.getMaxBytes());
            return {ArchiveReadOutcome::Refused, nullptr};
        case Status::Read:
            break;
    }
    // The file's data outlives this call, as the records' views need. No root counts as refused
    // whether the text failed the checks, record 1 made no object, or it was a plain value.
    engine::Ref* root = restoreObjectFromArchiveText(file.data, policy);
    return {root != nullptr ? ArchiveReadOutcome::Restored : ArchiveReadOutcome::Refused, root};
}

engine::Ref* restoreObjectFromArchive(const std::string& name, const ArchivePolicy& policy) {
    return readArchiveFile(name, policy).root;
}
