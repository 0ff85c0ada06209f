/*
 * Saves a range as two fields and rolls a whole number from it.
 */
#include "svn/core/VTLRange.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "svn/core/Random.h"

void VTLRange::describe(RecordArchive& archive) {
    archive.field("location", location);
    archive.field("length", length);
}

int dRange(VTLRange range) {
    // Added in 64 bits and clamped, because location plus length can pass INT_MAX.
    const std::int64_t highest = static_cast<std::int64_t>(range.location) + range.length;
    return randomInt(range.location, static_cast<int>(std::clamp<std::int64_t>(highest, INT_MIN, INT_MAX)));
}
