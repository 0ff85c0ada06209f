#pragma once

#include "engine/base/Ref.h"

// An engine object that counts its own destruction.
class CountedObject : public engine::Ref {
public:
    explicit CountedObject(int* deaths = nullptr) : deaths_(deaths) {}
    ~CountedObject() override {
        if (deaths_ != nullptr) {
            ++*deaths_;
        }
    }

private:
    int* deaths_;
};
