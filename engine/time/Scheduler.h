#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Per-frame updates (a node's `update`) and interval callbacks (a member of
// the target taking the elapsed time). Targets are kept alive while they
// hold an entry. A callback may unschedule itself or anything else.
class Scheduler {
public:
    // Calls `target->update(dt)` every frame.
    void scheduleUpdateForTarget(Node* target, bool paused);
    void unscheduleUpdateForTarget(Node* target);
    // Calls the selector every `interval` seconds (0: every frame), `repeat`
    // more times after the first (Node::kRepeatForever: without end), first after `delay`.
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
    std::vector<UpdateEntry> updates_;
    std::vector<TimerEntry> timers_;
    std::uint64_t updateSerial_ = 0;
    bool updating_ = false;
};

}  // namespace engine
