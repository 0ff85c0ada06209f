/*
 * Moves single members between an object and its saved record, in the direction fixed when the
 * archive is made. Each field overload either passes the member to the owner's serialize call or
 * assigns it from the matching deserialize call, so one describe method serves both save and
 * restore. The two rule overloads convert between int and float on the way, sharing one clamped
 * truncation. Out-of-range values are only reported here; the caller picks the replacement.
 */
#include "svn/core/RecordArchive.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "svn/core/ObjectFactory.h"

namespace {

// A float as an int: truncated toward zero, within the int range; not a number gives 0.
int truncatedToInt(float value) {
    // NaN fails both comparisons below and would otherwise reach the cast, where its result is
    // undefined.
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    // As a float the int maximum rounds up to 2147483648, so this catches exactly the values too
    // large to cast; the next float down, 2147483520, still fits.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

}  // namespace

RecordArchive RecordArchive::writing(VTLSerializeableObject& owner) {
    // The owner goes in twice: the non-null first pointer is what makes this a writing archive,
    // the last reference names the class.
    return RecordArchive(&owner, nullptr, owner);
}

RecordArchive RecordArchive::reading(engine::Dictionary* record, const VTLSerializeableObject& owner) {
    return RecordArchive(nullptr, record, owner);
}

void RecordArchive::field(const std::string& key, int& value) {
    if (isWriting()) {
        written_->serializeInt(key, value);
    } else {
        // Assigned unconditionally, so a restore overwrites whatever default the member had, even
        // when the key is missing.
        value = VTLSerializeableObject::deserializeInt(record_, key);
    }
}

void RecordArchive::field(const std::string& key, float& value) {
    if (isWriting()) {
        written_->serializeFloat(key, value);
    } else {
        value = VTLSerializeableObject::deserializeFloat(record_, key);
    }
}

void RecordArchive::field(const std::string& key, bool& value) {
    if (isWriting()) {
        written_->serializeBool(key, value);
    } else {
        value = VTLSerializeableObject::deserializeBool(record_, key);
    }
}

void RecordArchive::field(const std::string& key, std::string& value) {
    if (isWriting()) {
        written_->serializeString(key, value);
    } else {
        value = VTLSerializeableObject::deserializeString(record_, key);
    }
}

void RecordArchive::field(const std::string& key, std::vector<std::string>& values) {
    if (isWriting()) {
        written_->serializePrimVec(key, values);
    } else {
        // Emptied first, so elements the member already holds cannot survive into the restored
        // list. The other list overloads do the same.
        values.clear();
        VTLSerializeableObject::deserializePrimVec(record_, key, values);
    }
}

void RecordArchive::field(const std::string& key, std::vector<int>& values) {
    if (isWriting()) {
        written_->serializePrimVec(key, values);
    } else {
        values.clear();
        VTLSerializeableObject::deserializePrimVec(record_, key, values);
    }
}

void RecordArchive::field(const std::string& key, std::vector<float>& values) {
    if (isWriting()) {
        written_->serializePrimVec(key, values);
    } else {
        values.clear();
        VTLSerializeableObject::deserializePrimVec(record_, key, values);
    }
}

void RecordArchive::field(const std::string& key, std::vector<bool>& values) {
    if (isWriting()) {
        written_->serializePrimVec(key, values);
    } else {
        values.clear();
        VTLSerializeableObject::deserializePrimVec(record_, key, values);
    }
}

// The unnamed rule argument carries no data; its type alone selects this overload over the plain
// int one.
void RecordArchive::field(const std::string& key, int& value, SavedAsFloat /*rule*/) {
    if (isWriting()) {
        // A float holds whole numbers exactly only up to 16777216, so 16777217 is saved as
        // 16777216.
        written_->serializeFloat(key, static_cast<float>(value));
    } else {
        value = truncatedToInt(VTLSerializeableObject::deserializeFloat(record_, key));
    }
}

void RecordArchive::field(const std::string& key, float& value, SavedAsInt /*rule*/) {
    if (isWriting()) {
        // The fraction is lost for good: 2.9 is saved as 2 and comes back as 2.0.
        written_->serializeInt(key, truncatedToInt(value));
    } else {
        value = static_cast<float>(VTLSerializeableObject::deserializeInt(record_, key));
    }
}

void RecordArchive::logOutOfRange(const std::string& key, int saved, int fallback) const {
    const int type = owner_.getSerializeableType();
    const ObjectFactory& factory = ObjectFactory::getInstance();
    // Registration is checked first because entryForType gives null for an unknown number, which
    // must not be dereferenced; such a class appears as, for example, "type 70".
    const std::string className =
        factory.isRegistered(type) ? factory.entryForType(type)->className : "type " + std::to_string(type);
    engine::log("%s record: %s %d is out of range, read as %d", className.c_str(), key.c_str(), saved,
                fallback);
}
