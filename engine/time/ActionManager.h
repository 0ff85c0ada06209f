#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Runs actions: per target in the order that target first received an
// action, per action in the order it was added. An action added during the
// step first runs in the next frame. Targets and actions are kept alive
// while they run, so a callback may remove or destroy its own node.
//
// Every added action is started at once. A removed action never steps again
// and its `stop` runs once, at the removal; a finished action is stopped once
// after its last step. Removals during the step only mark entries; they are
// swept out when the step ends.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Keeps the pause state of a target that already has actions; `paused` applies to a new target.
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
    struct ActionEntry;
    struct TargetEntry;

    TargetEntry* findLiveEntry(Node* target);
    const TargetEntry* findLiveEntry(Node* target) const;
    // Marks the actions dead and stops them; the entries go at the next sweep.
    void removeEntries(TargetEntry& entry, std::vector<RefPtr<Action>>& removed);
    void removeOne(TargetEntry& entry, std::size_t index);
    void stopRemoved(std::vector<RefPtr<Action>>& removed);
    void sweepUnlessUpdating();
    void sweep();

    std::vector<TargetEntry> targets_;
    // Target to its live entry in `targets_`.
    std::unordered_map<Node*, std::size_t> index_;
    std::uint64_t updateSerial_ = 0;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine
