/*
 * These tests check what a player sees when an effect reaches an actor: event icons, health
 * numbers and the idle animation. A buff is posted as a message, the actor's controller applies
 * it, and whatever it displays becomes a child of the shared map's numbers layer, which shown()
 * turns into strings. That layer keeps its children between posts, so showAfter() empties it
 * first. The animation tests count the running actions of a small sprite built from fixture
 * frames.
 */
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/effects/BuffForName.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

// Effects on a rat standing on a shared level, read back from what the level's numbers layer shows.
class EffectDisplayTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The shared map is made before the controller is attached, so there is a numbers layer by
        // the time effects arrive.
        map = VTLMap::createForLoading();
        attachController();
    }
    void TearDown() override {
        // The test's own reference goes first, so that it does not keep the map alive past the
        // destruction of the shared one.
        map = nullptr;
        VTLMap::destroySharedMap();
        EffectsTest::TearDown();
    }

    // Event icons by their picture, numbers as "font:amount", in the order they were shown.
    std::vector<std::string> shown() const {
        std::vector<std::string> seen;
        for (const auto& child : map->getNumbersLayer()->getChildren()) {
            if (auto* icon = dynamic_cast<engine::Sprite*>(child.get())) {
                seen.push_back(icon->getDisplayName());
            } else if (auto* number = dynamic_cast<engine::LabelAtlas*>(child.get())) {
                const engine::Texture* font = number->getTexture();
                // A number without a texture is listed with "?" as its font, so it fails the
                // comparison instead of crashing the test.
                seen.push_back((font != nullptr ? font->getName() : "?") + ":" + number->getString());
            }
        }
        return seen;
    }
    std::vector<std::string> showAfter(BuffController* buff) {
        map->getNumbersLayer()->removeAllChildrenWithCleanup(true);
        post(MessageTypeBuffApplied, buff);
        return shown();
    }
    // Posts just the news of a hit, with no damage behind it, which is enough to wake a sleeper.
    void damageDealtToActor() {
        VTLMessage* message = VTLMessage::create(MessageTypeDamageDealt);
        message->setObjectForArg(actor.get(), MessageArgDefender);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }
    void giveSprite() {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/actors");
        engine::Texture* sheet = engine::Texture::createWithSize("ratfixture.png", engine::Size(128, 48));
        // Cuts the 128 by 48 sheet into four frames 32 wide; frame 3, for example, starts at x =
        // 64.
        for (int frame = 1; frame <= 4; ++frame) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(sheet, engine::Rect(32.0f * (frame - 1), 0, 32, 48)),
                "ratfixture_0" + std::to_string(frame) + ".png");
        }
        actor->setSprite("ratfixture", "ratfixture", "ratfixture");
        // Starts an animation, so the sprite has running actions that a stun can stop.
        actor->idle();
    }
    unsigned spriteActions() const { return actor->getSprite()->numberOfRunningActions(); }

    engine::RefPtr<VTLMap> map;
};

using Shown = std::vector<std::string>;

struct EventCase {
    const char* stat;
    float amount;
    _stackType stackType;
    // The actor's team before the buff is applied.
    float team;
    const char* icon;
    Shown events;
};

TEST_F(EffectDisplayTest, StatBuffEventsFollowTheModelsOwnStat) {
    // For armor the stack type decides: at -2, Replace and Extend share an event but not an icon,
    // while Stack has an event of its own. For team the starting value matters: 0 + 4 = 4 shows
    // events_03, but -2 + 4 = 2 shows events_02. An amount of 0 keeps its icon and shows no event.
    const EventCase cases[] = {
        {"armor", -2, StackTypeReplace, 0, "buffs_soften.png", {"events_05.png"}},
        {"armor", -2, StackTypeExtend, 0, "buffs_acid.png", {"events_05.png"}},
        {"armor", -2, StackTypeStack, 0, "buffs_acid.png", {"events_06.png"}},
        {"armor", 0, StackTypeStack, 0, "buffs_acid.png", {}},
        {"team", 4, StackTypeStack, 0, "buffs_pacify.png", {"events_03.png"}},
        {"team", 4, StackTypeStack, -2, "buffs_pacify.png", {"events_02.png"}},
        {"critBonus", 2, StackTypeStack, 0, "", {}},
        {"sleep", 1, StackTypeStack, 0, "buffs_sleep.png", {"events_15.png"}},
        {"stunned", 1, StackTypeStack, 0, "buffs_stun.png", {"events_04.png"}},
        {"Immobilized", 1, StackTypeStack, 0, "buffs_immobilize.png", {"events_13.png"}},
        {"maxHealth", -5, StackTypeStack, 0, "", {"events_16.png"}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stat << " " << c.amount << " on team " << c.team);
        actor->setTeam(c.team);
        StatBuffController* buff =
            StatBuffController::createNewStatBuffController(c.stat, c.amount, 3, c.stackType, true);
        EXPECT_EQ(c.icon, buff->getBuffModels()->objectAtIndexAs<BuffModel>(0)->getIconName());
        EXPECT_EQ(c.events, showAfter(buff));
        BuffController* onActor = controller->buffControllerNamed(std::string("stat-") + c.stat);
        ASSERT_NE(nullptr, onActor);
        // Taken off again so that the next case, often with the same stat, does not meet this buff
        // on the actor.
        onActor->removeSelf();
    }
    StatBuffController* hidden =
        StatBuffController::createNewStatBuffController("stunned", 1, 3, StackTypeStack, false);
    // A plain stun shows events_04, as in the table above, so the empty result comes from this
    // flag.
    hidden->getBuffModels()->objectAtIndexAs<StatBuffModel>(0)->setHideEventsAndIcons(true);
    EXPECT_EQ(Shown{}, showAfter(hidden));
}

