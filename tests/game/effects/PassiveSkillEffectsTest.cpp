/*
 * Drives the passive skills a player buys with messages for kills, damage, bleeding, weapon hits
 * and turns. A skill is a buff model that has to be in the actor's list before the actor is
 * placed, because placing builds the controllers that listen; buying it then sets its level, and
 * at level 0 it gives the player nothing. Tests post messages, end actions or turns, and read back
 * the actor, the log and the sprites. The last ones check that models return by name or from an
 * archive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EffectsStage.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/SkillLookups.h"
#include "svn/effects/AdrenalineController.h"
#include "svn/effects/AuraSiphonController.h"
#include "svn/effects/BloodBaskController.h"
#include "svn/effects/EquipmentSwapController.h"
#include "svn/effects/PassiveSkillEffects.h"
#include "svn/effects/QuickStepController.h"
#include "svn/effects/WeaponFocusController.h"
#include "svn/loop/BuffNameRegistry.h"
#include "svn/loop/TurnActionModelMakers.h"

namespace {

using turn_test::post;
using turn_test::TestActor;

engine::Array* arrayOf(engine::Ref* object) {
    engine::Array* array = engine::Array::create();
    array->addObject(object);
    return array;
}

class PassiveSkillEffectsTest : public EffectsStageTest {
protected:
    // The model given the way a player carries it: in the buff list before the level's controllers
    // are built, then bought at the level.
    template <typename Model>
    Model* carry(Actor* actor, Model* model, int level, MapPoint cell = MapPoint(5, 5)) {
        actor->getBuffModels()->addObject(model);
        stage.place(actor, cell);
        if (level > 0) {
            model->setLevel(level, actor);
        }
        return model;
    }
    // Each victim is a fresh actor that is not on the stage; its last attacker has to be set
    // before the post, since that is how the kill is credited. Zero kills post nothing.
    void credit(Actor* killer, int kills) {
        for (int kill = 0; kill < kills; ++kill) {
            TestActor* victim = TestActor::create("Rat");
            victim->setLastAttacker(killer);
            post(MessageTypeActorDied, victim);
        }
    }
};

// Kills are counted up to the action end, which heals by the count if it is at least 2 and then
// lowers it by one. Three kills heal 3, the next end heals 2, and the 1 left heals nothing: 10,
// 13, 15, 15. At level 0 the five kills heal nothing.
TEST_F(PassiveSkillEffectsTest, AdrenalineHealsChainsOfKillsInWholePoints) {
    // killsPerTick and healthAfter run in step, one entry for each action end; shown lists the
    // heal numbers in order across the case, so an end without healing adds no entry.
    struct Case {
        const char* name;
        int level;
        float health;
        std::vector<int> killsPerTick;
        std::vector<float> healthAfter;
        std::vector<std::string> shown;
    };
    // Health ends on whole points: 10.5 plus 2 is 12.5, kept as 12, and the gain of 1.5 is shown
    // as 1. At 39.5 of 40 less than a point is left, so nothing is healed or shown.
    const std::vector<Case> cases = {
        {"unbought", 0, 10.0f, {2, 3}, {10.0f, 10.0f}, {}},
        {"two kills", 1, 10.0f, {2}, {12.0f}, {"2"}},
        {"one kill", 1, 10.0f, {1, 0}, {10.0f, 10.0f}, {}},
        {"chain of three then none", 1, 10.0f, {3, 0, 0}, {13.0f, 15.0f, 15.0f}, {"3", "2"}},
        {"chain of two then none", 1, 10.0f, {2, 0}, {12.0f, 12.0f}, {"2"}},
        {"fractional health", 1, 10.5f, {2}, {12.0f}, {"1"}},
        {"near the maximum", 1, 39.5f, {2}, {39.5f}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TestActor* player = TestActor::create("Bruiser", 40.0f);
        player->setHealth(test.health);
        carry(player, AdrenalineModel::createAdrenalineModel(), test.level);
        for (std::size_t tick = 0; tick < test.killsPerTick.size(); ++tick) {
            credit(player, test.killsPerTick[tick]);
            endAction(player);
            EXPECT_FLOAT_EQ(player->getHealth(), test.healthAfter[tick]) << "tick " << tick;
        }
        EXPECT_EQ(shownNumbers(), test.shown);
        // gtest sets up once per test, so the loop closes the stage and builds a new one itself.
        // The extra setup after the last case leaves a live stage for the teardown.
        stage.close();
        SetUp();
    }
}

// Two kills count, the poisoned rat and the credited one, so 10 becomes 12. Counting the Rogue's
// kill as well would give 13, and missing the poisoned rat would leave one kill and no healing.
TEST_F(PassiveSkillEffectsTest, AdrenalineCreditsTheLastAttackerWhateverEndedTheLife) {
    TestActor* player = TestActor::create("Bruiser", 40.0f);
    player->setHealth(10.0f);
    TestActor* other = TestActor::create("Rogue");
    carry(player, AdrenalineModel::createAdrenalineModel(), 1);
    // Hit by the player earlier, the rat dies of poison later: still the player's kill.
    TestActor* poisoned = TestActor::create("Rat");
    poisoned->setLastAttacker(player);
    poisoned->setHealth(0.0f);
    post(MessageTypeActorDied, poisoned);
    TestActor* othersKill = TestActor::create("Rat");
    othersKill->setLastAttacker(other);
    post(MessageTypeActorDied, othersKill);
    credit(player, 1);
    endAction(player);
    EXPECT_FLOAT_EQ(player->getHealth(), 12.0f);
}

TEST_F(PassiveSkillEffectsTest, AuraSiphonRestoresEnergyOnMeleeKillingBlowsOnly) {
    // These references outlive the loop because the cases hold raw pointers, and each case closes
    // its stage.
    engine::RefPtr<SuperItem> sword = itemWithName("Sword", true);
    engine::RefPtr<SuperItem> bow = itemWithName("Bow", true);
    struct Case {
        const char* name;
        float energyBelowMax;
        SuperItem* weapon;
        float defenderLives;
        float defenderHealth;
        float energyAfter;
        bool logged;
    };
    // Each row after the second changes one condition of the melee kill: weapon, lives or health.
    // A defender at 0 health with 2 lives does not count as killed, so it restores nothing.
    const std::vector<Case> cases = {
        {"full energy", 0.0f, sword.get(), 1.0f, 0.0f, 10.0f, false},
        {"a melee killing blow", 3.0f, sword.get(), 1.0f, 0.0f, 10.0f, true},
        {"a ranged weapon", 3.0f, bow.get(), 1.0f, 0.0f, 7.0f, false},
        {"no weapon", 3.0f, nullptr, 1.0f, 0.0f, 7.0f, false},
        {"a defender with two lives", 3.0f, sword.get(), 2.0f, 0.0f, 7.0f, false},
        {"a defender still standing", 3.0f, sword.get(), 1.0f, 1.0f, 7.0f, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TestActor* player = TestActor::create("Bruiser");
        player->setEnergy(10.0f - test.energyBelowMax);
        auto* model = carry(player, AuraSiphonModel::createAuraSiphonModel(), 1);
        TestActor* rat = TestActor::create("Rat");
        rat->setLives(test.defenderLives);
        rat->setHealth(test.defenderHealth);
        listen({MessageTypeLogRequested});
        VTLMessage* dealt = turn_test::message(MessageTypeDamageDealt, player);
        dealt->setObjectForArg(blow(10.0f, test.weapon), MessageArgAttackInfo);
        dealt->setObjectForArg(rat, MessageArgDefender);
        post(dealt);
        EXPECT_FLOAT_EQ(player->getEnergy(), test.energyAfter);
        // The log names the full 10 points although the player, at 7 of 10, gains 3.
        EXPECT_EQ(tap->texts(), test.logged ? std::vector<std::string>{"Aura Siphon restored 10 energy"}
                                            : std::vector<std::string>{});
        EXPECT_EQ(stage.timesPlayed("skill-aurasiphon.wav"), test.logged ? 1 : 0);
        EXPECT_EQ(model->getAuraSprite()->getParent() == player, test.logged);
        stage.close();
        SetUp();
    }
}

TEST_F(PassiveSkillEffectsTest, BloodBaskHealsOnBleedingAndTastesAfterAGainOnly) {
    TestActor* player = TestActor::create("Bruiser", 20.0f);
    carry(player, BloodBaskModel::createBloodBaskModel(), 1);
    listen({MessageTypeLogRequested});
    auto bleed = [&](bool critical) {
        VTLMessage* bled = turn_test::message(MessageTypeActorBled, player);
        bled->setObjectForArg(blow(3.0f, nullptr, MapPoint(-1, -1), critical), MessageArgAttackInfo);
        post(bled);
    };

    // At full health nothing is drawn: the generator's next value is the seed's first.
    srand48(7);
    const long first = lrand48();
    srand48(7);
    bleed(true);
    EXPECT_EQ(lrand48(), first);
    EXPECT_TRUE(tap->texts().empty());

    player->setHealth(10.0f);
    // The roll from 1 to 11 is held at 6, which becomes the healing whatever the blow's 3 damage:
    // 10 goes to 16.
    turn_test::seedForDraws({{1, 11, 6, 6}});
    bleed(true);
    EXPECT_FLOAT_EQ(player->getHealth(), 16.0f);
    EXPECT_EQ(tap->texts(), (std::vector<std::string>{"Bruiser soaked up some blood, restoring 6 health",
                                                      "Tasted like victory!"}));
    EXPECT_EQ(shownNumbers(), std::vector<std::string>{"6"});

    // A critical bleed near the maximum heals only up to it.
    player->setHealth(17.5f);
    // Cleared so that the next two lines are counted alone. The gain is 2.5, from 17.5 to the
    // maximum of 20, and the log gives it as 3.
    tap->clear();
    bleed(true);
    EXPECT_FLOAT_EQ(player->getHealth(), 20.0f);
    ASSERT_EQ(tap->texts().size(), 2u);
    EXPECT_EQ(tap->texts()[0], "Bruiser soaked up some blood, restoring 3 health");
}

TEST_F(PassiveSkillEffectsTest, WeaponFocusTrainsTheWieldedWeaponAndShowsTheMarkerOnALevelUp) {
    Player* player = barePlayer(PlayerClassCrusader);
    engine::RefPtr<SuperItem> sword = itemWithName("Sword", true);
    engine::RefPtr<SuperItem> other = itemWithName("Sword", true);
    ASSERT_EQ(player->changeEquipItem(sword.get(), ItemSlotHandRight, true), "");
    auto* model = carry(player, WeaponFocusModel::createWeaponFocusModel(), 0);
    // Looked up after carry, because the controller exists only once the player is placed.
    auto* focus =
        dynamic_cast<WeaponFocusController*>(stage.controllerOf(player)->buffControllerNamed("Weapon Focus"));
    ASSERT_NE(focus, nullptr);
    engine::Sprite* marker = focus->getMarkerSprite();
    auto hit = [&](SuperItem* weapon) {
        VTLMessage* message = turn_test::message(MessageTypeWeaponHit, player);
        message->setObjectForArg(weapon, MessageArgWeapon);
        post(message);
    };

    hit(sword.get());
    endAction(player);
    EXPECT_EQ(player->proficiencyWithWeapon().getXP(), 0);
    EXPECT_EQ(model->displayIconName(), "");

    model->setLevel(1, player);
    EXPECT_EQ(model->displayIconName(), "buffs-weaponfocus-large.png");
    // Same name, but a different object from the one in hand: the hit is matched by item, not by
    // name, and gives no experience.
    hit(other.get());
    EXPECT_EQ(player->proficiencyWithWeapon().getXP(), 0);
    for (int hits = 1; hits <= 50; ++hits) {
        hit(sword.get());
    }
    EXPECT_EQ(player->proficiencyWithWeapon().getLevel(), 0);
    EXPECT_EQ(marker->getParent(), nullptr);
    hit(sword.get());
    EXPECT_EQ(player->proficiencyWithWeapon().getLevel(), 1);
    EXPECT_EQ(marker->getParent(), player);
    EXPECT_EQ(marker->getZOrder(), 1);
    EXPECT_FLOAT_EQ(marker->getScale(), 2.0f);
    EXPECT_EQ(marker->getPosition(), engine::Vec2(0.0f, -20.0f));
    // The marker starts unseen and 20 below the player's origin. It is opaque after 0.2 seconds,
    // has risen to 40 at 0.4, is still opaque at 1.1 and has faded out at 1.4; each advance adds
    // to the ones before.
    EXPECT_EQ(marker->getOpacity(), 0);
    turn_test::advance(0.2, 0.05f);
    EXPECT_EQ(marker->getOpacity(), 255);
    turn_test::advance(0.2, 0.05f);
    EXPECT_NEAR(marker->getPositionY(), 40.0f, 1e-3f);
    turn_test::advance(0.7, 0.05f);
    EXPECT_EQ(marker->getOpacity(), 255);
    turn_test::advance(0.3, 0.05f);
    EXPECT_EQ(marker->getOpacity(), 0);
}

TEST_F(PassiveSkillEffectsTest, QuickStepGrantsAFreeMoveAfterATurnWithoutMoving) {
    TestActor* player = TestActor::create("Scoundrel");
    auto* model = carry(player, QuickStepModel::createQuickStepModel(), 0);
    listen({MessageTypeGrantShiftAction});
    // The skill tells moves from other turns by the name of the action's model, so the scripted
    // action is given one with the wanted name.
    auto decide = [&](const char* name) {
        engine::RefPtr<turn_test::ScriptedAction> action = turn_test::ScriptedAction::create(player, 0, 0);
        engine::RefPtr<TurnActionModel> named = makeTurnActionModel(name, 0, 0, 0, 0);
        action->initWithActor(player, named.get());
        post(MessageTypePlayerTurnDecided, player, action.get());
    };
    auto endTurn = [] { post(MessageTypeTurnEnded); };

    // Decided before buying: recorded, granted at the first turn end after buying.
    decide("Attack");
    endTurn();
    EXPECT_EQ(tap->count(MessageTypeGrantShiftAction), 0);
    EXPECT_TRUE(model->isGrantPending());
    // The pending grant outlived the first turn end, so buying the skill needs no new decision to
    // pay out at the next.
    model->setLevel(1, player);
    endTurn();
    ASSERT_EQ(tap->count(MessageTypeGrantShiftAction), 1);
    EXPECT_EQ(tap->entries[0].message->objectForArg(MessageArgActor), player);

    decide("Move");
    endTurn();
    EXPECT_EQ(tap->count(MessageTypeGrantShiftAction), 1);
    // One decision pays once: the first end grants the step, taking the count from 1 to 2, and the
    // second end, with no decision before it, leaves it there.
    decide("Attack");
    endTurn();
    endTurn();
    EXPECT_EQ(tap->count(MessageTypeGrantShiftAction), 2);
}

class SuperPunchTest : public PassiveSkillEffectsTest {
protected:
    // The controller serves just to build the model; the result is borrowed, so callers put it in
    // a RefPtr.
    EquipmentSwapModel* superPunch() {
        auto* controller =
            EquipmentSwapController::createEquipmentSwapController(nullptr, nullptr, "Dino Super-Fist");
        return static_cast<EquipmentSwapModel*>(controller->getBuffModels()->lastObject());
    }
};

TEST_F(SuperPunchTest, BoughtItHandsTheSuperFistToTheEmptyHand) {
    Player* player = barePlayer();
    engine::RefPtr<EquipmentSwapModel> model = superPunch();
    EXPECT_EQ(model->getName(), "EquipSwapDino Super-Fist");
    carry(player, model.get(), 0);
    EXPECT_EQ(model->displayName(), "");
    EXPECT_EQ(model->displayIconName(), "");
    EXPECT_EQ(model->displayDescription(), "");
    EXPECT_EQ(player->getFist()->getDisplayNameWithoutCount(), "Fist");

    listen({MessageTypeEquipmentChanged});
    model->setLevel(1, player);
    EXPECT_EQ(player->getFist()->getDisplayNameWithoutCount(), "Dino Super-Fist");
    ASSERT_EQ(tap->count(MessageTypeEquipmentChanged), 1);
    EXPECT_EQ(tap->entries[0].message->objectForArg(MessageArgItem), player->getFist());
    EXPECT_EQ(tap->entries[0].message->objectForArg(MessageArgActor), player);
    EXPECT_TRUE(model->isItemApplied());
    EXPECT_EQ(model->displayName(), "Super Punch");
    EXPECT_EQ(model->displayIconName(), "buffs-superpunch-large.png");
    EXPECT_EQ(
        model->displayDescription(),
        "Unarmed attacks have a greater chance to critical. Unarmed criticals may knock back targets or "
        "stun them.");

    // A second level sets the same fist again; it must stay alive and in hand.
    model->setLevel(2, player);
    // Draining drops references that wait in the pool, so the fist survives only if something
    // truly owns it. Letting the old fist go before keeping the new one would free it, as both are
    // the same object.
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_NE(player->getFist(), nullptr);
    EXPECT_EQ(player->getFist()->getDisplayNameWithoutCount(), "Dino Super-Fist");
    EXPECT_EQ(player->getFist(), model->getItem());
    EXPECT_TRUE(player->isEquipped(player->getFist()));
}

TEST_F(SuperPunchTest, ASaveKeepsTheFistAndTheHandOver) {
    Player* player = barePlayer();
    engine::RefPtr<EquipmentSwapModel> model = superPunch();
    carry(player, model.get(), 1);
    ArchiveWriter writer;
    const std::string text = writer.buildArchiveText(player);
    const ArchivePolicy policy(40, {5,  6,  12, 13, 14, 22, 23, 25, 27, 28, 29, 30, 35, 37, 39,
                                    42, 45, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 61, 63});
    engine::RefPtr<Player> restored = dynamic_cast<Player*>(restoreObjectFromArchiveText(text, policy));
    ASSERT_NE(restored, nullptr);
    EquipmentSwapModel* saved = nullptr;
    for (engine::Ref* entry : *restored->getBuffModels()) {
        saved = saved != nullptr ? saved : dynamic_cast<EquipmentSwapModel*>(entry);
    }
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isItemApplied());
    ASSERT_NE(restored->getFist(), nullptr);
    EXPECT_EQ(restored->getFist()->getDisplayNameWithoutCount(), "Dino Super-Fist");
    // Model and player must share one fist after loading; two equal copies would pass the name
    // check above but not this one.
    EXPECT_EQ(saved->getItem(), restored->getFist());
    // The saved name ends in the item's name, so the registry has to find the controller from more
    // than a fixed key.
    engine::RefPtr<BuffController> rebuilt =
        BuffNameRegistry::getInstance().restore(saved->getName(), restored.get(), arrayOf(saved));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(dynamic_cast<EquipmentSwapController*>(rebuilt.get()), nullptr);
}

// An unknown item leaves the model without one and its name without a suffix. Buying still raises
// the level, but no swap happens and the plain fist stays.
TEST_F(SuperPunchTest, WithoutTheItemTheSkillHoldsNothingAndShowsNothing) {
    Player* player = barePlayer();
    auto* controller =
        EquipmentSwapController::createEquipmentSwapController(nullptr, nullptr, "No Such Fist");
    engine::RefPtr<EquipmentSwapModel> model =
        static_cast<EquipmentSwapModel*>(controller->getBuffModels()->lastObject());
    EXPECT_EQ(model->getItem(), nullptr);
    EXPECT_EQ(model->getName(), "EquipSwap");
    carry(player, model.get(), 1);
    EXPECT_EQ(model->getLevel(), 1);
    EXPECT_FALSE(model->isItemApplied());
    EXPECT_EQ(player->getFist()->getDisplayNameWithoutCount(), "Fist");
    EXPECT_EQ(model->displayName(), "");
    EXPECT_EQ(model->displayIconName(), "");
}

TEST_F(PassiveSkillEffectsTest, ThePassivesAreMadeByNameAtLevelZeroAndRestoredByName) {
    registerPassiveSkillEffects();
    const std::vector<std::pair<std::string, int>> passives = {
        {"Faith", 15},     {"Weapon Focus", 62}, {"Aura Siphon", 3},  {"Quick Step", 44},
        {"Blood Bask", 4}, {"Adrenaline", 1},    {"Super Punch", 13},
    };
    for (const auto& [name, type] : passives) {
        SCOPED_TRACE(name);
        engine::RefPtr<BuffModel> model =
            dynamic_cast<BuffModel*>(passiveSkillBuffModelForName(name.c_str()));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getSerializeableType(), type);
        EXPECT_EQ(model->getLevel(), 0);
        EXPECT_EQ(model->getDuration(), -1);
        EXPECT_EQ(model->getIconName(), "");
        EXPECT_EQ(model->getPeriod(), name == "Super Punch" ? 100 : 1);
        EXPECT_EQ(model->getStackType(), StackTypeStack);
        TestActor* actor = TestActor::create();
        // Uses the model's own name rather than the skill's, as they can differ: a swap model is
        // named after its item.
        engine::RefPtr<BuffController> restored =
            BuffNameRegistry::getInstance().restore(model->getName(), actor, arrayOf(model.get()));
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->getActor(), actor);
    }
}

TEST_F(PassiveSkillEffectsTest, TheSavedFieldsComeBack) {
    auto* adrenaline = AdrenalineModel::createAdrenalineModel();
    // The level and the kills can be set with no actor, so the models are tested alone. The kills
    // and the decision give the archive something other than defaults to carry.
    adrenaline->setLevel(1, nullptr);
    adrenaline->actorKilled();
    adrenaline->actorKilled();
    auto* quickStep = QuickStepModel::createQuickStepModel();
    quickStep->playerTurnDecided("Attack");
    for (BuffModel* model : std::vector<BuffModel*>{adrenaline, quickStep}) {
        ArchiveWriter writer;
        const std::string text = writer.buildArchiveText(model);
        engine::RefPtr<engine::Ref> restored =
            restoreObjectFromArchiveText(text, ArchivePolicy(model->getSerializeableType(), {}));
        ASSERT_NE(restored, nullptr);
        // Writing the restored model again and comparing texts checks the stored fields at once,
        // including ones with no getter used here.
        EXPECT_EQ(ArchiveWriter().buildArchiveText(
                      static_cast<VTLSerializeableObject*>(dynamic_cast<BuffModel*>(restored.get()))),
                  text);
    }
}

}  // namespace
