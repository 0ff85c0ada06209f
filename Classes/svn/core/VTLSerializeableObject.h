#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"

// Base of everything that is saved: the record hooks (`serializeCustomData` writes the object's keys,
// `initWithArchive` reads them back), the fixed type number (1 to 63) in `getSerializeableType`, and
// the line-level operations the hooks are made of. The game's classes do not call these operations
// themselves: they derive from DescribedObject and say each key once (see RecordArchive).
//
// Writing happens only inside a save (see ArchiveWriter); a serialize… call outside one logs and
// writes nothing. An object handed to `serializeObj` or `serializeVec` must stay alive until the save
// ends.
class VTLSerializeableObject {
public:
    VTLSerializeableObject() = default;
    VTLSerializeableObject(const VTLSerializeableObject&) = default;
    VTLSerializeableObject& operator=(const VTLSerializeableObject&) = default;
    virtual ~VTLSerializeableObject() = default;

    virtual void serializeCustomData() = 0;
    virtual void initWithArchive(engine::Dictionary* dictionary) = 0;
    virtual int getSerializeableType() const = 0;

    // -1 until the object is written; afterwards the id of its record in the last file it went to.
    // Only informative: whether an object is already written is decided per save.
    int getArchiveId() const { return archiveId_; }
    void setArchiveId(int archiveId) { archiveId_ = archiveId; }

    // Value lines: 0, a float equal to 0, false and no object write nothing; a text always writes.
    void serializeInt(const std::string& key, int value);
    void serializeFloat(const std::string& key, float value);
    void serializeBool(const std::string& key, bool value);
    void serializeString(const std::string& key, const std::string& value);
    // A reference to the object's own record, which is written first (once per save).
    void serializeObj(const std::string& key, VTLSerializeableObject* object);
    // A block of references. Elements of an engine array that are not saved objects are skipped
    // with a log line.
    void serializeVec(const std::string& key, engine::Array* objects);
    void serializeVec(const std::string& key, const std::vector<VTLSerializeableObject*>& objects);
    // A block of named references, paired by position.
    void serializeDict(const std::string& key, const std::vector<std::string>& names,
                       const std::vector<VTLSerializeableObject*>& objects);
    // Every element under KEY1, KEY2, …; zeros and false are written too, so the vector reads back whole.
    void serializePrimVec(const std::string& key, const std::vector<std::string>& values);
    void serializePrimVec(const std::string& key, const std::vector<int>& values);
    void serializePrimVec(const std::string& key, const std::vector<float>& values);
    void serializePrimVec(const std::string& key, const std::vector<bool>& values);

    // Reads from a restored record. A missing key gives the default (0, 0, false, "", none, an
    // empty array); an entry of the wrong kind or class gives the default too, with a log line.
    // Integers are clamped to the int range; floats are read in the C locale.
    static int deserializeInt(engine::Dictionary* dictionary, const std::string& key);
    static float deserializeFloat(engine::Dictionary* dictionary, const std::string& key);
    // True when the text reads as the integer 1 ("1", "01", "+1").
    static bool deserializeBool(engine::Dictionary* dictionary, const std::string& key);
    static std::string deserializeString(engine::Dictionary* dictionary, const std::string& key);

    // The restored engine object under the key, when it is a T.
    template <typename T>
    static T* deserializeObject(engine::Dictionary* dictionary, const std::string& key) {
        engine::Ref* entry = entryForKey(dictionary, key);
        if (entry == nullptr) {
            return nullptr;
        }
        T* object = dynamic_cast<T*>(entry);
        if (object == nullptr) {
            logWrongKind(key, "an object of another class");
        }
        return object;
    }

    // The array of restored objects of a block (autoreleased, empty when missing). Elements may be
    // engine objects or ArchivedValue boxes of plain values.
    static engine::Array* deserializeVec(engine::Dictionary* dictionary, const std::string& key);
    // The block's elements that are engine objects of class T; others are dropped with a log line.
    template <typename T>
    static std::vector<T*> deserializeVecOf(engine::Dictionary* dictionary, const std::string& key) {
        std::vector<T*> objects;
        for (engine::Ref* element : *deserializeVec(dictionary, key)) {
            if (T* object = dynamic_cast<T*>(element)) {
                objects.push_back(object);
            } else {
                logWrongKind(key, "an element of another class");
            }
        }
        return objects;
    }
    // The dictionary of a named block, or none.
    static engine::Dictionary* deserializeDict(engine::Dictionary* dictionary, const std::string& key);

