#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Puts its node at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    void update(float time) override;

private:
    Place() = default;

    Vec2 position_;
};

}  // namespace engine
