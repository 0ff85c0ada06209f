/*
 * Turns the fields of a saved object into archive lines, and reads them back from the dictionary
 * restored from its record. Writing needs a running save, whose writer is fetched anew by each
 * operation: single values end in `writeValueLine`, lists of references in `writeBlock`. Reading
 * needs no writer and starts from a lookup in the dictionary, which `textEntry` narrows to text
 * and `peekPlainEntry` to boxed plain values. Both halves share one convention, that a missing key
 * stands for the default, so the writers may leave defaults out and the readers stay silent about
 * absent keys.
 */
#include "svn/core/VTLSerializeableObject.h"

#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "svn/core/ArchiveText.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/ArchivedValue.h"

namespace {

// The writer of the running save, or none with a log line naming the operation.
ArchiveWriter* writerFor(const char* operation) {
    // Looked up on every call, so nothing here holds on to a writer after its save has ended.
    ArchiveWriter* writer = ArchiveWriter::current();
    if (writer == nullptr) {
        engine::log("%s called outside a save: nothing written", operation);
    }
    return writer;
}

// Keys are fixed by the code; one that would break its line is refused rather than written.
bool isWritableKey(const std::string& key) {
    // Keys go into the line unescaped, and `:`, `>` and `:{` are what follows a key in value,
    // reference and block lines.
    if (key.find_first_of("\n\r:>{") == std::string::npos) {
        return true;
    }
    engine::log("archive key \"%s\" holds a character that would break its line: not written", key.c_str());
    return false;
}

// Appends one line such as `#speed:5`. The value is written as it comes, so free text has to be
// escaped by the caller. Outside a save the key is not examined, which leaves a single log line
// for the call.
void writeValueLine(const std::string& key, const char* operation, const std::string& value) {
    ArchiveWriter* writer = writerFor(operation);
    if (writer == nullptr || !isWritableKey(key)) {
        return;
    }
    std::string line;
    // The 3 covers `#`, `:` and the newline.
    line.reserve(key.size() + value.size() + 3);
    line += '#';
    line += key;
    line += ':';
    line += value;
    line += '\n';
    writer->appendLine(line);
}

std::string intText(long long value) {
    std::string text;
    appendArchiveInt(text, value);
    return text;
}

// Writes one block of `count` references. `objectAt` gives an element's object, or none to skip
// it (having said why); `nameAt` gives its entry name, or none in a vector.
template <typename ObjectAt, typename NameAt>
void writeBlock(const std::string& key, const char* operation, std::size_t count, ObjectAt objectAt,
                NameAt nameAt) {
    // Both checks come before any element is touched, so a refused key adds no objects to the
    // archive either.
    ArchiveWriter* writer = writerFor(operation);
    if (writer == nullptr || !isWritableKey(key)) {
        return;
    }
    // With ids 7 and 8, a vector gives `#key:{`, `##::7`, `##::8`, `#}`. An entry named `a` is
    // written `##a:::7`: the name brings its own colon ahead of the `::`. With a count of 0 the
    // opening and closing lines are still written.
    writer->appendLine("#" + key + ":{\n");
    std::string line;
    for (std::size_t index = 0; index < count; ++index) {
        VTLSerializeableObject* object = objectAt(index);
        if (object == nullptr) {
            // A skipped element leaves no gap: with the second of three missing, two entries are
            // written and the third moves up to second place.
            continue;
        }
        // Adding comes before the entry line because the line needs the id. The block's opening
        // line has been appended by then, so the writer must keep this record's lines apart from
        // those of the element's own record.
        int id = writer->addObjectToArchive(object);
        const std::string* name = nameAt(index);
        line = "##";
        if (name != nullptr) {
            line += escapeArchiveText(*name);
            line += ':';
        }
        line += "::";
        appendArchiveInt(line, id);
        line += '\n';
        writer->appendLine(line);
        // Called once per entry line, so an object standing twice in the block has its id passed
        // twice.
        writer->appendChildId(id);
    }
    writer->appendLine("#}\n");
}

// The `nameAt` of plain vectors: with no name, `writeBlock` leaves out the name and its colon.
const std::string* noName(std::size_t /*index*/) {
    return nullptr;
}

// The vector's element, or none with a log line.
VTLSerializeableObject* elementOf(const std::vector<VTLSerializeableObject*>& objects, std::size_t index,
                                  const std::string& key, const char* operation) {
    if (objects[index] == nullptr) {
        engine::log("%s \"%s\": element %zu is none, skipped", operation, key.c_str(), index);
    }
    return objects[index];
}

// Gives the text under the key, or none. Asking for a plain `engine::Ref` first accepts an entry
// of any class, so an absent key returns silently and only an entry that is present but not text
// is logged, with the name of the calling operation.
const engine::String* textEntry(engine::Dictionary* dictionary, const std::string& key,
                                const char* operation) {
    engine::Ref* entry = VTLSerializeableObject::deserializeObject<engine::Ref>(dictionary, key);
    if (entry == nullptr) {
        return nullptr;
    }
    const auto* text = dynamic_cast<const engine::String*>(entry);
    if (text == nullptr) {
        engine::log("%s \"%s\": the entry is no text value, read as missing", operation, key.c_str());
    }
    return text;
}

// Key `hp` with count 2 gives `hp2`. Numbered keys share the record with all other keys: element
// 11 of a vector `a` and element 1 of a vector `a1` would both be `a11`, so the keys of one record
// must be chosen apart.
std::string numberedKey(const std::string& key, std::size_t count) {
    std::string numbered = key;
    appendArchiveInt(numbered, static_cast<long long>(count));
    return numbered;
}

// Appends values read by `read` under KEY1, KEY2, … up to the first missing key.
template <typename Value, typename Read>
void readNumbered(engine::Dictionary* dictionary, const std::string& key, std::vector<Value>& into,
                  Read read) {
    // Counting starts at 1, as in the writers. No length is stored, so the first key without a
    // text value ends the vector; an entry of another kind ends it too, after a log line. Values
    // already in `into` stay in front.
    for (std::size_t count = 1;; ++count) {
        const engine::String* text = textEntry(dictionary, numberedKey(key, count), "deserializePrimVec");
        if (text == nullptr) {
            return;
        }
        into.push_back(read(text->getString()));
    }
}

}  // namespace

