#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace engine {

// Changes its node's colour from its value at the start to a given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return create(duration, Color3B{red, green, blue});
    }

    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    TintTo() = default;
    bool initWithDuration(float duration, const Color3B& color);

    Color3B from_;
    Color3B to_;
};

}  // namespace engine
