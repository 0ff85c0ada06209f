/*
 * Runs two parts on one progress value, divided at split_. An update picks the part that the
 * progress falls in, closes the other one if needed, starts the new one, and rescales the progress
 * to that part's own 0 to 1. running_ and runningAtEnd_ carry the state between updates, so that
 * each started part is stopped once and is not given its final update twice. Any part's update can
 * run a callback that stops the whole sequence, which is why endPart reports whether to go on.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/actions/ActionList.h"
#include "engine/actions/DelayTime.h"
#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    auto* sequence = new Sequence();
    if (!sequence->initWithTwoActions(first, second)) {
        delete sequence;
        return nullptr;
    }
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<FiniteTimeAction*> parts = actionListParts(actions, "Sequence");
    if (parts.empty()) {
        return nullptr;
    }
    if (parts.size() == 1) {
        // A sequence needs two parts, so a lone action is paired with a delay of no length.
        parts.push_back(DelayTime::create(0.0f));
    }
    Sequence* sequence = createWithTwoActions(parts[0], parts[1]);
    for (std::size_t index = 2; index < parts.size(); ++index) {
        // The sequence so far becomes the first part of the next pair: a, b, c, d nest as ((a, b),
        // c), d.
        sequence = createWithTwoActions(sequence, parts[index]);
    }
    return sequence;
}

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (first == nullptr || second == nullptr) {
        log("Sequence: a part is missing");
        return false;
    }
    parts_[0] = first;
    parts_[1] = second;
    float duration = first->getDuration() + second->getDuration();
    // Parts of 1 and 3 seconds split at 0.25. With no duration at all the split is 0, so the first
    // update runs the first part whole and moves on to the second.
    split_ = duration > 0.0f ? first->getDuration() / duration : 0.0f;
    return initWithDuration(duration);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    running_ = -1;
    runningAtEnd_ = false;
}

void Sequence::stop() {
    if (running_ != -1) {
        // running_ is cleared before the part's stop is called, so a nested call to stop finds
        // nothing running.
        parts_[std::exchange(running_, -1)]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float time) {
    time = std::clamp(time, 0.0f, 1.0f);
    const int found = time < split_ ? 0 : 1;
    if (found != running_) {
        if (running_ == 0) {
            if (!endPart(1.0f)) {
                return;
            }
        } else if (running_ == 1) {
            // Played backwards past the split: the second part goes back to its start.
            if (!endPart(0.0f)) {
                return;
            }
        } else if (found == 1) {
            // The first step already lies past the split: the first part runs whole.
            startPart(0);
            if (!endPart(1.0f)) {
                return;
            }
        }
        startPart(found);
    }
    if (found == 0) {
        // This part is chosen when the progress is below split_, so split_ is above 0 here and the
        // division is defined.
        updatePart(time / split_);
    } else {
        // With a split of 0.25, progress 0.5 gives the second part 0.25 / 0.75, a third of its
        // way. A split of 1 means the second part has no duration, and it gets 1 instead of a
        // division by zero.
        updatePart(split_ < 1.0f ? (time - split_) / (1.0f - split_) : 1.0f);
    }
}

void Sequence::startPart(int index) {
    running_ = index;
    runningAtEnd_ = false;
    parts_[index]->startWithTarget(target_);
}

bool Sequence::endPart(float edge) {
    // Held in a local because running_ is reset before the part is stopped.
    FiniteTimeAction* part = parts_[running_];
    // An instant has no start to go back to, and a part at its end has had its final update.
    bool apply = edge >= 1.0f ? !runningAtEnd_ : part->getDuration() > 0.0f;
    if (apply) {
        part->update(edge);
        // A callback in that update may have stopped this sequence, and with it the part.
        if (target_ == nullptr) {
            return false;
        }
    }
    running_ = -1;
    part->stop();
    return true;
}

// Passes on progress 1 once and drops repeats of it; progress below 1 clears the mark, so a later
// arrival at the end counts again.
void Sequence::updatePart(float progress) {
    if (progress >= 1.0f) {
        if (runningAtEnd_) {
            return;
        }
        runningAtEnd_ = true;
    } else {
        runningAtEnd_ = false;
    }
    parts_[running_]->update(progress);
}

FiniteTimeAction* Sequence::reverse() const {
    FiniteTimeAction* second = parts_[1]->reverse();
    FiniteTimeAction* first = parts_[0]->reverse();
    if (first == nullptr || second == nullptr) {
        return nullptr;
    }
    return createWithTwoActions(second, first);
}

}  // namespace engine