// Zero may be left out because `deserializeInt` gives 0 for a missing key.
void VTLSerializeableObject::serializeInt(const std::string& key, int value) {
    if (value != 0) {
        writeValueLine(key, "serializeInt", intText(value));
    }
}

void VTLSerializeableObject::serializeFloat(const std::string& key, float value) {
    // Negative zero compares equal to 0 and is left out as well, so it reads back as plain 0; a
    // NaN compares unequal and is written.
    if (value != 0.0f) {
        std::string text;
        appendArchiveFloat(text, value);
        writeValueLine(key, "serializeFloat", text);
    }
}

void VTLSerializeableObject::serializeBool(const std::string& key, bool value) {
    if (value) {
        writeValueLine(key, "serializeBool", "1");
    }
}

void VTLSerializeableObject::serializeString(const std::string& key, const std::string& value) {
    // Empty text is written too, as a key with nothing after the colon.
    writeValueLine(key, "serializeString", escapeArchiveText(value));
}

void VTLSerializeableObject::serializeObj(const std::string& key, VTLSerializeableObject* object) {
    // Tested before the writer is fetched, so a null object is silent even outside a save.
    if (object == nullptr) {
        return;
    }
    ArchiveWriter* writer = writerFor("serializeObj");
    if (writer == nullptr || !isWritableKey(key)) {
        return;
    }
    // The key has been accepted by now, so no record is added for a reference that would then be
    // refused. The id returned here completes a line such as `#key>7`.
    int id = writer->addObjectToArchive(object);
    std::string line = "#" + key + ">";
    appendArchiveInt(line, id);
    line += '\n';
    writer->appendLine(line);
    writer->appendChildId(id);
}

