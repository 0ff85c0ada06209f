/*
 * Checks the buffs that buffForName builds from a name and a list of text arguments, and what they
 * do to an actor over time. Most tests post the result to an attached ActorController, end actions
 * one by one and compare health, energy or immobilization after each. The leech tests need a hit
 * as well, either posted as a damage message or passed straight to the model. The last test covers
 * argument parsing and the saved form.
 */
#include "EffectsTestSupport.h"
#include "engine/base/Log.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "svn/actions/AttackInfo.h"
#include "svn/effects/BuffForName.h"
#include "svn/effects/PeriodicHealthChangeController.h"
#include "svn/effects/SlowBuffController.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/effects/StatLeechController.h"

namespace {

class BuffForNameTest : public EffectsTest {
protected:
    // The tap is created for each test but not registered, so it records nothing until a test
    // calls registerForMessages on it.
    void SetUp() override {
        EffectsTest::SetUp();
        tap = MessageTap::create({MessageTypeLogRequested, MessageTypeIndirectDamageApplied});
    }
    // Announces a hit without taking any health: the leech test still finds the defender at 30
    // after 10 damage. The attack carries no weapon.
    void dealDamage(Actor* attacker, Actor* defender, float damage) {
        VTLMessage* message = VTLMessage::create(MessageTypeDamageDealt);
        message->setObjectForArg(attacker, MessageArgActor);
        message->setObjectForArg(defender, MessageArgDefender);
        message->setObjectForArg(
            AttackInfo::create(MapPoint{0, 0}, static_cast<_atkRng>(0), damage, 100, false, false,
                               static_cast<_dmgType>(0), DirectionNone, "", MapPoint{-1, -1}, "", nullptr),
            MessageArgAttackInfo);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }

    static SuperItem* namedItem(const char* name) {
        engine::Dictionary* definition = engine::Dictionary::create();
        definition->setObject(engine::String::create(name), "Name");
        return SuperItem::create(definition, false);
    }
    static AttackInfo* attackWith(SuperItem* weapon) {
        return AttackInfo::create(MapPoint{0, 0}, static_cast<_atkRng>(0), 10, 100, false, false,
                                  static_cast<_dmgType>(0), DirectionNone, "", MapPoint{-1, -1}, "", weapon);
    }