TEST_F(EffectDisplayTest, SleepRaisesStunnedAndWakingDoesNotIdle) {
    giveSprite();
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("sleep", 1, 5, StackTypeStack, true));
    // Sleep holds the actor through the stunned value; it does not need a separate stun buff.
    EXPECT_FLOAT_EQ(1, actor->getStunned());
    EXPECT_EQ(Shown{"events_15.png"}, shown());
    // With the count at zero, an idle started by waking would show up as a running action.
    actor->getSprite()->stopAllActions();
    damageDealtToActor();
    EXPECT_FLOAT_EQ(0, actor->getStunned());
    EXPECT_EQ(nullptr, controller->buffControllerNamed("stat-sleep"));
    EXPECT_EQ(0u, spriteActions());
}

TEST_F(EffectDisplayTest, OnlyTheLastStunToEndIdles) {
    giveSprite();
    // Makes sure there is an animation to stop, or the zero after the stuns would prove nothing.
    ASSERT_GT(spriteActions(), 0u);
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("stunned", 1, 1, StackTypeStack, false));
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("stunned", 1, 2, StackTypeStack, false));
    EXPECT_EQ(0u, spriteActions());
    // Ends the stun of duration 1. The other still holds stunned at 1, so the actor must not start
    // to idle yet; that comes with the next action end, when the value reaches 0.
    endAction();
    EXPECT_FLOAT_EQ(1, actor->getStunned());
    EXPECT_EQ(0u, spriteActions());
    endAction();
    EXPECT_FLOAT_EQ(0, actor->getStunned());
    EXPECT_GT(spriteActions(), 0u);
    EXPECT_EQ("idle-down", actor->getCurrentAnimationName());
}

TEST_F(EffectDisplayTest, HealthNumbersShowTheRealChangeForNonPlayersOnly) {
    actor->setHealth(15);
    // From 15 the heal of 10 stops at the maximum of 20, so the number shown is 5. The loss that
    // follows is shown as 3 in red, and the stat name works with a capital too.
    EXPECT_EQ(Shown{"pixelfont-green.png:5"}, showAfter(StatBuffController::createNewStatBuffController(
                                                  "health", 10, 0, StackTypeStack, false)));
    EXPECT_EQ(Shown{"pixelfont-red.png:3"}, showAfter(StatBuffController::createNewStatBuffController(
                                                "Health", -3, 0, StackTypeStack, false)));
    actor->setHealth(20);
    EXPECT_EQ(Shown{}, showAfter(StatBuffController::createNewStatBuffController("health", 5, 0,
                                                                                 StackTypeStack, false)))
        << "nothing shown at full health";
    Player* player = Player::create();
    player->setMaxHealth(20);
    player->setHealth(15);
    map->setPlayer(player);
    // The player needs a controller of its own, since the fixture's belongs to the rat.
    engine::RefPtr<ActorController> playerController = ActorController::create(player);
    playerController->registerForMessages();
    map->getNumbersLayer()->removeAllChildrenWithCleanup(true);
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("health", 10, 0, StackTypeStack, false), player);
    EXPECT_EQ(Shown{}, shown());
    // The heal did take place, up to the maximum of 20; it is just the number that is left out for
    // a player.
    EXPECT_FLOAT_EQ(20, player->getHealth());
}

TEST_F(EffectDisplayTest, PoisonShowsItsEventExceptOnTheUndead) {
    EXPECT_EQ(Shown{"events_01.png"}, showAfter(buffForName("Poison", {"3"}, 6, StackTypeStack)));
    EXPECT_EQ(Shown{"events_14.png"}, showAfter(buffForName("Burn", {"3"}, 6, StackTypeStack)));
    // The controller is looked up as PeriodicHealthChange, not by the name given to buffForName.
    controller->buffControllerNamed("PeriodicHealthChange")->removeSelf();

    actor->setUndeadF(1);
    EXPECT_EQ(Shown{}, showAfter(buffForName("Poison", {"3"}, 6, StackTypeStack)));
    BuffController* poison = controller->buffControllerNamed("PeriodicHealthChange");
    // On an undead actor the poison is still attached, but without an icon or event.
    ASSERT_NE(nullptr, poison);
    EXPECT_EQ(nullptr, poison->getBuffIcon());
    // One action end removes the poison despite its duration of 6, with health still at 20 and no
    // number shown.
    endAction();
    EXPECT_FLOAT_EQ(20, actor->getHealth());
    EXPECT_EQ(Shown{}, shown());
    EXPECT_EQ(nullptr, controller->buffControllerNamed("PeriodicHealthChange"));
}

TEST_F(EffectDisplayTest, PoisonTicksShowTheirDamage) {
    post(MessageTypeBuffApplied, buffForName("Poison", {"3"}, 2, StackTypeStack));
    // Removes the icon shown when the poison was applied, so that just the ticks remain.
    map->getNumbersLayer()->removeAllChildrenWithCleanup(true);
    endAction();
    endAction();
    // Two ended actions yield a single number, 3, and not one for each action.
    EXPECT_EQ(Shown{"pixelfont-red.png:3"}, shown());
}

}  // namespace
