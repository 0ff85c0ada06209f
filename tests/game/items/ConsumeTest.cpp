/*
 * Consumes fixture items on a test player and checks which messages reach the router, in what
 * order, and what happens to the item's count. A tap registered with the shared router records the
 * deliveries, so the tests compare whole message sequences and not just single effects. The
 * condition parser is tested directly, against the same player. Router and tap are set up before
 * an item is consumed, because a message posted earlier would not be recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemConsumption.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Player.h"

namespace {

// The consume messages in the order they were delivered.
class ConsumeTap : public VTLController {
public:
    static ConsumeTap* create() {
        auto* tap = new ConsumeTap();
        tap->autorelease();
        return tap;
    }
    // Only these four types are recorded, so the exact sequences in the tests say nothing about
    // other messages that consuming an item may post.
    void initializeDefaultRegistry() override {
        for (_messageType type : {MessageTypeItemUseTriggered, MessageTypeImpromptuSkillRequested,
                                  MessageTypeBuffApplied, MessageTypeLogRequested}) {
            addMessageTypeToRegistry(type);
        }
    }
    void updateWithMessage(VTLMessage* message) override { messages.emplace_back(message); }

    std::vector<int> types() const {
        std::vector<int> found;
        for (const auto& message : messages) {
            found.push_back(message->getType());
        }
        return found;
    }
    // Keeps just the messages whose text argument is an engine string; the cast gives null for the
    // others, which are passed over.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& message : messages) {
            if (auto* text = dynamic_cast<engine::String*>(message->objectForArg(MessageArgText))) {
                lines.push_back(text->getString());
            }
        }
        return lines;
    }

    // The references keep the messages alive after delivery, so a test can still read their
    // arguments once the item has been consumed.
    std::vector<engine::RefPtr<VTLMessage>> messages;
};

class ConsumeTest : public ::testing::Test {
protected:
    // The router is shared between tests, so listeners left from elsewhere are cleared before the
    // tap registers. Health 10 of 100 is the value that the conditions below are worked out
    // against, and the name shows up in the expected log lines.
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
        VTLMessageRouter::sharedMessageController()->clear();
        player = Player::create();
        player->setName("Wizard");
        player->setMaxHealth(100.0f);
        player->setHealth(10.0f);
        tap = ConsumeTap::create();
        tap->registerForMessages();
    }
    void TearDown() override { VTLMessageRouter::sharedMessageController()->clear(); }

    // Uses EXPECT and a null check because a fatal ASSERT can't be used in a function that returns
    // a value.
    SuperItem* consume(const char* name) {
        SuperItem* item = itemWithName(name, false);
        EXPECT_NE(item, nullptr) << name;
        if (item != nullptr) {
            itemConsumed(item, player.get());
        }
        return item;
    }

    engine::RefPtr<Player> player;
    engine::RefPtr<ConsumeTap> tap;
};

TEST_F(ConsumeTest, ConditionsCompareStatsAndNumbers) {
    engine::LogCapture log;
    // With health at 10, "10<health" fails as 10 is not below itself, while "9<health" shows that
    // a number may stand on the left. Text without an operator is false, spaces and a minus sign
    // are accepted, and an empty left side still compares as less than 5.
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {
        {"health <= 10", true},  {"10<health", false},  {"health", false},   {"", false},
        {"health>=10", true},    {"health==10", true},  {"health=9", false}, {"belly>99", true},
        {" health > -5 ", true}, {"health<2.5", false}, {"9<health", true},  {"<5", true},
        {"speed>1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(consumeConditionHolds(c.condition, player.get()), c.holds) << c.condition;
    }
    // An unknown stat makes the condition false and leaves one log line that quotes its name.
    EXPECT_EQ(log.count("\"speed\""), 1);
}

TEST_F(ConsumeTest, BuffEffectsPostTheirBuffsThenTheItemUse) {
    SuperItem* tonic = consume("Twin Tonic");
    EXPECT_EQ(tap->types(), (std::vector<int>{MessageTypeBuffApplied, MessageTypeBuffApplied,
                                              MessageTypeItemUseTriggered}));
    EXPECT_EQ(tap->messages[0]->objectForArg(MessageArgActor), player.get());
    EXPECT_NE(tap->messages[0]->objectForArg(MessageArgBuff), nullptr);
    EXPECT_EQ(tap->messages[2]->objectForArg(MessageArgActor), player.get());
    EXPECT_EQ(tap->messages[2]->objectForArg(MessageArgItem), tonic);
    EXPECT_EQ(tonic->getCount(), 0);
}

TEST_F(ConsumeTest, SkillEffectCastsForFreeWithoutItemUse) {
    SuperItem* scroll = consume("Scroll of Healing");
    // The log line comes before the skill request, and no item use message follows, unlike with
    // buff effects.
    EXPECT_EQ(tap->types(), (std::vector<int>{MessageTypeLogRequested, MessageTypeImpromptuSkillRequested}));
    EXPECT_EQ(tap->logLines(), (std::vector<std::string>{"Wizard cast Healing"}));
    auto* model = dynamic_cast<TurnActionModel*>(tap->messages[1]->objectForArg(MessageArgSkill));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getName(), "Healing");
    EXPECT_EQ(model->energyCost, 0);
    EXPECT_EQ(tap->messages[1]->objectForArg(MessageArgActor), player.get());
    EXPECT_EQ(scroll->getCount(), 0);
}

TEST_F(ConsumeTest, UnknownSkillIsReportedAndStillCostsThePiece) {
    SuperItem* scroll = consume("Scroll of Fireball");
    EXPECT_EQ(tap->types(), (std::vector<int>{MessageTypeLogRequested}));
    EXPECT_EQ(tap->logLines(), (std::vector<std::string>{"unsupported skill: Fireball"}));
    // The count drops to zero even though no skill was requested.
    EXPECT_EQ(scroll->getCount(), 0);
}

TEST_F(ConsumeTest, BuffNameThatBuildsNothingPostsNothing) {
    consume("Murky Brew");
    // A buff that can't be built is left out, but the item use is still announced.
    EXPECT_EQ(tap->types(), (std::vector<int>{MessageTypeItemUseTriggered}));
}

TEST_F(ConsumeTest, ConditionChoosesBetweenIfAndElseEffects) {
    consume("Doubtful Ration");
    EXPECT_EQ(tap->types(), (std::vector<int>{MessageTypeBuffApplied, MessageTypeItemUseTriggered}));

    // Recorded messages pile up across calls, so the first result is cleared before health 50
    // leads to the other branch.
    tap->messages.clear();
    player->setHealth(50.0f);
    consume("Doubtful Ration");
    EXPECT_EQ(tap->types(), (std::vector<int>{MessageTypeLogRequested, MessageTypeImpromptuSkillRequested}));
}

}  // namespace
