#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of every timed action. The action manager drives it: `startWithTarget`
// once, then `step` once per frame until `isDone`, then `stop` exactly once.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by the frame's elapsed time.
    virtual void step(float dt);
    // Applies progress: 0 at the start, 1 at the end.
    virtual void update(float time);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    // Not owning: the action manager keeps the target alive while it runs.
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    // A new action that plays this one backwards, or none when it has no reverse.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    float duration_ = 0.0f;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

private:
    bool done_ = false;
};

// Spans its duration; progress is the elapsed time over the duration,
// counted from the first step (that step's time included). A step that
// leaves less than kEndSlack to go ends the action: sums of frame times fall
// a rounding error short of most whole numbers of frames, and would otherwise
// end a frame late.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr float kEndSlack = 1.0e-4f;

    bool initWithDuration(float duration);
    bool isDone() const override { return elapsed_ >= duration_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

protected:
    // Blends exactly: `from` at progress 0 and `to` at progress 1, so an action ends on its target value.
    static float lerp(float from, float to, float progress) {
        return from * (1.0f - progress) + to * progress;
    }
    static Vec2 lerp(const Vec2& from, const Vec2& to, float progress) {
        return {lerp(from.x, to.x, progress), lerp(from.y, to.y, progress)};
    }
    // Rounded to the nearest step, and kept in range should a curve overshoot.
    static std::uint8_t lerp(std::uint8_t from, std::uint8_t to, float progress) {
        long value = std::lround(lerp(static_cast<float>(from), static_cast<float>(to), progress));
        return static_cast<std::uint8_t>(std::clamp(value, 0L, 255L));
    }

    float elapsed_ = 0.0f;
};

}  // namespace engine
