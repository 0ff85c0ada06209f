#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Makes its node invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float time) override;

private:
    Hide() = default;
};

}  // namespace engine
