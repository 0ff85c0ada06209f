/*
 * Runs buffs that work in the background of an actor: hunger, regeneration, a limited life span
 * and the decay of a corpse. Each test attaches a buff, ends actions or whole turns by message,
 * and then reads the actor's values and the messages caught by a tap. Hunger and regeneration are
 * put into the actor's models before its controller is attached, while the other two arrive
 * through a buff message to a controller that is already registered. Several cases sit right at a
 * limit, so the exact numbers matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "engine/scene/LabelAtlas.h"
#include "svn/effects/HungerModel.h"
#include "svn/effects/LifeSpanController.h"
#include "svn/effects/MonsterDeathController.h"
#include "svn/effects/RegenBuffModel.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

class BackgroundEffectsTest : public EffectsTest {
protected:
    void TearDown() override {
        // The taps are let go before the map and the base fixture are torn down.
        tap = nullptr;
        gainTap = nullptr;
        VTLMap::destroySharedMap();
        EffectsTest::TearDown();
    }
    // Must be called before the action under test, since the tap only records messages sent after
    // it is registered.
    void listen(std::vector<_messageType> types) {
        tap = MessageTap::create(std::move(types));
        tap->registerForMessages();
    }
    GainTap* listenForGains() {
        gainTap = GainTap::create();
        gainTap->registerForMessages();
        // Puts the gain tap ahead of the normal receivers of buff messages, so it sees each gain
        // before they handle it.
        VTLMessageRouter::sharedMessageController()->prioritizeController(gainTap.get(),
                                                                          MessageTypeBuffApplied);
        return gainTap.get();
    }
    void postTurnEnded() {
        VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(MessageTypeTurnEnded));
    }

    engine::RefPtr<MessageTap> tap;
    engine::RefPtr<GainTap> gainTap;
};

TEST_F(BackgroundEffectsTest, HungerDrainsTheBellyThenStarves) {
    VTLMap* map = VTLMap::createForLoading();
    // Drains 0.1 of the belly at each ended action: 100 becomes 99.9.
    actor->getBuffModels()->addObject(HungerModel::createHungerModel(1.0f / 10));
    attachController();
    listen({MessageTypeIndirectDamageApplied});

    endAction();
    EXPECT_FLOAT_EQ(actor->getBelly(), 99.9f);
    actor->setBelly(0.05f);
    endAction();
    // The belly may slip below zero: 0.05 - 0.1 = -0.05. This action still does no damage, because
    // the belly was not empty when it ended.
    EXPECT_NEAR(actor->getBelly(), -0.05f, 1e-6f);
    EXPECT_EQ(actor->getHealth(), 20.0f);
    EXPECT_EQ(tap->count(MessageTypeIndirectDamageApplied), 0);

    // From now on each ended action costs one health point instead of belly, and the loss is shown
    // as a "1" on the map's number layer. That is why this test needs a map.
    endAction();
    EXPECT_EQ(actor->getHealth(), 19.0f);
    ASSERT_EQ(tap->count(MessageTypeIndirectDamageApplied), 1);
    EXPECT_EQ(tap->messages[0]->objectForArg(MessageArgActor), actor.get());
    ASSERT_EQ(map->getNumbersLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<engine::LabelAtlas*>(map->getNumbersLayer()->getChildren()[0].get())->getString(),
              "1");

    // The last point can be lost to hunger too, 1 - 1 = 0, and that damage is reported like the
    // one before.
    actor->setHealth(1.0f);
    endAction();
    EXPECT_EQ(actor->getHealth(), 0.0f);
    EXPECT_EQ(tap->count(MessageTypeIndirectDamageApplied), 2);
    // A starving belly stays where it is.
    EXPECT_NEAR(actor->getBelly(), -0.05f, 1e-6f);
}

TEST_F(BackgroundEffectsTest, TheHungerIconFollowsTheBelly) {
    auto* hunger = HungerModel::createHungerModel(0.1f);
    actor->getBuffModels()->addObject(hunger);
    attachController();
    const struct {
        float bellyBefore;
        bool icon;
    } ends[] = {{10.15f, false}, {10.05f, true}, {10.0f, true}, {10.2f, false}, {0.0f, true}};
    for (const auto& end : ends) {
        actor->setBelly(end.bellyBefore);
        endAction();
        EXPECT_EQ(actor->getBuffIcons()->count(), end.icon ? 1u : 0u) << end.bellyBefore;
        EXPECT_EQ(hunger->displayIconName(), end.icon ? "buffs_hunger.png" : "") << end.bellyBefore;
        // rfind with position 0 can only match at the very start, so this compares the beginning
        // of the text.
        EXPECT_EQ(hunger->displayDescription().rfind(end.icon ? "You are starving" : "As you progress", 0),
                  0u);
    }
}

TEST_F(BackgroundEffectsTest, RegenerationPostsHealthThenEnergyUnlessAPlayerIsHungry) {
    actor->setMaxHealth(40.0f);
    actor->setHealth(30.0f);
    actor->setBelly(5.0f);
    // The second number is the share of maximum health and the third the number of ended actions
    // between gains: 40 * 0.05 = 2 points at every second end.
    actor->getBuffModels()->addObject(RegenBuffModel::createRegenBuffModel(0.0f, 0.05f, 2));
    attachController();
    GainTap* gains = listenForGains();
    endAction();
    // The first of the two ends gives nothing, not even empty gains.
    EXPECT_TRUE(gains->gains.empty());
    endAction();
    // A hungry monster still regenerates; both gains come, the empty one too.
    EXPECT_EQ(gains->gains, (Gains{{"health", 2.0f}, {"energy", 0.0f}}));
    EXPECT_EQ(actor->getHealth(), 32.0f);

    engine::RefPtr<Player> player = Player::create();
    player->setMaxEnergy(20.0f);
    player->setEnergy(0.0f);
    // The first number is the share of maximum energy: 20 * 0.1 = 2 at every end.
    player->getBuffModels()->addObject(RegenBuffModel::createRegenBuffModel(0.1f, 0.0f, 1));
    engine::RefPtr<ActorController> playerController = ActorController::create(player.get());
    playerController->registerForMessages();
    gains->gains.clear();
    // A player below 10 gets no gains, and exactly 10 is enough. No hunger model is attached here,
    // so the belly stays at the value set.
    player->setBelly(9.5f);
    endAction(player.get());
    EXPECT_TRUE(gains->gains.empty());
    player->setBelly(10.0f);
    endAction(player.get());
    EXPECT_EQ(gains->gains, (Gains{{"health", 0.0f}, {"energy", 2.0f}}));
    EXPECT_EQ(player->getEnergy(), 2.0f);
}

TEST_F(BackgroundEffectsTest, AFamiliarDiesOnceWhenItsTurnsRunOut) {
    attachController();
    listen({MessageTypeActorDied});
    post(MessageTypeBuffApplied, LifeSpanController::createLifeSpanController(7));
    // Six of the seven ends pass without any effect; the seventh sets health to zero and reports
    // the death.
    for (int end = 1; end < 7; ++end) {
        endAction();
    }
    EXPECT_EQ(tap->count(MessageTypeActorDied), 0);
    EXPECT_EQ(actor->getHealth(), 20.0f);
    endAction();
    EXPECT_EQ(tap->count(MessageTypeActorDied), 1);
    EXPECT_EQ(actor->getHealth(), 0.0f);
    // The controller of the buff is gone after the death, while its model stays with the actor.
    EXPECT_EQ(actor->getBuffModels()->count(), 1u);
    EXPECT_EQ(controller->getBuffControllers()->count(), 0u);

    // Killed by a blow first: its death is reported once, by the blow.
    engine::RefPtr<EffectsTestActor> other = EffectsTestActor::create("Familiar");
    engine::RefPtr<ActorController> otherController = ActorController::create(other.get());
    otherController->registerForMessages();
    tap->messages.clear();
    post(MessageTypeBuffApplied, LifeSpanController::createLifeSpanController(7), other.get());
    // Health is zero before the death message goes out, as after a real blow. The one death
    // counted below is the message posted here; the life span adds none and its controller is
    // removed.
    other->setHealth(0.0f);
    VTLMessage* death = VTLMessage::create(MessageTypeActorDied);
    death->setObjectForArg(other.get(), MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(death);
    EXPECT_EQ(tap->count(MessageTypeActorDied), 1);
    EXPECT_EQ(otherController->getBuffControllers()->count(), 0u);
}

TEST_F(BackgroundEffectsTest, ACorpseDecaysOnceThePlayersAreFarAway) {
    VTLMap* map = VTLMap::createForLoading();
    map->setMapSize(30, 30);
    engine::RefPtr<Player> player = Player::create();
    player->setPlayerClass(PlayerClassWizard);
    player->setMapPoint(MapPointMake(2, 4));
    map->setPlayer(player.get());
    map->addChild(actor.get());
    // 11 columns from the player and in the same row: still too near to decay.
    actor->setMapPoint(MapPointMake(2 + 11, 4));
    attachController();
    listen({MessageTypeActorDecayed, MessageTypeBuffUnapplied});
    post(MessageTypeBuffApplied, MonsterDeathController::createMonsterDeathController());
    ASSERT_EQ(controller->getBuffControllers()->count(), 1u);

    postTurnEnded();
    EXPECT_TRUE(tap->messages.empty());
    // Neither axis is as far as before, but the offsets add up to 6 + 6 = 12, and that is enough
    // where a sum of 11 was not.
    actor->setMapPoint(MapPointMake(2 + 6, 4 - 6));
    postTurnEnded();
    ASSERT_EQ(tap->messages.size(), 2u);
    // The decay is announced first and the buff is removed after it.
    EXPECT_EQ(tap->messages[0]->getType(), MessageTypeActorDecayed);
    EXPECT_EQ(tap->messages[0]->objectForArg(MessageArgActor), actor.get());
    EXPECT_EQ(tap->messages[1]->getType(), MessageTypeBuffUnapplied);
    // With the buff gone, a further turn must not report the same corpse again.
    postTurnEnded();
    EXPECT_EQ(tap->messages.size(), 2u);
    EXPECT_EQ(controller->getBuffControllers()->count(), 0u);

    // A corpse already taken off the level waits.
    engine::RefPtr<EffectsTestActor> loose = EffectsTestActor::create("Loose");
    // At 38 + 36 = 74 steps the distance would be more than enough, so it is the missing place on
    // the map that holds the decay back. The buff stays attached.
    loose->setMapPoint(MapPointMake(40, 40));
    engine::RefPtr<ActorController> looseController = ActorController::create(loose.get());
    looseController->registerForMessages();
    post(MessageTypeBuffApplied, MonsterDeathController::createMonsterDeathController(), loose.get());
    postTurnEnded();
    EXPECT_EQ(tap->messages.size(), 2u);
    EXPECT_EQ(looseController->getBuffControllers()->count(), 1u);
}

}  // namespace
