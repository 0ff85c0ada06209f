#pragma once

#include "engine/data/OrderedDictionary.h"

namespace engine {

// Objects under int keys, in insertion order (see OrderedDictionary).
class IntDictionary final : public OrderedDictionary<int> {
public:
    static IntDictionary* create();

private:
    IntDictionary() = default;
};

}  // namespace engine
