/*
 * Checks the helpers that build and post game messages, and the one that plays sound effects.
 * Posted messages go through the shared router to a "tap" controller, which logs its name with the
 * message type's number and keeps the message so that its argument slots can be read later. Since
 * the router outlives a test, the fixture clears it before and after. The sound test stands apart
 * from the fixture and observes calls through a recording device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CountedObject.h"
#include "TestController.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/data/String.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLMessageRouter.h"

namespace {

using Log = std::vector<std::string>;

// Stands in for an actor: an engine object with a health.
class HealthHolder : public engine::Ref {
public:
    // The float is kept exactly as given, so negative zero and NaN reach the death check
    // unchanged.
    explicit HealthHolder(float health) : health_(health) {}
    float getHealth() const { return health_; }

private:
    float health_;
};

class MessagePostingTest : public ::testing::Test {
protected:
    void SetUp() override {
        VTLMessageRouter::sharedMessageController()->clear();
        // Registered for the five message types that these helpers post. Deliveries of other types
        // do not appear in log_.
        TestController* tap = TestController::create(
            "tap",
            {MessageTypeActorDied, MessageTypeActionStepFinished, MessageTypeLogRequested,
             MessageTypeAttackConnected, MessageTypeBuffApplied},
            &log_);
        tap->onMessage = [this](VTLMessage* message) {
            // The extra reference keeps the message and its arguments readable after the pool is
            // drained. releaseReceived() gives it back, so the two must stay paired.
            message->retain();
            received_.emplace_back(message);
        };
        tap->registerForMessages();
    }
    void TearDown() override {
        releaseReceived();
        VTLMessageRouter::sharedMessageController()->clear();
    }
    // Lets go of every received message, and of what they carry, before the test's objects go.
    void releaseReceived() {
        for (VTLMessage* message : received_) {
            message->release();
        }
        received_.clear();
        engine::AutoreleasePool::getInstance().drain();
    }

    Log log_;
    // Holds one reference to each message in it, so clearing the vector without releasing them
    // first would leak.
    std::vector<VTLMessage*> received_;
};

// The test is "at most zero": -0.0 compares equal to 0 and counts as dead, while NaN fails every
// ordered comparison and posts nothing.
TEST_F(MessagePostingTest, DeathIsPostedForHealthAtMostZero) {
    const struct {
        float health;
        bool dead;
    } cases[] = {{0.0f, true},
                 {-0.0f, true},
                 {-1.0f, true},
                 {0.5f, false},
                 {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases) {
        HealthHolder actor(c.health);
        log_.clear();
        postActorDiedIfDead(&actor);
        EXPECT_EQ(log_, c.dead ? Log{"tap(35)"} : Log{}) << c.health;
        if (c.dead) {
            EXPECT_EQ(received_.back()->objectForArg(MessageArgActor), &actor);
        }
        // The actor lives for one pass of the loop, so the message that refers to it has to go
        // first.
        releaseReceived();
    }
}

TEST_F(MessagePostingTest, StepAndLogMessages) {
    postActionStepFinished();
    {
        auto buffer = std::make_unique<char[]>(32);
        std::strcpy(buffer.get(), "Goblin hits for 3.");
        postLogText(buffer.get());
    }
    // Empty text is still posted, with an empty string object in the slot instead of null.
    postLogText("");
    ASSERT_EQ(log_, (Log{"tap(17)", "tap(39)", "tap(39)"}));
    for (int slot = 0; slot < kMessageArgCount; ++slot) {
        EXPECT_EQ(received_[0]->objectForArg(static_cast<_messageArg>(slot)), nullptr);
    }
    // Draining before the slots are read shows that the message itself keeps its text alive,
    // without help from the pool.
    engine::AutoreleasePool::getInstance().drain();
    auto* text = dynamic_cast<engine::String*>(received_[1]->objectForArg(MessageArgText));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Goblin hits for 3.");
    auto* empty = dynamic_cast<engine::String*>(received_[2]->objectForArg(MessageArgText));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getString(), "");
}

TEST_F(MessagePostingTest, CreateFormsFillTheirSlotsAndPostNothing) {
    CountedObject target, record, action, buff;
    VTLMessage* bare = createAttackConnectedMessage(&target, &record, nullptr);
    VTLMessage* withAction = createAttackConnectedMessage(&target, &record, &action);
    VTLMessage* buffApplied = createBuffAppliedMessage(&target, &buff);
    // The create forms only build: the tap listens for both types, yet its log stays empty.
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(bare->getType(), MessageTypeAttackConnected);
    EXPECT_EQ(bare->objectForArg(MessageArgActor), &target);
    EXPECT_EQ(bare->objectForArg(MessageArgAttackInfo), &record);
    EXPECT_EQ(bare->objectForArg(MessageArgTurnAction), nullptr);
    EXPECT_EQ(withAction->objectForArg(MessageArgTurnAction), &action);
    EXPECT_EQ(buffApplied->getType(), MessageTypeBuffApplied);
    EXPECT_EQ(buffApplied->objectForArg(MessageArgActor), &target);
    EXPECT_EQ(buffApplied->objectForArg(MessageArgBuff), &buff);
    // The three created messages go with this drain and must not be used below it. The count of 1
    // that follows is the local object's own reference, so the messages have given back theirs.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(target.getReferenceCount(), 1u);

    // A null actor is allowed: the message is still delivered, and its slot reads as null.
    postAttackConnected(nullptr, &record, nullptr);
    postBuffApplied(&target, &buff);
    EXPECT_EQ(log_, (Log{"tap(25)", "tap(21)"}));
    EXPECT_EQ(received_[0]->objectForArg(MessageArgActor), nullptr);
    EXPECT_EQ(received_[1]->objectForArg(MessageArgBuff), &buff);
    releaseReceived();
}

TEST_F(MessagePostingTest, PostedFromADeliveryItWaitsForTheOtherReceivers) {
    Log order;
    TestController* first = TestController::create("first", {MessageTypeTurnEnded}, &order);
    TestController* second = TestController::create("second", {MessageTypeTurnEnded}, &order);
    TestController* hit = TestController::create("hit", {MessageTypeAttackConnected}, &order);
    // Posts from inside a delivery. The new message has to wait until "second" has received the
    // turn message too, so the order is first, second, hit and not first, hit, second.
    first->onMessage = [](VTLMessage*) { postAttackConnected(nullptr, nullptr, nullptr); };
    first->registerForMessages();
    second->registerForMessages();
    hit->registerForMessages();
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(MessageTypeTurnEnded));
    EXPECT_EQ(order, (Log{"first(32)", "second(32)", "hit(25)"}));
}

TEST(SoundEffects, EmptyNameIsSilentAndOthersPlayOnceUnlooped) {
    // The audio engine plays only files it finds under the resource root.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "vtl-core-sounds";
    std::filesystem::create_directories(root);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the engine looks for it.
    std::ofstream(root / "critical.wav") << "RIFF";
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string previousRoot = files.getResourceRoot();
    files.setResourceRoot(root.string());

    engine::RecordingAudioDevice device;
    engine::AudioEngine::getInstance().setDevice(&device);
    // Drops whatever was recorded while the device was being attached, so that the counts below
    // cover the two play calls alone.
    device.clearCalls();
    playSoundEffect("");
    EXPECT_TRUE(device.calls().empty());
    playSoundEffect("critical.wav");
    ASSERT_EQ(device.calls().size(), 1u);
    EXPECT_EQ(device.calls()[0].name, "playEffect");
    EXPECT_EQ(device.calls()[0].fileName(), "critical.wav");
    EXPECT_FALSE(device.calls()[0].loop);
    // The device is a local object, so the shared engine has to let go of it before the test
    // returns. The resource root is shared as well and is put back for later tests.
    engine::AudioEngine::getInstance().setDevice(nullptr);
    files.setResourceRoot(previousRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
