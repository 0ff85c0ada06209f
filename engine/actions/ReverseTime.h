#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Plays an action backwards: its progress runs from 1 down to 0. Useful for
// actions whose look depends only on progress, such as a frame animation.
class ReverseTime : public ActionInterval {
public:
    // None for a missing action.
    static ReverseTime* create(FiniteTimeAction* action);

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    // The inner action's reverse, played backwards; none when it has no reverse.
    FiniteTimeAction* reverse() const override;

private:
    ReverseTime() = default;

    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