void VTLSerializeableObject::serializeVec(const std::string& key, engine::Array* objects) {
    // A null array counts as empty and still writes an empty block; with a count of 0 the lambda
    // below never runs, so it never reaches through the null pointer.
    const std::size_t count = objects != nullptr ? objects->count() : 0;
    auto objectAt = [objects, &key](std::size_t index) {
        // Array elements are engine objects, so this cast succeeds only for a class that derives
        // from both bases.
        auto* object = dynamic_cast<VTLSerializeableObject*>(objects->objectAtIndex(index));
        if (object == nullptr) {
            engine::log("serializeVec \"%s\": an element is no saved object, skipped", key.c_str());
        }
        return object;
    };
    writeBlock(key, "serializeVec", count, objectAt, noName);
}

void VTLSerializeableObject::serializeVec(const std::string& key,
                                          const std::vector<VTLSerializeableObject*>& objects) {
    auto objectAt = [&objects, &key](std::size_t index) {
        return elementOf(objects, index, key, "serializeVec");
    };
    writeBlock(key, "serializeVec", objects.size(), objectAt, noName);
}

void VTLSerializeableObject::serializeDict(const std::string& key, const std::vector<std::string>& names,
                                           const std::vector<VTLSerializeableObject*>& objects) {
    if (names.size() != objects.size()) {
        engine::log("serializeDict \"%s\": %zu names for %zu objects, the extra ones skipped", key.c_str(),
                    names.size(), objects.size());
    }
    auto objectAt = [&objects, &key](std::size_t index) {
        return elementOf(objects, index, key, "serializeDict");
    };
    // Points into `names`, which outlives the call to `writeBlock`. Names and objects share an
    // index, so an object skipped as none takes its name with it.
    auto nameAt = [&names](std::size_t index) { return &names[index]; };
    // The shorter list sets the count: 3 names for 2 objects write 2 entries.
    writeBlock(key, "serializeDict", std::min(names.size(), objects.size()), objectAt, nameAt);
}

void VTLSerializeableObject::serializePrimVec(const std::string& key,
                                              const std::vector<std::string>& values) {
    for (std::size_t index = 0; index < values.size(); ++index) {
        serializeString(numberedKey(key, index + 1), values[index]);
    }
}

// Goes straight to `writeValueLine`, not through `serializeInt`, which drops zeros. For {4, 0, 7}
// that would leave out KEY2, and reading would stop after the 4.
void VTLSerializeableObject::serializePrimVec(const std::string& key, const std::vector<int>& values) {
    for (std::size_t index = 0; index < values.size(); ++index) {
        writeValueLine(numberedKey(key, index + 1), "serializePrimVec", intText(values[index]));
    }
}

void VTLSerializeableObject::serializePrimVec(const std::string& key, const std::vector<float>& values) {
    for (std::size_t index = 0; index < values.size(); ++index) {
        std::string text;
        appendArchiveFloat(text, values[index]);
        writeValueLine(numberedKey(key, index + 1), "serializePrimVec", text);
    }
}

void VTLSerializeableObject::serializePrimVec(const std::string& key, const std::vector<bool>& values) {
    for (std::size_t index = 0; index < values.size(); ++index) {
        writeValueLine(numberedKey(key, index + 1), "serializePrimVec", values[index] ? "1" : "0");
    }
}

int VTLSerializeableObject::deserializeInt(engine::Dictionary* dictionary, const std::string& key) {
    const engine::String* text = textEntry(dictionary, key, "deserializeInt");
    return text != nullptr ? parseArchiveInt(text->getString()) : 0;
}

float VTLSerializeableObject::deserializeFloat(engine::Dictionary* dictionary, const std::string& key) {
    const engine::String* text = textEntry(dictionary, key, "deserializeFloat");
    return text != nullptr ? parseArchiveFloat(text->getString()) : 0.0f;
}

bool VTLSerializeableObject::deserializeBool(engine::Dictionary* dictionary, const std::string& key) {
    const engine::String* text = textEntry(dictionary, key, "deserializeBool");
    // Stricter than the flags of a vector: the text "2" is false here but true in
    // `deserializePrimVec`.
    return text != nullptr && parseArchiveInt(text->getString()) == 1;
}

