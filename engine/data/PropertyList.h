#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

// Reads XML property lists into Dictionary, Array and String objects.
//
// Every leaf becomes a String holding its text, since the game reads numbers
// and flags as text: <integer> and <real> keep their digits as written (trimmed),
// <true/> reads "1", <false/> reads "0", <date> and <data> keep their trimmed
// text, and <string> keeps its text untouched.
//
// Only the first value inside <plist> is read. Damaged content is skipped with one log line each (a key
// without a value, a value without a key, an unknown element) and the rest is kept. A file that cannot be
// read or parsed, a root other than <plist>, or nesting deeper than kMaxDepth gives none and one log line.
class PropertyList {
public:
    static constexpr int kMaxDepth = 256;

    // The root object, autoreleased, of the property list at this full path.
    static Ref* readFile(const std::string& path);
    static Ref* readData(const char* data, std::size_t size);

    PropertyList() = delete;
};

}  // namespace engine
