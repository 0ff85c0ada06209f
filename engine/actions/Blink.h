#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Blinks its node a number of times: each blink is a slice of the duration,
// hidden for its first half and shown for its second. At the stop the node
// gets back the visibility it had at the start.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned blinks);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

private:
    Blink() = default;

    unsigned blinks_ = 0;
    bool wasVisible_ = true;
};

}  // namespace engine
