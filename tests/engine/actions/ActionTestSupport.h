#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"

namespace engine::actiontest {

inline constexpr float kFrame = 1.0f / 30.0f;

using Log = std::vector<std::string>;

// An interval action that writes "<name>:start", "<name>:end" (its update at 1) and "<name>:stop" to a
// log, and keeps every progress value it is given. It may call a function right after its end.
class Probe : public ActionInterval {
public:
    static Probe* create(float duration, std::string name, Log* log) {
        auto* probe = new Probe();
        probe->initWithDuration(duration);
        probe->name_ = std::move(name);
        probe->log_ = log;
        probe->autorelease();
        return probe;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        log_->push_back(name_ + ":start");
    }
    void stop() override {
        log_->push_back(name_ + ":stop");
        ActionInterval::stop();
    }
    void update(float progress) override {
        progress_.push_back(progress);
        if (progress >= 1.0f) {
            log_->push_back(name_ + ":end");
            if (onEnd_) {
                onEnd_();
            }
        }
    }
    const std::vector<float>& progress() const { return progress_; }
    Probe* onEnd(std::function<void()> call) {
        onEnd_ = std::move(call);
        return this;
    }

private:
    std::string name_;
    Log* log_ = nullptr;
    std::vector<float> progress_;
    std::function<void()> onEnd_;
};

// A callback that writes its name to a log.
inline CallFunc* note(Log& log, std::string name) {
    return CallFunc::create([&log, name = std::move(name)] { log.push_back(name); });
}

inline int count(const Log& log, const std::string& line) {
    int found = 0;
    for (const std::string& entry : log) {
        found += entry == line ? 1 : 0;
    }
    return found;
}

// Drives an action by hand as the action manager would: start, fixed steps until done, stop.
// Returns the number of steps, or -1 when the action was not done within `maxSteps`.
inline int play(Action* action, Node* target, float dt = kFrame, int maxSteps = 10000) {
    action->startWithTarget(target);
    for (int steps = 1; steps <= maxSteps; ++steps) {
        action->step(dt);
        if (action->isDone()) {
            action->stop();
            return steps;
        }
    }
    return -1;
}

// How many steps of `dt` a float elapsed time needs to reach `duration`.
inline int stepsToReach(float duration, float dt = kFrame) {
    float elapsed = 0.0f;
    int steps = 0;
    do {
        elapsed += dt;
        ++steps;
    } while (elapsed < duration);
    return steps;
}

// Owns a plain node and drains the pool after each test.
class ActionTest : public ::testing::Test {
protected:
    void TearDown() override {
        node_.reset();
        AutoreleasePool::getInstance().drain();
    }

    Node* node() const { return node_.get(); }

private:
    RefPtr<Node> node_{Node::create()};
};

}  // namespace engine::actiontest
