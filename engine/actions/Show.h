#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Makes its node visible.
class Show : public ActionInstant {
public:
    static Show* create();

    void update(float time) override;

private:
    Show() = default;
};

}  // namespace engine
