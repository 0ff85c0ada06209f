#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A boxed float, for keeping a number in a container.
class Float : public Ref {
public:
    static Float* create(float value);
    float getValue() const { return value_; }

private:
    explicit Float(float value) : value_(value) {}

    float value_;
};

}  // namespace engine
