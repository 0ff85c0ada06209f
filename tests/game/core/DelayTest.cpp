/*
 * Drives delay() through a real Director, one frame at a time, to check when a step runs, in what
 * order, and how long its target lives. The fixture puts the level's node into the running scene,
 * and frames() moves time on. Targets append their names to ran_ when they run and raise deaths_
 * when they are destroyed, so a test reads timing from the first and ownership from the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeLevel.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/core/Delay.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// A script step target: writes its name when its step runs and counts its own destruction.
class StepTarget : public engine::Ref {
public:
    static StepTarget* create(std::string name, std::vector<std::string>* ran, int* deaths) {
        auto* target = new StepTarget(std::move(name), ran, deaths);
        target->autorelease();
        return target;
    }
    // Both pointers are used without a null check, so the list and the counter must outlive the
    // target.
    ~StepTarget() override { ++*deaths_; }
    virtual void step() { ran_->push_back(name_); }

protected:
    StepTarget(std::string name, std::vector<std::string>* ran, int* deaths)
        : name_(std::move(name)), ran_(ran), deaths_(deaths) {}

private:
    std::string name_;
    std::vector<std::string>* ran_;
    int* deaths_;
};

// Leaves the level from inside its own step, as returning to the title does.
class LevelLeavingTarget : public StepTarget {
public:
    static LevelLeavingTarget* create(FakeLevel* level, std::vector<std::string>* ran, int* deaths) {
        auto* target = new LevelLeavingTarget(level, ran, deaths);
        target->autorelease();
        return target;
    }
    void step() override {
        // The tests pass &StepTarget::step, and the virtual call through that pointer lands in
        // this override.
        StepTarget::step();
        engine::Node* node = level_->getLevelNode();
        // The level's RefPtr still holds the node while it is taken out of the scene; it is let go
        // only afterwards.
        node->removeFromParentAndCleanup(true);
        level_->setNode(nullptr);
    }

private:
    LevelLeavingTarget(FakeLevel* level, std::vector<std::string>* ran, int* deaths)
        : StepTarget("leave", ran, deaths), level_(level) {}

    FakeLevel* level_;
};

class DelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director& director = engine::Director::getInstance();
        director.runWithScene(engine::Scene::create());
        // A frame of zero length runs before getRunningScene() is used and takes no time from any
        // wait.
        director.mainLoop(0.0f);
        engine::Node* node = engine::Node::create();
        director.getRunningScene()->addChild(node);
        level_.setNode(node);
    }
    void TearDown() override {
        engine::Director::getInstance().end();
        // Targets still in the pool die here, while the ran_ and deaths_ they point to still
        // exist.
        engine::AutoreleasePool::getInstance().drain();
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            engine::Director::getInstance().mainLoop(dt);
        }
    }
    StepTarget* target(const char* name) { return StepTarget::create(name, &ran_, &deaths_); }

    FakeLevel level_{4, 4};
    std::vector<std::string> ran_;
    int deaths_ = 0;
};

TEST_F(DelayTest, StepRunsLaterNeverInsideTheCall) {
    delay(0.0f, target("a"), &StepTarget::step);
    EXPECT_TRUE(ran_.empty());
    frames(1);
    EXPECT_EQ(ran_, (std::vector<std::string>{"a"}));
    EXPECT_EQ(deaths_, 1);
}

TEST_F(DelayTest, StepWaitsItsTimeAndHoldsItsTargetUntilThen) {
    delay(0.5f, target("a"), &StepTarget::step);
    // 14 frames are about 0.467 s, short of 0.5; two more make about 0.533 s. No death in between
    // means the wait itself holds the target.
    frames(14);
    EXPECT_TRUE(ran_.empty());
    EXPECT_EQ(deaths_, 0);
    frames(2);
    EXPECT_EQ(ran_.size(), 1u);
    EXPECT_EQ(deaths_, 1);
}

TEST_F(DelayTest, TwoStepsRunInTheOrderTheyWereStarted) {
    StepTarget* shared = target("twice");
    delay(0.1f, target("first"), &StepTarget::step);
    delay(0.1f, target("second"), &StepTarget::step);
    // The same target waits twice with the same step, and neither wait replaces the other.
    delay(0.2f, shared, &StepTarget::step);
    delay(0.2f, shared, &StepTarget::step);
    frames(10);
    EXPECT_EQ(ran_, (std::vector<std::string>{"first", "second", "twice", "twice"}));
}

TEST_F(DelayTest, PausedDirectorHoldsTheRemainingWait) {
    delay(0.5f, target("a"), &StepTarget::step);
    frames(1, 0.3f);
    engine::Director::getInstance().pause();
    // These 20 s must not count: 0.3 s before the pause and 0.1 s after it make 0.4, and the last
    // 0.15 passes 0.5.
    frames(20, 1.0f);
    EXPECT_TRUE(ran_.empty());
    engine::Director::getInstance().resume();
    frames(1, 0.1f);
    EXPECT_TRUE(ran_.empty());
    frames(1, 0.15f);
    EXPECT_EQ(ran_.size(), 1u);
}

TEST_F(DelayTest, LeavingTheLevelFromAStepDropsTheOtherSteps) {
    delay(0.1f, LevelLeavingTarget::create(&level_, &ran_, &deaths_), &StepTarget::step);
    delay(0.1f, target("same frame"), &StepTarget::step);
    delay(1.0f, target("later"), &StepTarget::step);
    frames(60);
    EXPECT_EQ(ran_, (std::vector<std::string>{"leave"}));
    // The 60 frames last 2 s, past both dropped waits, so the three deaths include two targets
    // that never ran.
    EXPECT_EQ(deaths_, 3);
}

TEST_F(DelayTest, WithoutALevelTheStepIsDroppedAndTheTargetNotHeld) {
    VTLLevel::setCurrentLevel(nullptr);
    engine::LogCapture capture;
    StepTarget* orphan = target("orphan");
    delay(0.0f, orphan, &StepTarget::step);
    // The one reference left is the autorelease pool's, so delay() has taken none.
    EXPECT_EQ(orphan->getReferenceCount(), 1u);
    EXPECT_EQ(capture.count("function:delayNode line:"), 1);
    frames(2);
    EXPECT_TRUE(ran_.empty());
    EXPECT_EQ(deaths_, 1);
}

}  // namespace
