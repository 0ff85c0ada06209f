/*
 * Steps the actions of a list of targets while callbacks are free to change both. Removal has two
 * stages: `removeOne` marks a slot dead and lowers the count, and `sweep` later compacts the
 * lists. `index_` knows a target only while it has live actions, so lookups pass over emptied
 * entries. `updateSerial_` tells actions added during the current step from older ones, and
 * `updating_` holds the sweep back until the step's loops are done.
 */
#include "engine/time/ActionManager.h"

#include "engine/base/Log.h"

namespace engine {

struct ActionManager::ActionEntry {
    RefPtr<Action> action;
    // The step during which the action was added; it first runs in the step after.
    std::uint64_t serial = 0;
    bool dead = false;
};

// `live` counts the slots that are not dead. At zero the entry leaves `index_` but stays in
// `targets_` until the sweep, so a node may for a while have an emptied entry and a newer one
// behind it.
struct ActionManager::TargetEntry {
    RefPtr<Node> target;
    std::vector<ActionEntry> actions;
    unsigned live = 0;
    bool paused = false;
    bool hasDead = false;
};

ActionManager::ActionManager() = default;

// Defined where the entry types are complete, which destroying `targets_` needs.
ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        VTL_ASSERT(action != nullptr && target != nullptr);
        return;
    }
    TargetEntry* entry = findLiveEntry(target);
    if (entry == nullptr) {
        // A target without live actions goes to the end, even if an emptied entry still waits for the sweep.
        TargetEntry fresh;
        fresh.target = target;
        fresh.paused = paused;
        targets_.push_back(std::move(fresh));
        index_[target] = targets_.size() - 1;
        entry = &targets_.back();
    } else if (action->getTarget() == target) {
        // Already running on this node (on its own or as a part of one of its sequences): an action has
        // one target and one place in time. Asking the action keeps the check constant however many
        // actions the node runs.
        VTL_ASSERT(false);
        return;
    }
    entry->actions.push_back(ActionEntry{RefPtr<Action>(action), updateSerial_, false});
    ++entry->live;
    // Comes last: if starting the action adds another target, `targets_` may move and `entry`
    // would dangle.
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    // Collected first and stopped after the loop, because `stop` may add targets and move the list
    // being walked. Actions added by those calls are not removed.
    std::vector<RefPtr<Action>> removed;
    for (TargetEntry& entry : targets_) {
        removeEntries(entry, removed);
    }
    stopRemoved(removed);
    sweepUnlessUpdating();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = findLiveEntry(target);
    if (entry == nullptr) {
        return;
    }
    std::vector<RefPtr<Action>> removed;
    removeEntries(*entry, removed);
    stopRemoved(removed);
    sweepUnlessUpdating();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    TargetEntry* entry = findLiveEntry(action->getOriginalTarget());
    if (entry == nullptr) {
        return;
    }
    for (std::size_t index = 0; index < entry->actions.size(); ++index) {
        const ActionEntry& slot = entry->actions[index];
        if (!slot.dead && slot.action.get() == action) {
            // Holds the action through `stop`, which may itself remove something and sweep this
            // slot away.
            RefPtr<Action> keep = slot.action;
            removeOne(*entry, index);
            keep->stop();
            sweepUnlessUpdating();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = findLiveEntry(target);
    if (entry == nullptr) {
        return;
    }
    for (std::size_t index = 0; index < entry->actions.size(); ++index) {
        const ActionEntry& slot = entry->actions[index];
        if (!slot.dead && slot.action->getTag() == tag) {
            RefPtr<Action> keep = slot.action;
            removeOne(*entry, index);
            keep->stop();
            sweepUnlessUpdating();
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    const TargetEntry* entry = findLiveEntry(target);
    if (entry == nullptr) {
        return nullptr;
    }
    for (const ActionEntry& slot : entry->actions) {
        if (!slot.dead && slot.action->getTag() == tag) {
            return slot.action.get();
        }
    }
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    const TargetEntry* entry = findLiveEntry(target);
    return entry == nullptr ? 0u : entry->live;
}

// Does nothing for a node without live actions, and the pause is not remembered for actions added
// later.
void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = findLiveEntry(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = findLiveEntry(target)) {
        entry->paused = false;
    }
}

void ActionManager::update(float dt) {
    if (updating_) {
        return;
    }
    updating_ = true;
    ++updateSerial_;
    // Indices, not references: callbacks may add targets and actions, which moves the storage. Nothing is
    // erased until the sweep, so every entry keeps its target and action alive through the callbacks.
    for (std::size_t t = 0; t < targets_.size(); ++t) {
        for (std::size_t a = 0; a < targets_[t].actions.size(); ++a) {
            // Checked again for each action, so a callback that pauses its own node holds back the
            // rest of its actions within this step.
            if (targets_[t].paused) {
                break;
            }
            const ActionEntry& slot = targets_[t].actions[a];
            // An action added while step 7 runs has serial 7 and waits for step 8; one added
            // between the two also has 7 and runs in 8.
            if (slot.dead || slot.serial == updateSerial_) {
                continue;
            }
            Action* action = slot.action.get();
            action->step(dt);
            // Looked up afresh, since the step may have moved the storage and left `slot`
            // dangling. An action removed during its own step was stopped then and must not be
            // stopped again.
            if (targets_[t].actions[a].dead || !action->isDone()) {
                continue;
            }
            // Marked before `stop`, so a removal from inside it no longer finds this action; the
            // dead slot keeps it alive.
            removeOne(targets_[t], a);
            action->stop();
        }
    }
    updating_ = false;
    if (needsSweep_) {
        sweep();
    }
}

ActionManager::TargetEntry* ActionManager::findLiveEntry(Node* target) {
    auto found = index_.find(target);
    return found == index_.end() ? nullptr : &targets_[found->second];
}

const ActionManager::TargetEntry* ActionManager::findLiveEntry(Node* target) const {
    auto found = index_.find(target);
    return found == index_.end() ? nullptr : &targets_[found->second];
}

void ActionManager::removeEntries(TargetEntry& entry, std::vector<RefPtr<Action>>& removed) {
    for (std::size_t index = 0; index < entry.actions.size(); ++index) {
        if (!entry.actions[index].dead) {
            removed.push_back(entry.actions[index].action);
            removeOne(entry, index);
        }
    }
}

// Takes a live slot only: marking one twice would lower `live` twice and drop the target from
// `index_` too early, or wrap the count below zero.
void ActionManager::removeOne(TargetEntry& entry, std::size_t index) {
    entry.actions[index].dead = true;
    entry.hasDead = true;
    needsSweep_ = true;
    if (--entry.live == 0) {
        index_.erase(entry.target.get());
    }
}

void ActionManager::stopRemoved(std::vector<RefPtr<Action>>& removed) {
    for (const RefPtr<Action>& action : removed) {
        action->stop();
    }
}

void ActionManager::sweepUnlessUpdating() {
    if (!updating_ && needsSweep_) {
        sweep();
    }
}

// Closes the gaps without changing the order. With live counts 1, 0, 2, the first entry stays at
// 0, the second is released, the third moves from 2 to 1 and has its index rewritten, and the tail
// from 2 on is cut off.
void ActionManager::sweep() {
    needsSweep_ = false;
    // Released only once the lists are consistent again: a destructor may call back into us.
    std::vector<RefPtr<Ref>> released;
    std::size_t kept = 0;
    for (std::size_t t = 0; t < targets_.size(); ++t) {
        TargetEntry& entry = targets_[t];
        if (entry.hasDead) {
            std::size_t keptActions = 0;
            for (ActionEntry& slot : entry.actions) {
                if (slot.dead) {
                    released.emplace_back(slot.action.get());
                } else {
                    entry.actions[keptActions++] = std::move(slot);
                }
            }
            entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(keptActions),
                                entry.actions.end());
            entry.hasDead = false;
        }
        if (entry.live == 0) {
            released.emplace_back(entry.target.get());
            continue;
        }
        if (kept != t) {
            index_[entry.target.get()] = kept;
            targets_[kept] = std::move(entry);
        }
        ++kept;
    }
    targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(kept), targets_.end());
}

}  // namespace engine
