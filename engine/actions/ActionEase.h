#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Plays an interval action along a curve: the inner action gets the eased
// progress instead of the plain one. Every curve keeps 0 at 0 and 1 at 1.
class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return inner_.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    // The curve itself.
    virtual float ease(float time) const = 0;

protected:
    ActionEase() = default;
    // False, with a log line, for a missing action.
    bool initWithAction(ActionInterval* action);
    // The inner action's reverse as an interval action, or none.
    ActionInterval* reversedInner() const;

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
