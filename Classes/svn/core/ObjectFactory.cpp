/*
 * Keeps a fixed table indexed by saved type number and makes objects from it. Registration fills
 * an entry once, a lookup turns a number into its entry or logs why it cannot, and object creation
 * runs the entry's creator and then lets the new object read its record. A null creator marks a
 * free entry throughout, so registration has to precede any restore that needs the type.
 */
#include "svn/core/ObjectFactory.h"

#include "engine/base/Log.h"
#include "svn/core/VTLSerializeableObject.h"

namespace {

bool isTypeNumber(int type) {
    // Also the bounds check for entries_: index 0 exists in the array but is not a type number.
    return type >= ObjectFactory::kFirstType && type <= ObjectFactory::kLastType;
}

}  // namespace

ObjectFactory& ObjectFactory::getInstance() {
    static ObjectFactory factory;
    return factory;
}

bool ObjectFactory::registerType(int type, const char* className, SerializeableKind kind,
                                 SerializeableCreator creator) {
    // The range test must come first, because it keeps the last test from indexing outside the
    // table.
    const bool acceptable = isTypeNumber(type) && creator != nullptr && entries_[type].creator == nullptr;
    VTL_ASSERT(acceptable);
    if (!acceptable) {
        // Repeats the first two tests to choose the reason: when both hold, only a taken number
        // can have caused the refusal.
        engine::log(
            "saved type %i (%s) not registered: %s", type, className != nullptr ? className : "?",
            isTypeNumber(type) && creator != nullptr ? "the number is taken" : "bad number or creator");
        return false;
    }
    entries_[type] = SerializeableTypeEntry{className, kind, creator};
    return true;
}

void ObjectFactory::unregisterType(int type) {
    if (isTypeNumber(type)) {
        entries_[type] = SerializeableTypeEntry{};
    }
}

void ObjectFactory::reset() {
    entries_.fill(SerializeableTypeEntry{});
}

bool ObjectFactory::isRegistered(int type) const {
    return isTypeNumber(type) && entries_[type].creator != nullptr;
}

const SerializeableTypeEntry* ObjectFactory::entryForType(int type) const {
    if (!isTypeNumber(type)) {
        engine::log("saved type %i is outside 1 to %i", type, kLastType);
        return nullptr;
    }
    if (entries_[type].creator == nullptr) {
        engine::log("saved type %i is not registered", type);
        return nullptr;
    }
    // Points into the table itself, so unregistering or resetting the type later blanks the entry
    // the caller holds.
    return &entries_[type];
}

VTLSerializeableObject* ObjectFactory::objectForEnumeration(int type, engine::Dictionary* dictionary) const {
    const SerializeableTypeEntry* entry = entryForType(type);
    if (entry == nullptr) {
        return nullptr;
    }
    VTLSerializeableObject* object = entry->creator();
    // A creator may give null, which is passed on unfilled.
    if (object != nullptr) {
        object->initWithArchive(dictionary);
    }
    return object;
}

VTLSerializeableObject* objectForEnumeration(int type, engine::Dictionary* dictionary) {
    return ObjectFactory::getInstance().objectForEnumeration(type, dictionary);
}
