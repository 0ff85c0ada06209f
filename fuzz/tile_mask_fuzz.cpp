// Feeds bytes as the name of a target shape, as item and monster definitions give it, and asks the
// shape it names for its offsets and for offsets read from the rest of the bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "svn/world/TileMask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t nameLength = size > 0 ? data[0] % (size) : 0;
    const std::string_view name(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                                size > 0 ? std::min(nameLength, size - 1) : 0);
    const TileMask* mask = TileMask::tileMaskForString(name);
    if (mask == nullptr) {
        return 0;
    }
    int inside = 0;
    for (const MapPoint& offset : mask->getContainedOffsets()) {
        inside += mask->doesTileMaskContainOffset(offset) ? 1 : 0;
    }
    if (inside != mask->getNumContainedOffsets()) {
        __builtin_trap();
    }
    for (std::size_t at = 1 + name.size(); at + 8 <= size; at += 8) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::memcpy(&x, data + at, 4);
        std::memcpy(&y, data + at + 4, 4);
        mask->doesTileMaskContainOffset(MapPoint(x, y));
        mask->doesTileMaskContainOffset(y, x);
    }
    return 0;
}
