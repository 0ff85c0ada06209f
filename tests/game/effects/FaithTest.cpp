/*
 * Tests the faith buff on a hurt crusader: when the hand is rolled, what its heal and its smite
 * do, and when the turns are handed back. The fixture puts a FaithModel on the crusader, places
 * him on a stage and listens for hold, release, log and attack messages. A test sets his health,
 * scripts the random draws, ends his action and then advances time frame by frame. The draws must
 * be scripted directly before the action end, because they share one generator with everything
 * else that draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EffectsStage.h"
#include "svn/effects/FaithController.h"
#include "svn/world/TileMask.h"

namespace {

using turn_test::advance;
using turn_test::d100;
using turn_test::Draw;
using turn_test::TestActor;

// The step handed to advance. The 0.05 s tolerance of the timing checks is a little wider than one
// step of about 0.033 s.
constexpr float kFrame = 1.0f / 30.0f;

class FaithTest : public EffectsStageTest {
protected:
    // The model joins the crusader's list before he is placed, so it is already there when the
    // stage takes him in. His maximum of 30 makes 15 the half-health mark in the tests below.
    void SetUp() override {
        EffectsStageTest::SetUp();
        crusader = TestActor::create("Crusader", 30.0f);
        crusader->setOriginalTeam(TeamPlayers);
        faith = FaithModel::createFaithModel();
        crusader->getBuffModels()->addObject(faith.get());
        stage.place(crusader.get(), MapPoint(5, 5));
        listen({MessageTypeHoldTurns, MessageTypeReleaseTurns, MessageTypeLogRequested,
                MessageTypeAttackConnected});
        VTLMessageRouter::sharedMessageController()->prioritizeController(tap.get(),
                                                                          MessageTypeAttackConnected);
    }
    void TearDown() override {
        crusader = nullptr;
        faith = nullptr;
        EffectsStageTest::TearDown();
    }
    // Without a controller the foe merely stands on the map, which suits tests that need just an
    // attacker's position or a foe that can be freed.
    TestActor* foe(const char* name, MapPoint cell, bool withController = true) {
        TestActor* actor = TestActor::create(name);
        actor->setOriginalTeam(TeamMonsters);
        return stage.place(actor, cell, withController);
    }
    // The hand's draws: its chance, the start of the scan, then heal or smite.
    static void scriptHand(bool healChance) {
        // A Draw names its range and then the accepted results, so the scan's start may be any
        // offset and a test must not depend on which tile is looked at first. Taking the count
        // from the mask keeps the range equal to the one being drawn from. The last roll decides:
        // passed means heal, failed means smite.
        const int offsets = TileMask::createRangedTileMask()->getNumContainedOffsets();
        turn_test::seedForDraws({d100(94, true), Draw{0, offsets - 1, 0, offsets - 1}, d100(50, healChance)});
    }
    // Whether the crusader's action end drew anything at all.
    bool endActionDraws() {
        // Seeding twice with the same value makes the generator repeat itself. If the action end
        // draws nothing, the next number equals the first; a single draw in between shifts the
        // sequence and the numbers differ.
        srand48(11);
        const long first = lrand48();
        srand48(11);
        endAction(crusader.get());
        return lrand48() != first;
    }
    // A null turn action is what marks the hand's smite among the attack messages.
    int attacksWithoutAction() const {
        int found = 0;
        for (const auto& entry : tap->entries) {
            found += entry.message->getType() == MessageTypeAttackConnected &&
                             entry.message->objectForArg(MessageArgTurnAction) == nullptr
                         ? 1
                         : 0;
        }
        return found;
    }

    engine::RefPtr<TestActor> crusader;
    engine::RefPtr<FaithModel> faith;
};

// The counter goes from 2 to 1 to 0 over two action ends at 16 of 30 health, which is above half.
// At 5 health there is still no roll, since the counter is spent.
TEST_F(FaithTest, TheHandIsRolledOnlyInCombatAndAtHalfHealthOrBelow) {
    crusader->setHealth(16.0f);
    EXPECT_FALSE(endActionDraws());
    EXPECT_EQ(faith->getCombatCounter(), 1);
    EXPECT_FALSE(endActionDraws());
    EXPECT_EQ(faith->getCombatCounter(), 0);
    // Two action ends without an attack ended the chance, however hurt he is now.
    crusader->setHealth(5.0f);
    EXPECT_FALSE(endActionDraws());

    // An attack at him, hit or miss, gives two more.
    TestActor* rat = foe("Rat", MapPoint(9, 9), false);
    // The blow does no damage, yet the counter goes back to 2.
    VTLMessage* attack =
        createAttackConnectedMessage(crusader.get(), blow(0.0f, nullptr, rat->getMapPoint()), nullptr);
    VTLMessageRouter::sharedMessageController()->addMessage(attack);
    EXPECT_EQ(faith->getCombatCounter(), 2);
    // Exactly half of 30, so this pins the limit as inclusive.
    crusader->setHealth(15.0f);
    EXPECT_TRUE(endActionDraws());
    EXPECT_EQ(faith->getCombatCounter(), 1);
}

// 19.5 health is missing, but the heal is cut to the whole number 19: 10.5 becomes 29.5 and not
// 30, and the log names the same 19.
TEST_F(FaithTest, TheHandHealsTheWholeMissingHealthAndHoldsTheTurnUntilItIsGone) {
    crusader->setHealth(10.5f);
    scriptHand(true);
    endAction(crusader.get());
    ASSERT_EQ(tap->count(MessageTypeHoldTurns), 1);
    // The hold is posted within the action end itself, before a frame has passed.
    EXPECT_EQ(tap->timeOf(MessageTypeHoldTurns), 0.0);
    EXPECT_TRUE(faith->getGodHand()->isVisible());
    EXPECT_EQ(faith->getGodHand()->getParent(), stage.map());

    // Checks on both sides of the moment: nothing at 1.0 s, healed at 1.1 s.
    advance(1.0, kFrame);
    EXPECT_EQ(stage.timesPlayed("skill-godheal.wav"), 0);
    advance(0.1, kFrame);
    EXPECT_EQ(stage.timesPlayed("skill-godheal.wav"), 1);
    EXPECT_FLOAT_EQ(crusader->getHealth(), 29.5f);
    EXPECT_EQ(tap->texts(), std::vector<std::string>{"The Lord did bless upon the Crusader 19 health"});
    // This brings the clock to 2.45 s and the next step to 2.55 s, on either side of the release
    // at about 2.5 s.
    advance(1.35, kFrame);
    EXPECT_EQ(tap->count(MessageTypeReleaseTurns), 0);
    advance(0.1, kFrame);
    ASSERT_EQ(tap->count(MessageTypeReleaseTurns), 1);
    EXPECT_NEAR(tap->timeOf(MessageTypeReleaseTurns), 2.5, 0.05);
}

TEST_F(FaithTest, TheHandSmitesAFoeFromNowhere) {
    crusader->setHealth(10.0f);
    TestActor* rat = foe("Rat", MapPoint(6, 5));
    // The last attacker and the dimmed sprite are set up so that the smite's clearing of the one
    // and its reset of the other to 255 can be seen.
    rat->setLastAttacker(crusader.get());
    rat->getSprite()->setOpacity(100);
    scriptHand(false);
    endAction(crusader.get());
    EXPECT_EQ(stage.timesPlayed("BoulderCrash.wav"), 1);
    EXPECT_EQ(attacksWithoutAction(), 0);

    // The strike lands between 0.2 s and 0.3 s; until then just the opening crash has been heard.
    advance(0.2, kFrame);
    EXPECT_EQ(stage.timesPlayed("skill-godattack.wav"), 0);
    advance(0.1, kFrame);
    EXPECT_EQ(rat->getSprite()->getOpacity(), 255);
    EXPECT_EQ(stage.timesPlayed("skill-godattack.wav"), 1);
    ASSERT_EQ(attacksWithoutAction(), 1);
    // The loop replaces this starting value with the last attack recorded. The count asserted
    // above guarantees that there is one.
    VTLMessage* smite = tap->entries.back().message.get();
    for (const auto& entry : tap->entries) {
        if (entry.message->getType() == MessageTypeAttackConnected) {
            smite = entry.message.get();
        }
    }
    EXPECT_EQ(smite->objectForArg(MessageArgActor), rat);
    auto* info = dynamic_cast<AttackInfo*>(smite->objectForArg(MessageArgAttackInfo));
    ASSERT_NE(info, nullptr);
    // The point (-1, -1) lies off the map: the blow has no source cell, and further down no
    // knockback landing either.
    EXPECT_EQ(info->source, MapPoint(-1, -1));
    EXPECT_EQ(info->range, AttackRangeRanged);
    EXPECT_EQ(info->accuracy, 100);
    EXPECT_TRUE(info->critical);
    EXPECT_FALSE(info->backstab);
    EXPECT_EQ(info->damageType, DmgTypeGodly);
    EXPECT_EQ(info->direction, DirectionUp);
    EXPECT_EQ(info->knockbackLanding, MapPoint(-1, -1));
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // text begins with the phrase.
    EXPECT_EQ(info->description.rfind("And the Lord did smote the Rat", 0), 0u);
    EXPECT_EQ(info->weapon.get(), nullptr);
    EXPECT_EQ(rat->getLastAttacker(), nullptr);

    // The clock reaches 1.1 s here and 1.2 s after the next step, around the release at about 1.15
    // s.
    advance(0.8, kFrame);
    EXPECT_EQ(tap->count(MessageTypeReleaseTurns), 0);
    advance(0.1, kFrame);
    EXPECT_NEAR(tap->timeOf(MessageTypeReleaseTurns), 1.15, 0.05);
}

// The scripted roll asks for a smite, but a boss, a corpse and a team-mate are the only others
// near. With nobody to strike the hand heals instead, taking 10 up to the full 30.
TEST_F(FaithTest, BossesAlliesAndTheDeadAreNeverSmitten) {
    crusader->setHealth(10.0f);
    foe("Boss", MapPoint(6, 5))->setIsBoss(true);
    foe("Corpse", MapPoint(5, 6))->setHealth(0.0f);
    TestActor* ally = TestActor::create("Wizard");
    ally->setOriginalTeam(TeamPlayers);
    stage.place(ally, MapPoint(4, 5));
    scriptHand(false);
    endAction(crusader.get());
    advance(1.1, kFrame);
    EXPECT_EQ(stage.timesPlayed("skill-godattack.wav"), 0);
    EXPECT_EQ(stage.timesPlayed("skill-godheal.wav"), 1);
    EXPECT_FLOAT_EQ(crusader->getHealth(), 30.0f);
}

TEST_F(FaithTest, FastPlayHidesTheLightsAndShortensTheHand) {
    getGameSettings()->noAnimationToggled = true;
    crusader->setHealth(10.0f);
    scriptHand(true);
    endAction(crusader.get());
    // Fifteen frames make half a second, enough for the shortened hand at about 0.45 s where the
    // normal heal takes 2.5 s. The lights are checked after each frame, so even a brief flash
    // would fail.
    for (int frame = 0; frame < 15; ++frame) {
        advance(kFrame, kFrame);
        EXPECT_FALSE(faith->getSpotlight()->isVisible());
        EXPECT_FALSE(faith->getHealParticles()->isVisible());
    }
    EXPECT_EQ(tap->count(MessageTypeReleaseTurns), 1);
    EXPECT_NEAR(tap->timeOf(MessageTypeReleaseTurns), 0.45, 0.05);
}

TEST_F(FaithTest, AFoeGoneBeforeTouchDownIsNotStruckAndTheTurnComesBack) {
    crusader->setHealth(10.0f);
    // A weak reference and no controller, so the test itself does not keep the rat alive.
    engine::WeakRef<TestActor> rat = foe("Rat", MapPoint(6, 5), false);
    scriptHand(false);
    endAction(crusader.get());
    // The hand has already chosen the rat when it leaves the map. The drain then has to free it,
    // and the assertion proves it is really gone before time moves on.
    stage.map()->removeActorFromMap(rat.get());
    rat->removeFromParent();
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_EQ(rat.get(), nullptr);
    advance(1.2, kFrame);
    EXPECT_EQ(stage.timesPlayed("skill-godattack.wav"), 0);
    EXPECT_EQ(attacksWithoutAction(), 0);
    EXPECT_EQ(tap->count(MessageTypeReleaseTurns), 1);
}

TEST_F(FaithTest, TheCounterIsSavedAndTheControllerRestoredByName) {
    // One action end moves the counter from 2 to 1, so the restored value cannot be mistaken for a
    // new model's.
    endAction(crusader.get());
    ArchiveWriter writer;
    const std::string text = writer.buildArchiveText(faith.get());
    engine::RefPtr<FaithModel> restored =
        dynamic_cast<FaithModel*>(restoreObjectFromArchiveText(text, ArchivePolicy(15, {})));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getCombatCounter(), 1);
    EXPECT_EQ(restored->displayIconName(), "buffs-faith-large.png");
    // Looks at the placed crusader and not at the restored copy: his controller must have a
    // FaithController under this name.
    EXPECT_NE(
        dynamic_cast<FaithController*>(stage.controllerOf(crusader.get())->buffControllerNamed("Faith")),
        nullptr);
}

}  // namespace
