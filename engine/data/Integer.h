#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A boxed int, for keeping a number in a container.
class Integer : public Ref {
public:
    static Integer* create(int value);
    int getValue() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}

    int value_;
};

}  // namespace engine
