#pragma once

#include <cstdint>
#include <optional>

#include "engine/actions/Action.h"

namespace engine {

// Changes its node's opacity from its value at the start to a given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    FadeTo() = default;
    // A fixed start opacity, when given, replaces the node's value at the start.
    bool initWithDuration(float duration, std::uint8_t opacity, std::optional<std::uint8_t> from = {});

private:
    std::optional<std::uint8_t> fixedFrom_;
    std::uint8_t from_ = 0;
    std::uint8_t to_ = 0;
};

}  // namespace engine
