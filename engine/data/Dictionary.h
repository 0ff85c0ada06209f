#pragma once

#include <string>

#include "engine/data/OrderedDictionary.h"

namespace engine {

// Objects under text keys, in insertion order (see OrderedDictionary).
class Dictionary final : public OrderedDictionary<std::string> {
public:
    static Dictionary* create();
    // The root dictionary of the property list at this full path; none, with a
    // log line, when the file is unreadable or its root is not a dictionary.
    static Dictionary* createWithContentsOfFile(const std::string& path);

private:
    Dictionary() = default;
};

}  // namespace engine
