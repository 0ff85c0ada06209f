#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Plays an action round after round until it is stopped; it is never done.
// Time past the end of a round counts towards the next one.
class RepeatForever : public Action {
public:
    // None for a missing action.
    static RepeatForever* create(ActionInterval* action);

    ActionInterval* getInnerAction() const { return inner_.get(); }
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    RepeatForever() = default;

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
