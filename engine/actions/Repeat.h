#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Plays an action a number of times, restarting it for each round. A step that
// covers several rounds ends each of them: one final update and one stop per
// round.
class Repeat : public ActionInterval {
public:
    // None for a missing action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    FiniteTimeAction* reverse() const override;

private:
    Repeat() = default;
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    // Rounds ended since the start.
    unsigned ended_ = 0;
};

}  // namespace engine
