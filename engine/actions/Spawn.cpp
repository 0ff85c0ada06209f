/*
 * Gives every part the same clock, scaled by timeScale so that a shorter part reaches 1 early. The
 * ended flag ties start, update and stop together: it is cleared on start, set when a part
 * finishes or the spawn is stopped, and keeps a finished part from being updated or stopped again.
 * The create functions check for missing actions before the parts are built, since building reads
 * each part's duration.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/ActionList.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (first == nullptr || second == nullptr) {
        log("Spawn: a part is missing");
        return nullptr;
    }
    return createWithParts({first, second});
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<FiniteTimeAction*> parts = actionListParts(actions, "Spawn");
    return parts.empty() ? nullptr : createWithParts(parts);
}

Spawn* Spawn::createWithParts(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    spawn->initWithActions(actions);
    spawn->autorelease();
    return spawn;
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float duration = 0.0f;
    for (FiniteTimeAction* action : actions) {
        duration = std::max(duration, action->getDuration());
    }
    // A second pass, because no scale can be computed before the longest duration is known. Parts
    // of 2 and 4 seconds get scales 2 and 1, so the first is complete at progress 0.5. A part of
    // no duration gets 0, which update takes as complete on its first call.
    for (FiniteTimeAction* action : actions) {
        float partDuration = action->getDuration();
        parts_.push_back(Part{action, partDuration > 0.0f ? duration / partDuration : 0.0f});
    }
    return initWithDuration(duration);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& part : parts_) {
        part.ended = false;
        part.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Part& part : parts_) {
        if (!part.ended) {
            // Marked before the call, so that a nested stop passes over this part.
            part.ended = true;
            part.action->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float time) {
    for (Part& part : parts_) {
        if (part.ended) {
            continue;
        }
        // The longest part has a scale of exactly one, so it follows this spawn's own progress.
        float progress = part.timeScale > 0.0f ? std::min(time * part.timeScale, 1.0f) : 1.0f;
        // The part is not yet marked as ended here, so a stop from its own callback still reaches
        // it.
        part.action->update(progress);
        // A callback in that update may have stopped this spawn, and with it every part.
        if (target_ == nullptr) {
            return;
        }
        if (progress >= 1.0f) {
            part.ended = true;
            part.action->stop();
        }
    }
}

FiniteTimeAction* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> actions;
    for (const Part& part : parts_) {
        FiniteTimeAction* action = part.action->reverse();
        if (action == nullptr) {
            return nullptr;
        }
        // The delay goes in front: in a spawn of 5 seconds, a reversed part of 2 seconds waits for
        // 3 and then plays, mirroring its early finish.
        float wait = duration_ - action->getDuration();
        if (wait > 0.0f) {
            action = Sequence::createWithTwoActions(DelayTime::create(wait), action);
        }
        actions.push_back(action);
    }
    return createWithParts(actions);
}

}  // namespace engine
