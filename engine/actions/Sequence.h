#pragma once

#include <initializer_list>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs actions one after another. A sequence holds two parts; longer lists nest
// pairwise, each pair splitting its progress at its first part's share of the
// duration. When a step crosses the split, the first part gets its final update
// and stops, and the second starts and takes the rest of that same step, so
// instants inside run in order even when several fall due in one long frame.
class Sequence : public ActionInterval {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // One or more actions; a trailing nullptr is ignored. None for an empty list or a missing action.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(std::initializer_list<FiniteTimeAction*>{first, more...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    // The reversed parts in reverse order; none when a part has no reverse.
    FiniteTimeAction* reverse() const override;

private:
    Sequence() = default;
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    void startPart(int index);
    // Gives the running part its last update at `edge` and stops it; false when that update stopped this
    // sequence.
    bool endPart(float edge);
    void updatePart(float progress);

    RefPtr<FiniteTimeAction> parts_[2];
    // The first part's share of the progress.
    float split_ = 0.0f;
    // The part between its start and its stop, -1 for none.
    int running_ = -1;
    // The running part has had its update at 1.
    bool runningAtEnd_ = false;
};

}  // namespace engine
