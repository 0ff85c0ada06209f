#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Per-frame updates (a node's `update`) and interval callbacks (a member of
// the target taking the elapsed time). Targets are kept alive while they
// hold an entry. A callback may unschedule itself or anything else; anything
// scheduled while the scheduler runs first runs in the next frame.
//
// An interval callback adds up the frame times and runs once the sum reaches
// its delay (the first time, when one is given) or its interval, passing the
// time since its last run (or since it was scheduled). A long frame that
// spans several intervals runs it ONCE, with the whole elapsed time, and the
// count starts again from zero. An interval of 0 runs every frame with the
// frame time. A paused target's entries wait and gather no time.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `target->update(dt)` every frame. Here and below, a target that already has entries
    // keeps its pause state; `paused` applies to a new target.
    void scheduleUpdateForTarget(Node* target, bool paused);
    void unscheduleUpdateForTarget(Node* target);
    // Calls the selector every `interval` seconds (0: every frame), `repeat`
    // more times after the first (Node::kRepeatForever: without end), first after `delay`.
    // After its last run it unschedules itself. Scheduling a selector the target already has
    // only changes its interval.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                          bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;

    // Runs every due update and callback: updates first, in the order
    // scheduled, then interval callbacks in the order scheduled.
    void update(float dt);

private:
    struct UpdateEntry;
    struct TimerEntry;
    struct TargetState {
        unsigned live = 0;
        bool paused = false;
        bool hasUpdate = false;
    };

    // The state of a target gaining an entry; a new target takes `paused`.
    TargetState& stateForNewEntry(Ref* target, bool paused);
    void entryDied(Ref* target);
    void runTimers(float dt);
    void setPaused(Ref* target, bool paused);
    void sweepUnlessUpdating();
    void sweep();

    std::vector<UpdateEntry> updates_;
    std::vector<TimerEntry> timers_;
    // Only targets with live entries.
    std::unordered_map<Ref*, TargetState> targets_;
    std::uint64_t updateSerial_ = 0;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine
