#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "svn/core/VTLSerializeableObject.h"

// A saved class that is an engine object (a model, an item, an actor…): saved as a reference.
template <typename T>
concept SavedEngineObject = std::derived_from<T, engine::Ref> && std::derived_from<T, VTLSerializeableObject>;
// A saved class without a reference count (a grid point, a range, a score row…): saved as a record of
// its own that the parent reads back as a copy.
template <typename T>
concept PlainSavedValue = std::derived_from<T, VTLSerializeableObject> && !std::derived_from<T, engine::Ref>;
// What a range rule applies to: an int, or an enumeration.
template <typename T>
concept WholeNumber = std::same_as<T, int> || std::is_enum_v<T>;

// Rules said beside a key, as the last argument of `field`.
//
// within(least, most, fallback): a saved value outside least … most reads as the fallback, with a
// log line. Every enumeration field needs one, so that no value outside it is ever read.
template <WholeNumber T>
struct Within {
    T least;
    T most;
    T fallback;
};
template <WholeNumber T>
constexpr Within<T> within(T least, T most, T fallback) {
    return {least, most, fallback};
}

// holding<T>: the elements of an engine array are objects of class T; others read as missing, with a
// log line.
template <SavedEngineObject T>
struct Holding {};
template <SavedEngineObject T>
inline constexpr Holding<T> holding{};

// savedAsFloat: an int kept as a float line ("3.000000"), read back truncated within the int range.
struct SavedAsFloat {};
inline constexpr SavedAsFloat savedAsFloat{};
// savedAsInt: a float kept as a whole number line, truncated within the int range.
struct SavedAsInt {};
inline constexpr SavedAsInt savedAsInt{};

// whenMissing(value): a plain value whose key is missing reads as this value instead of a default
// one. Plain values are always written, so only a damaged record lacks one.
template <PlainSavedValue T>
struct WhenMissing {
    T value;
};
template <PlainSavedValue T>
WhenMissing<T> whenMissing(T value) {
    return {std::move(value)};
}

// One record as a saved class describes it: a writer while a save builds the record, a reader while a
// restore hands the record back. The class says each key once, in order, with `field`; the same call
// writes the member in a save and assigns it in a restore, the kind of line taken from the member's
// type:
//
//   int, float, bool       a value line; 0, 0.0 and false write nothing and a missing key reads as them
//   std::string            a value line, always written; a missing key reads as ""
//   std::vector of texts, ints, floats or flags
//                          KEY1, KEY2, … up to the first missing key
//   an enumeration         only with within(…)
//   RefPtr<T>, WeakRef<T>  a reference to an engine object's own record; none writes nothing; a missing
//                          key or an object of another class reads as none
//   a plain value          a reference to its own record; read as a copy, T() when missing
//   std::unique_ptr<T> of a plain value
//                          the same, taken over from the restore instead of copied; none when missing
//   std::vector of plain values, or of std::unique_ptr to them
//                          a block of references; read as copies, or taken over, in order
//   RefPtr<engine::Array>  only with holding<T>: a block of references, read into the array in order
//
// `computed` saves a value the class does not keep as it is saved (a position, a text made of
// several fields): it asks `get` for the value in a save and hands the value read to `set` in a
// restore. A plain value cannot be computed: the save must be able to reach it until it ends. A reading-only
// step (a log line, a field that follows another) goes under `isReading()`.
class RecordArchive {
public:
    // The record of `owner` being built by the save now running.
    static RecordArchive writing(VTLSerializeableObject& owner);
    // A restored record of `owner`'s class; `owner` names the class in log lines.
    static RecordArchive reading(engine::Dictionary* record, const VTLSerializeableObject& owner);

    RecordArchive(const RecordArchive&) = delete;
    RecordArchive& operator=(const RecordArchive&) = delete;

    bool isWriting() const { return written_ != nullptr; }
    bool isReading() const { return written_ == nullptr; }
    // While reading: whether the record holds the key at all (a reading-only log line may need it).
    bool hasKey(const std::string& key) const {
        return record_ != nullptr && record_->objectForKey(key) != nullptr;
    }

    void field(const std::string& key, int& value);
    void field(const std::string& key, float& value);
    void field(const std::string& key, bool& value);
    void field(const std::string& key, std::string& value);
    void field(const std::string& key, std::vector<std::string>& values);
    void field(const std::string& key, std::vector<int>& values);
    void field(const std::string& key, std::vector<float>& values);
    void field(const std::string& key, std::vector<bool>& values);
    void field(const std::string& key, int& value, SavedAsFloat rule);
    void field(const std::string& key, float& value, SavedAsInt rule);

