#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Runs actions: per target in the order that target first received an
// action, per action in the order it was added. An action added during the
// step first runs in the next frame. Targets and actions are kept alive
// while they run, so a callback may remove or destroy its own node.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every running action of every unpaused target by dt.
    void update(float dt);

private:
    struct TargetEntry;
    std::vector<TargetEntry> targets_;
    std::uint64_t updateSerial_ = 0;
    bool updating_ = false;
};

}  // namespace engine
