#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A boxed flag, for keeping a bool in a container.
class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool getValue() const { return value_; }

private:
    explicit Bool(bool value) : value_(value) {}

    bool value_;
};

}  // namespace engine