    // Plain values (grid points, ranges, tiles…) are owned by the restore. A parent either copies
    // one, as often as it likes, or takes it once; a second take gives none and logs.
    template <typename T>
    static bool deserializeValue(engine::Dictionary* dictionary, const std::string& key, T& into) {
        const T* value = peekAs<T>(entryForKey(dictionary, key), key);
        if (value == nullptr) {
            return false;
        }
        into = *value;
        return true;
    }
    template <typename T>
    static std::unique_ptr<T> takeValue(engine::Dictionary* dictionary, const std::string& key) {
        return takeAs<T>(entryForKey(dictionary, key), key);
    }
    // Copies of the block's plain values of class T, in order; other elements are dropped and logged.
    template <typename T>
    static std::vector<T> deserializeValueVec(engine::Dictionary* dictionary, const std::string& key) {
        std::vector<T> values;
        for (engine::Ref* element : *deserializeVec(dictionary, key)) {
            if (const T* value = peekAs<T>(element, key)) {
                values.push_back(*value);
            }
        }
        return values;
    }
    // Takes the block's plain values of class T, in order; elements already taken or of another
    // class are dropped and logged.
    template <typename T>
    static std::vector<std::unique_ptr<T>> takeValueVec(engine::Dictionary* dictionary,
                                                        const std::string& key) {
        std::vector<std::unique_ptr<T>> values;
        for (engine::Ref* element : *deserializeVec(dictionary, key)) {
            if (std::unique_ptr<T> value = takeAs<T>(element, key)) {
                values.push_back(std::move(value));
            }
        }
        return values;
    }

    // Appends the values under KEY1, KEY2, … up to the first missing key. A flag element is true
    // when its text reads as any integer other than 0.
    static void deserializePrimVec(engine::Dictionary* dictionary, const std::string& key,
                                   std::vector<std::string>& into);
    static void deserializePrimVec(engine::Dictionary* dictionary, const std::string& key,
                                   std::vector<int>& into);
    static void deserializePrimVec(engine::Dictionary* dictionary, const std::string& key,
                                   std::vector<float>& into);
    static void deserializePrimVec(engine::Dictionary* dictionary, const std::string& key,
                                   std::vector<bool>& into);

protected:
    // The entry under the key, or none for a missing key or dictionary.
    static engine::Ref* entryForKey(engine::Dictionary* dictionary, const std::string& key);
    static void logWrongKind(const std::string& key, const char* what);

private:
    using ValueCheck = bool (*)(const VTLSerializeableObject*);
    template <typename T>
    static bool isOfClass(const VTLSerializeableObject* value) {
        return dynamic_cast<const T*>(value) != nullptr;
    }
    template <typename T>
    static const T* peekAs(engine::Ref* entry, const std::string& key) {
        const VTLSerializeableObject* value = peekPlainEntry(entry, key);
        const T* typed = dynamic_cast<const T*>(value);
        if (value != nullptr && typed == nullptr) {
            logWrongKind(key, "a plain value of another class");
        }
        return typed;
    }
    template <typename T>
    static std::unique_ptr<T> takeAs(engine::Ref* entry, const std::string& key) {
        return std::unique_ptr<T>(static_cast<T*>(takePlainEntry(entry, key, &isOfClass<T>).release()));
    }
    // The plain value boxed in the entry, or none with a log line (no box, or a box already emptied).
    // No entry at all gives none silently.
    static const VTLSerializeableObject* peekPlainEntry(engine::Ref* entry, const std::string& key);
    // Takes the boxed value when the check accepts it; otherwise none, with a log line.
    static std::unique_ptr<VTLSerializeableObject> takePlainEntry(engine::Ref* entry, const std::string& key,
                                                                  ValueCheck check);

    friend class ArchiveWriter;

    int archiveId_ = -1;
    // The save that last wrote the object (see ArchiveWriter); 0 before any.
    std::uint64_t writtenBySave_ = 0;
};