    template <WholeNumber T>
    void field(const std::string& key, T& value, Within<T> rule) {
        if (isWriting()) {
            written_->serializeInt(key, static_cast<int>(value));
            return;
        }
        const int saved = VTLSerializeableObject::deserializeInt(record_, key);
        if (saved < static_cast<int>(rule.least) || saved > static_cast<int>(rule.most)) {
            logOutOfRange(key, saved, static_cast<int>(rule.fallback));
            value = rule.fallback;
            return;
        }
        value = static_cast<T>(saved);
    }
    // An enumeration without its range would read any number at all.
    template <typename T>
    requires std::is_enum_v<T>
    void field(const std::string& key, T& value) = delete;

    template <SavedEngineObject T>
    void field(const std::string& key, engine::RefPtr<T>& object) {
        if (isWriting()) {
            written_->serializeObj(key, object.get());
        } else {
            object = VTLSerializeableObject::deserializeObject<T>(record_, key);
        }
    }
    template <SavedEngineObject T>
    void field(const std::string& key, engine::WeakRef<T>& object) {
        if (isWriting()) {
            written_->serializeObj(key, object.get());
        } else {
            object = VTLSerializeableObject::deserializeObject<T>(record_, key);
        }
    }

    template <PlainSavedValue T>
    void field(const std::string& key, T& value) {
        field(key, value, WhenMissing<T>{T()});
    }
    template <PlainSavedValue T>
    void field(const std::string& key, T& value, WhenMissing<T> rule) {
        if (isWriting()) {
            written_->serializeObj(key, &value);
        } else if (!VTLSerializeableObject::deserializeValue(record_, key, value)) {
            value = std::move(rule.value);
        }
    }
    // A plain value the class owns through a pointer is taken over from the restore, not copied; none
    // writes nothing.
    template <PlainSavedValue T>
    void field(const std::string& key, std::unique_ptr<T>& value) {
        if (isWriting()) {
            written_->serializeObj(key, value.get());
        } else {
            value = VTLSerializeableObject::takeValue<T>(record_, key);
        }
    }
    template <PlainSavedValue T>
    void field(const std::string& key, std::vector<std::unique_ptr<T>>& values) {
        if (isWriting()) {
            std::vector<VTLSerializeableObject*> places;
            places.reserve(values.size());
            for (const std::unique_ptr<T>& value : values) {
                places.push_back(value.get());
            }
            written_->serializeVec(key, places);
        } else {
            values = VTLSerializeableObject::takeValueVec<T>(record_, key);
        }
    }
    template <PlainSavedValue T>
    void field(const std::string& key, std::vector<T>& values) {
        if (isWriting()) {
            std::vector<VTLSerializeableObject*> places;
            places.reserve(values.size());
            for (T& value : values) {
                places.push_back(&value);
            }
            written_->serializeVec(key, places);
        } else {
            values = VTLSerializeableObject::deserializeValueVec<T>(record_, key);
        }
    }

    template <SavedEngineObject T>
    void field(const std::string& key, engine::RefPtr<engine::Array>& objects, Holding<T> /*rule*/) {
        if (isWriting()) {
            written_->serializeVec(key, objects.get());
            return;
        }
        std::vector<T*> restored = VTLSerializeableObject::deserializeVecOf<T>(record_, key);
        if (!objects) {
            objects = engine::Array::create();
        }
        objects->removeAllObjects();
        for (T* object : restored) {
            objects->addObject(object);
        }
    }

    template <typename Get, typename Set, typename... Rule>
    void computed(const std::string& key, Get get, Set set, Rule... rule) {
        using Value = std::decay_t<std::invoke_result_t<Get&>>;
        static_assert(!PlainSavedValue<Value>,
                      "a plain value is saved from where it lives: use field on the member");
        Value value{};
        if (isWriting()) {
            value = get();
        }
        field(key, value, rule...);
        if (isReading()) {
            set(std::move(value));
        }
    }

private:
    RecordArchive(VTLSerializeableObject* written, engine::Dictionary* record,
                  const VTLSerializeableObject& owner)
        : written_(written), record_(record), owner_(owner) {}

    void logOutOfRange(const std::string& key, int saved, int fallback) const;

    // The object whose record is being written; none while reading.
    VTLSerializeableObject* written_;
    engine::Dictionary* record_;
    const VTLSerializeableObject& owner_;
};
