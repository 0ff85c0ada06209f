#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs actions side by side from the same start. It lasts as long as its
// longest part; each shorter part gets its final update and stops at its own
// end, once.
class Spawn : public ActionInterval {
public:
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // One or more actions; a trailing nullptr is ignored. None for an empty list or a missing action.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(std::initializer_list<FiniteTimeAction*>{first, more...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    // Each part reversed, the shorter ones waiting so that all end together; none when a part has no reverse.
    FiniteTimeAction* reverse() const override;

private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        // This spawn's duration over the part's; zero for a part of no duration.
        float timeScale = 0.0f;
        bool ended = false;
    };

    Spawn() = default;
    static Spawn* createWithParts(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<Part> parts_;
};

}  // namespace engine