    engine::RefPtr<MessageTap> tap;
};

// With 3 damage, a period of 2 and a duration of 6, the hits fall on action ends 2, 4 and 6,
// taking health from 20 to 17, 14 and 11. The seventh end shows that nothing follows.
TEST_F(BuffForNameTest, PoisonHurtsEverySecondActionEndThenEnds) {
    attachController();
    tap->registerForMessages();
    BuffController* poison = buffForName("Poison", {"3"}, 6, StackTypeStack);
    ASSERT_NE(nullptr, poison);
    EXPECT_EQ("Poison hurts 3 every 2 turns for 6 more turns",
              poison->getBuffModels()->objectAtIndexAs<BuffModel>(0)->displayDescription());
    post(MessageTypeBuffApplied, poison);
    std::vector<float> health;
    for (int turn = 1; turn <= 7; ++turn) {
        endAction();
        health.push_back(actor->getHealth());
    }
    EXPECT_EQ((std::vector<float>{20, 17, 17, 14, 14, 11, 11}), health);
    EXPECT_EQ(3, tap->count(MessageTypeIndirectDamageApplied));
    ASSERT_EQ(3, tap->count(MessageTypeLogRequested));
    EXPECT_EQ(
        "Rat posioned. 3 damage.",
        std::string(
            static_cast<engine::String*>(tap->messages[0]->objectForArg(MessageArgText))->getCString()));
    EXPECT_EQ(0u, controller->getBuffControllers()->count());
}

// Health 2 is less than the 3 damage. Poison stops at 1, while Burn takes the actor to zero or
// below.
TEST_F(BuffForNameTest, PoisonNeverKillsBurnCan) {
    for (const char* name : {"Poison", "Burn"}) {
        SCOPED_TRACE(name);
        actor = EffectsTestActor::create();
        actor->setHealth(2);
        attachController();
        post(MessageTypeBuffApplied, buffForName(name, {"3"}, 2, StackTypeStack));
        endAction();
        endAction();
        if (std::string(name) == "Poison") {
            EXPECT_FLOAT_EQ(1, actor->getHealth());
        } else {
            EXPECT_LE(actor->getHealth(), 0);
        }
        // The next pass uses a new actor, so the controllers of this one must stop listening.
        VTLMessageRouter::sharedMessageController()->clear();
    }
}

// The buff is accepted but shows no icon, and it is gone after one action end although 6 turns
// were asked for; health stays at 20.
TEST_F(BuffForNameTest, PoisonOnTheUndeadLapsesUnseen) {
    actor->setUndeadF(1);
    attachController();
    post(MessageTypeBuffApplied, buffForName("Poison", {"3"}, 6, StackTypeStack));
    BuffController* poison = controller->buffControllerNamed("PeriodicHealthChange");
    ASSERT_NE(nullptr, poison);
    EXPECT_EQ(nullptr, poison->getBuffIcon());
    endAction();
    EXPECT_FLOAT_EQ(20, actor->getHealth());
    EXPECT_EQ(0u, controller->getBuffControllers()->count());
}

// Replace is asked for, yet both burns are kept as stack models. Under the replace rule the
// second, of equal length, would have been dropped.
TEST_F(BuffForNameTest, BurnAlwaysStacks) {
    attachController();
    post(MessageTypeBuffApplied, buffForName("Burn", {"1"}, 4, StackTypeReplace));
    post(MessageTypeBuffApplied, buffForName("Burn", {"1"}, 4, StackTypeReplace));
    EXPECT_EQ(2u, controller->buffControllerNamed("PeriodicHealthChange")->getStackModels()->count());
}

TEST_F(BuffForNameTest, SlowPeriodsAndTheHiddenHold) {
    // The period is the whole part of 1 divided by the fraction: 0.5 gives 2, 0.25 gives 4, and
    // 0.3 gives 3 from 3.33. A fraction of 0 or above 1 gives the period that does not come round.
    const std::pair<const char*, int> periods[] = {{"0.5", 2},
                                                   {"0.3", 3},
                                                   {"0.25", 4},
                                                   {"1.5", SlowBuffModel::kNeverPeriod},
                                                   {"0", SlowBuffModel::kNeverPeriod}};
    for (const auto& [fraction, period] : periods) {
        BuffController* slow = buffForName("Slow", {fraction}, -1, StackTypeStack);
        EXPECT_EQ(period, slow->getBuffModels()->objectAtIndexAs<BuffModel>(0)->getPeriod()) << fraction;
    }
    attachController();
    post(MessageTypeBuffApplied, buffForName("Slow", {"0.5"}, -1, StackTypeStack));
    std::vector<float> held;
    // With period 2 the actor is held after every second action end and free again after the next
    // one. Stopping at an even count leaves the hold in place, so the lookup below can find its
    // separate, iconless controller.
    for (int turn = 0; turn < 4; ++turn) {
        endAction();
        held.push_back(actor->getImmobilized());
    }
    EXPECT_EQ((std::vector<float>{0, 1, 0, 1}), held);
    BuffController* hold = controller->buffControllerNamed("stat-immobilized");
    ASSERT_NE(nullptr, hold);
    EXPECT_EQ(nullptr, hold->getBuffIcon());
}

TEST_F(BuffForNameTest, StatLeechTakesItsShare) {
    engine::RefPtr<EffectsTestActor> defender = EffectsTestActor::create("Bat", 30);
    engine::RefPtr<ActorController> defenderController = ActorController::create(defender.get());
    defenderController->registerForMessages();
    defender->setMaxEnergy(50);
    defender->setEnergy(5);
    actor->setHealth(19);
    actor->setMaxEnergy(100);
    actor->setEnergy(0);
    attachController();
    // Duration 0 does not make a leech instant as it does a stat buff; both still act on the hit
    // posted below.
    post(MessageTypeBuffApplied, buffForName("Stat Leech", {"health", "20"}, 0, StackTypeStack));
    post(MessageTypeBuffApplied, buffForName("Stat Leech", {"energy", "20"}, 0, StackTypeStack));
    dealDamage(actor.get(), defender.get(), 10);
    EXPECT_FLOAT_EQ(20, actor->getHealth());
    // The gain of 10 is 20 percent of the defender's maximum energy of 50, not of the 5 it had
    // left. Its own energy stops at 0.
    EXPECT_FLOAT_EQ(10, actor->getEnergy());
    EXPECT_FLOAT_EQ(0, defender->getEnergy());
    EXPECT_FLOAT_EQ(30, defender->getHealth());
    // Hits by others take nothing.
    dealDamage(defender.get(), actor.get(), 10);
    EXPECT_FLOAT_EQ(10, actor->getEnergy());
}

// Calls the models directly, without applying them through messages. Each accepted hit adds 10,
// which is 20 percent of 50: the bound model ignores the Axe, the unbound one takes it, and the
// bound one then takes the wielded Sword, for 20 in total.
TEST_F(BuffForNameTest, WeaponBoundLeechIgnoresOtherWeapons) {
    engine::RefPtr<EffectsTestActor> defender = EffectsTestActor::create("Bat", 30);
    defender->setMaxEnergy(50);
    actor->setMaxEnergy(100);
    actor->setEnergy(0);
    actor->wielded = namedItem("Sword");
    SuperItem* other = namedItem("Axe");
    StatLeechModel* bound = StatLeechModel::createStatLeechModel("energy", 20, true);
    StatLeechModel* unbound = StatLeechModel::createStatLeechModel("energy", 20, false);
    attachController();
    bound->attackSucceeded(attackWith(other), actor.get(), defender.get());
    EXPECT_FLOAT_EQ(0, actor->getEnergy());
    unbound->attackSucceeded(attackWith(other), actor.get(), defender.get());
    EXPECT_FLOAT_EQ(10, actor->getEnergy());
    bound->attackSucceeded(attackWith(actor->wielded.get()), actor.get(), defender.get());
    EXPECT_FLOAT_EQ(20, actor->getEnergy());
}

// An unknown name gives null, while a missing amount gives a working buff of amount 0. The
// optional third leech argument binds it to the weapon; NO and 0 leave it unbound.
TEST_F(BuffForNameTest, ArgumentsAndUnknownNames) {
    EXPECT_EQ(nullptr, buffForName("Heal", {"3"}, 2, StackTypeStack));
    BuffController* bare = buffForName("Poison", {}, 3, StackTypeStack);
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ(0, bare->getBuffModels()->objectAtIndexAs<PeriodicHealthChangeModel>(0)->getStatAmount());
    auto* leech = buffForName("Stat Leech", {"health", "20", "1"}, 0, StackTypeStack);
    EXPECT_TRUE(leech->getBuffModels()->objectAtIndexAs<StatLeechModel>(0)->getAppliesToWeapon());
    for (const char* off : {"NO", "0"}) {
        auto* unbound = buffForName("Stat Leech", {"health", "20", off}, 0, StackTypeStack);
        EXPECT_FALSE(unbound->getBuffModels()->objectAtIndexAs<StatLeechModel>(0)->getAppliesToWeapon());
    }
    for (const char* sleep : {"Sleep", "sleep"}) {
        auto* model =
            buffForName(sleep, {}, 3, StackTypeStack)->getBuffModels()->objectAtIndexAs<StatBuffModel>(0);
        // The name is matched in either case, but the stat name keeps the caller's spelling.
        EXPECT_EQ(sleep, model->getStatName());
        EXPECT_EQ("buffs_sleep.png", model->getIconName());
    }
    std::string text;
    StatLeechModel* saved = StatLeechModel::createStatLeechModel("energy", 20, true);
    engine::RefPtr<StatLeechModel> restored = roundTrip<StatLeechModel>(saved, &text);
    ASSERT_TRUE(restored);
    // Fixes the order of the keys in the saved text: percent, stat name, then the weapon flag.
    EXPECT_LT(text.find("#leechPercent:"), text.find("#statName:"));
    EXPECT_LT(text.find("#statName:"), text.find("#appliesToWeapon:"));
    EXPECT_TRUE(restored->getAppliesToWeapon());
    EXPECT_EQ("energy", restored->getStatName());
}

}  // namespace