std::string VTLSerializeableObject::deserializeString(engine::Dictionary* dictionary,
                                                      const std::string& key) {
    const engine::String* text = textEntry(dictionary, key, "deserializeString");
    return text != nullptr ? text->getString() : std::string();
}

// Never returns null, which the block templates in the header rely on when they loop over the
// result directly. An array that is found is handed out itself, not as a copy.
engine::Array* VTLSerializeableObject::deserializeVec(engine::Dictionary* dictionary,
                                                      const std::string& key) {
    engine::Ref* entry = entryForKey(dictionary, key);
    if (auto* array = dynamic_cast<engine::Array*>(entry)) {
        return array;
    }
    if (entry != nullptr) {
        logWrongKind(key, "no array");
    }
    return engine::Array::create();
}

// Unlike `deserializeVec`, a missing block gives null here, so callers must test the result.
engine::Dictionary* VTLSerializeableObject::deserializeDict(engine::Dictionary* dictionary,
                                                            const std::string& key) {
    engine::Ref* entry = entryForKey(dictionary, key);
    auto* named = dynamic_cast<engine::Dictionary*>(entry);
    if (named == nullptr && entry != nullptr) {
        logWrongKind(key, "no named block");
    }
    return named;
}

void VTLSerializeableObject::deserializePrimVec(engine::Dictionary* dictionary, const std::string& key,
                                                std::vector<std::string>& into) {
    readNumbered(dictionary, key, into, [](const std::string& text) { return text; });
}

void VTLSerializeableObject::deserializePrimVec(engine::Dictionary* dictionary, const std::string& key,
                                                std::vector<int>& into) {
    readNumbered(dictionary, key, into, [](const std::string& text) { return parseArchiveInt(text); });
}

void VTLSerializeableObject::deserializePrimVec(engine::Dictionary* dictionary, const std::string& key,
                                                std::vector<float>& into) {
    readNumbered(dictionary, key, into, [](const std::string& text) { return parseArchiveFloat(text); });
}

void VTLSerializeableObject::deserializePrimVec(engine::Dictionary* dictionary, const std::string& key,
                                                std::vector<bool>& into) {
    readNumbered(dictionary, key, into, [](const std::string& text) { return parseArchiveInt(text) != 0; });
}

// Accepting a null dictionary here spares each reader its own test: they all see it as a missing
// key.
engine::Ref* VTLSerializeableObject::entryForKey(engine::Dictionary* dictionary, const std::string& key) {
    return dictionary != nullptr ? dictionary->objectForKey(key) : nullptr;
}

void VTLSerializeableObject::logWrongKind(const std::string& key, const char* what) {
    engine::log("archive key \"%s\" holds %s: read as missing", key.c_str(), what);
}

const VTLSerializeableObject* VTLSerializeableObject::peekPlainEntry(engine::Ref* entry,
                                                                     const std::string& key) {
    if (entry == nullptr) {
        return nullptr;
    }
    auto* box = dynamic_cast<ArchivedValue*>(entry);
    if (box == nullptr) {
        logWrongKind(key, "no plain value");
        return nullptr;
    }
    // An empty box means its value was taken earlier; it is logged, and the null from `peek` is
    // passed on to the caller.
    if (box->peek() == nullptr) {
        logWrongKind(key, "a plain value already taken");
    }
    return box->peek();
}

std::unique_ptr<VTLSerializeableObject> VTLSerializeableObject::takePlainEntry(engine::Ref* entry,
                                                                               const std::string& key,
                                                                               ValueCheck check) {
    const VTLSerializeableObject* value = peekPlainEntry(entry, key);
    if (value == nullptr) {
        return nullptr;
    }
    // Checked before taking, so a value of another class stays in its box for a later read that
    // asks for the right one.
    if (!check(value)) {
        logWrongKind(key, "a plain value of another class");
        return nullptr;
    }
    // The cast needs no test of its own, since `peekPlainEntry` gives a value only when the entry
    // is an `ArchivedValue`. The caller owns the result, and `takeAs` relies on the check above
    // when it casts it to T.
    return static_cast<ArchivedValue*>(entry)->take();
}
