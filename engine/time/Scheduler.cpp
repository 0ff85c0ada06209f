/*
 * Runs per-frame updates and timers from two lists that callbacks may change while they are being
 * walked. `targets_` holds one state for each target with live entries: their number, the pause
 * flag that new entries copy, and whether one of them is an update. Adding an entry goes through
 * `stateForNewEntry` and dropping a single one through `entryDied`, which keeps that number right.
 * Dropped entries are only marked dead; `sweep` erases them at once outside a run, or at the run's
 * end.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

struct Scheduler::UpdateEntry {
    RefPtr<Node> target;
    // The run during which the entry was added; it first runs in the run after.
    std::uint64_t serial = 0;
    bool paused = false;
    bool dead = false;
};

// `elapsed` gathers time since the last call or the scheduling, and `waitingForDelay` makes the
// first call wait for `delay` instead of `interval`.
struct Scheduler::TimerEntry {
    RefPtr<Ref> target;
    SEL_SCHEDULE selector = nullptr;
    float interval = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    unsigned repeat = 0;
    unsigned runs = 0;
    bool waitingForDelay = false;
    std::uint64_t serial = 0;
    bool paused = false;
    bool dead = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdateForTarget(Node* target, bool paused) {
    if (target == nullptr) {
        VTL_ASSERT(target != nullptr);
        return;
    }
    auto found = targets_.find(target);
    if (found != targets_.end() && found->second.hasUpdate) {
        return;
    }
    TargetState& state = stateForNewEntry(target, paused);
    state.hasUpdate = true;
    // Takes the state's flag, not the argument, so the entry agrees with the target's others.
    updates_.push_back(UpdateEntry{RefPtr<Node>(target), updateSerial_, state.paused, false});
}

void Scheduler::unscheduleUpdateForTarget(Node* target) {
    auto found = targets_.find(target);
    if (found == targets_.end() || !found->second.hasUpdate) {
        return;
    }
    found->second.hasUpdate = false;
    for (UpdateEntry& entry : updates_) {
        if (!entry.dead && entry.target.get() == target) {
            entry.dead = true;
            break;
        }
    }
    entryDied(target);
    sweepUnlessUpdating();
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat,
                                 float delay, bool paused) {
    if (selector == nullptr || target == nullptr) {
        VTL_ASSERT(selector != nullptr && target != nullptr);
        return;
    }
    interval = std::max(interval, 0.0f);
    delay = std::max(delay, 0.0f);
    if (targets_.contains(target)) {
        for (TimerEntry& entry : timers_) {
            if (!entry.dead && entry.target.get() == target && entry.selector == selector) {
                // The time gathered so far is kept: with 0.4 seconds gathered and no delay
                // pending, changing the interval from 1 to 0.3 makes the timer due at its next
                // turn.
                entry.interval = interval;
                return;
            }
        }
    }
    TargetState& state = stateForNewEntry(target, paused);
    TimerEntry entry;
    entry.target = target;
    entry.selector = selector;
    entry.interval = interval;
    entry.delay = delay;
    entry.repeat = repeat;
    entry.waitingForDelay = delay > 0.0f;
    entry.serial = updateSerial_;
    entry.paused = state.paused;
    timers_.push_back(std::move(entry));
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    if (!targets_.contains(target)) {
        return;
    }
    for (TimerEntry& entry : timers_) {
        if (!entry.dead && entry.target.get() == target && entry.selector == selector) {
            entry.dead = true;
            entryDied(target);
            sweepUnlessUpdating();
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    // Dropping the state takes the whole count with it, so the entries are marked without
    // `entryDied`.
    if (!targets_.erase(target)) {
        return;
    }
    for (UpdateEntry& entry : updates_) {
        if (entry.target.get() == target) {
            entry.dead = true;
        }
    }
    for (TimerEntry& entry : timers_) {
        if (entry.target.get() == target) {
            entry.dead = true;
        }
    }
    needsSweep_ = true;
    sweepUnlessUpdating();
}

void Scheduler::unscheduleAll() {
    targets_.clear();
    for (UpdateEntry& entry : updates_) {
        entry.dead = true;
    }
    for (TimerEntry& entry : timers_) {
        entry.dead = true;
    }
    needsSweep_ = true;
    sweepUnlessUpdating();
}

void Scheduler::pauseTarget(Ref* target) {
    setPaused(target, true);
}

void Scheduler::resumeTarget(Ref* target) {
    setPaused(target, false);
}

bool Scheduler::isTargetPaused(Ref* target) const {
    auto found = targets_.find(target);
    return found != targets_.end() && found->second.paused;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    if (!targets_.contains(target)) {
        return false;
    }
    return std::any_of(timers_.begin(), timers_.end(), [&](const TimerEntry& entry) {
        return !entry.dead && entry.target.get() == target && entry.selector == selector;
    });
}

void Scheduler::update(float dt) {
    if (updating_) {
        return;
    }
    updating_ = true;
    ++updateSerial_;
    // Indices, not references: callbacks may schedule more, which moves the storage. Entries are only
    // erased by the sweep, so each keeps its target alive through its callback.
    for (std::size_t index = 0; index < updates_.size(); ++index) {
        const UpdateEntry& entry = updates_[index];
        // The pause flag is read at each entry's turn, so pausing a target from a callback already
        // holds back its later entries in this run.
        if (entry.dead || entry.paused || entry.serial == updateSerial_) {
            continue;
        }
        entry.target->update(dt);
    }
    runTimers(dt);
    updating_ = false;
    if (needsSweep_) {
        sweep();
    }
}

void Scheduler::runTimers(float dt) {
    for (std::size_t index = 0; index < timers_.size(); ++index) {
        TimerEntry& entry = timers_[index];
        if (entry.dead || entry.paused || entry.serial == updateSerial_) {
            continue;
        }
        entry.elapsed += dt;
        // With delay 2 and interval 0.5 the first call is due after 2 seconds and later ones every
        // 0.5. Without a delay the first call waits a whole interval.
        float due = entry.waitingForDelay ? entry.delay : entry.interval;
        if (entry.elapsed < due) {
            continue;
        }
        float elapsed = entry.elapsed;
        // The excess is not carried over: with interval 0.5 and frames of 0.2 the sum reaches 0.6,
        // the callback gets 0.6 and counting restarts at 0, not 0.1.
        entry.elapsed = 0.0f;
        entry.waitingForDelay = false;
        // `runs` still counts the earlier calls here, so repeat 2 gives calls at 0, 1 and 2, the
        // third being the last; repeat 0 gives one call.
        bool last = entry.repeat != Node::kRepeatForever && entry.runs >= entry.repeat;
        ++entry.runs;
        Ref* target = entry.target.get();
        SEL_SCHEDULE selector = entry.selector;
        if (last) {
            // Gone before the call, so that the callback may schedule the same selector afresh.
            entry.dead = true;
            entryDied(target);
        }
        (target->*selector)(elapsed);
    }
}

// The caller must add exactly one entry, since it is counted here already.
Scheduler::TargetState& Scheduler::stateForNewEntry(Ref* target, bool paused) {
    auto [found, inserted] = targets_.try_emplace(target);
    TargetState& state = found->second;
    if (inserted) {
        state.paused = paused;
    }
    ++state.live;
    return state;
}

// Must be called once for each entry marked dead. With an update and two timers the count is 3;
// the third call erases the state, and the target's pause with it.
void Scheduler::entryDied(Ref* target) {
    needsSweep_ = true;
    auto found = targets_.find(target);
    if (found != targets_.end() && --found->second.live == 0) {
        targets_.erase(found);
    }
}

// The flag is kept in the state and again in each entry, so the run loops need no lookup; both
// have to change together.
void Scheduler::setPaused(Ref* target, bool paused) {
    auto found = targets_.find(target);
    if (found == targets_.end() || found->second.paused == paused) {
        return;
    }
    found->second.paused = paused;
    if (found->second.hasUpdate) {
        for (UpdateEntry& entry : updates_) {
            if (!entry.dead && entry.target.get() == target) {
                entry.paused = paused;
            }
        }
    }
    for (TimerEntry& entry : timers_) {
        if (!entry.dead && entry.target.get() == target) {
            entry.paused = paused;
        }
    }
}

// Sweeping during a run would shift entries under the indices in `update` and `runTimers`.
void Scheduler::sweepUnlessUpdating() {
    if (!updating_ && needsSweep_) {
        sweep();
    }
}

// The survivors keep their order, on which the order of calls rests.
void Scheduler::sweep() {
    needsSweep_ = false;
    // Released only once the lists are consistent again: a destructor may call back into us.
    std::vector<RefPtr<Ref>> released;
    std::erase_if(updates_, [&](UpdateEntry& entry) {
        if (entry.dead) {
            released.emplace_back(entry.target.get());
        }
        return entry.dead;
    });
    std::erase_if(timers_, [&](TimerEntry& entry) {
        if (entry.dead) {
            released.emplace_back(entry.target.get());
        }
        return entry.dead;
    });
}

}  // namespace engine
