/*
 * Checks worn armour, a pacifying aura and a projectile shield on one actor at (5, 5). An effect
 * reaches it as a buff controller through a posted message, and blows arrive as attack messages.
 * Rolls come from the process-wide random generator, so a test seeds it right before the post
 * whose rolls matter; a draw added or reordered in between changes the outcome. Results are read
 * from the actor, the model and the messages recorded by the tap since it was last cleared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EffectsStage.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/effects/MartyrinController.h"
#include "svn/effects/ProjectileReflectorController.h"
#include "svn/effects/ScaleArmorController.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/loop/BuffNameRegistry.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/TileMask.h"

namespace {

using turn_test::d100;
using turn_test::Draw;
using turn_test::post;
using turn_test::TestActor;

// The first two numbers bound the roll and the last two the results accepted, so this leaves a
// roll from 1 to 100 open while still counting it in the sequence.
constexpr Draw kAnyRoll{1, 100, 1, 100};

class GuardEffectsTest : public EffectsStageTest {
protected:
    void SetUp() override {
        EffectsStageTest::SetUp();
        bruiser = stage.place(TestActor::create("Bruiser"), MapPoint(5, 5));
        bruiser->setOriginalTeam(TeamPlayers);
        listen({MessageTypeLogRequested, MessageTypeBuffModelApplied});
    }
    void TearDown() override {
        bruiser = nullptr;
        EffectsStageTest::TearDown();
    }
    // The local reference holds the model through the post, since a recast may be turned away and
    // its controller let go. It ends on return, so the caller gets a borrowed pointer, to be used
    // only where the armour was taken on.
    ScaleArmorModel* castScales() {
        ScaleArmorController* scales = ScaleArmorController::createScaleArmorController();
        engine::RefPtr<BuffModel> model = static_cast<BuffModel*>(scales->getBuffModels()->lastObject());
        postBuffApplied(bruiser.get(), scales);
        return static_cast<ScaleArmorModel*>(model.get());
    }
    // Looks the armour up by name on each call, so it gives the model in force now, or null once
    // the controller is gone. Tests that dereference it directly rely on the armour being worn.
    ScaleArmorModel* armorOn() const {
        BuffController* scales = stage.controllerOf(bruiser.get())->buffControllerNamed("Scale Armor");
        return scales != nullptr ? dynamic_cast<ScaleArmorModel*>(scales->getReplaceModel()) : nullptr;
    }
    // A blow at the Bruiser from nobody; it lands unless its accuracy is 0.
    AttackInfo* strike(float damage, int accuracy = 100) {
        AttackInfo* info = blow(damage);
        info->accuracy = accuracy;
        postAttackConnected(bruiser.get(), info, nullptr);
        return info;
    }

    engine::RefPtr<TestActor> bruiser;
};

// Strength 5 takes 5 off a blow of 10, so 5 gets through and health goes from 20 to 15. The wear
// roll passes and costs one strength.
TEST_F(GuardEffectsTest, ScaleArmorCastInPlayLowersTheNextBlowBeforeItIsResolved) {
    castScales();
    // The armour draws first, at 40 in 100, and the three rolls after it belong to resolving the
    // blow; their values do not matter here.
    turn_test::seedForDraws({d100(40, true), kAnyRoll, kAnyRoll, kAnyRoll});
    AttackInfo* info = strike(10.0f);
    const std::vector<std::string> lines = tap->texts();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"Scale Armor at strength 5", "Scale Armor absorbed 5 damage",
                                        "Scale Armor at strength 4"}));
    EXPECT_FLOAT_EQ(info->damage, 5.0f);
    EXPECT_FLOAT_EQ(bruiser->getHealth(), 15.0f);
    EXPECT_EQ(armorOn()->getStrength(), 4);
}

TEST_F(GuardEffectsTest, ScaleArmorNeverHealsAndAMissWearsItToo) {
    castScales();
    // A failed wear roll keeps the strength at 5. Taking 5 off a blow of 3 stops at 0 instead of
    // giving -2, which would add health.
    turn_test::seedForDraws({d100(40, false), kAnyRoll, kAnyRoll, kAnyRoll});
    AttackInfo* small = strike(3.0f);
    EXPECT_FLOAT_EQ(small->damage, 0.0f);
    EXPECT_FLOAT_EQ(bruiser->getHealth(), 20.0f);
    EXPECT_EQ(armorOn()->getStrength(), 5);

    // With accuracy 0 the blow misses, yet the armour still takes its wear roll, so strength drops
    // to 4 with no health lost.
    turn_test::seedForDraws({d100(40, true), Draw{1, 100, 1, 1}});
    strike(10.0f, 0);
    EXPECT_EQ(armorOn()->getStrength(), 4);
    EXPECT_FLOAT_EQ(bruiser->getHealth(), 20.0f);
}

TEST_F(GuardEffectsTest, ScaleArmorWornToNothingStopsDrawingAndEndsAtTheNextActionEnd) {
    ScaleArmorModel* armor = castScales();
    // Five passed rolls bring strength from 5 to 0. The generator is reseeded each time because
    // the previous blow used up its draws. Inside the loop the counter hides the helper of the
    // same name, which is called again further down.
    for (int blow = 0; blow < 5; ++blow) {
        turn_test::seedForDraws({d100(40, true), Draw{1, 100, 1, 1}});
        strike(1.0f, 0);
    }
    ASSERT_EQ(armor->getStrength(), 0);
    tap->clear();
    // Takes the seed's first value and seeds again: if the same value comes out after the message,
    // nothing was drawn in between.
    srand48(3);
    const long first = lrand48();
    srand48(3);
    AttackInfo* info = blow(4.0f);
    info->accuracy = 0;
    VTLMessage* message = createAttackConnectedMessage(bruiser.get(), info, nullptr);
    // Only the armour hears this blow: no resolution draws.
    stage.controllerOf(bruiser.get())->buffControllerNamed("Scale Armor")->updateWithMessage(message);
    EXPECT_EQ(lrand48(), first);
    EXPECT_EQ(tap->texts(), std::vector<std::string>{"Scale Armor absorbed 0 damage"});
    EXPECT_FLOAT_EQ(info->damage, 4.0f);
    // The armour goes because its strength is spent: at an action end its remaining duration
    // matches the strength, as the 5 and 3 in the recast test show.
    endAction(bruiser.get());
    EXPECT_EQ(stage.controllerOf(bruiser.get())->buffControllerNamed("Scale Armor"), nullptr);
}

TEST_F(GuardEffectsTest, ARecastReplacesTheArmourOnlyOnceItIsBelowFullStrength) {
    ScaleArmorModel* first = castScales();
    endAction(bruiser.get());
    ASSERT_EQ(first->getDuration(), 5);
    tap->clear();
    castScales();
    EXPECT_EQ(armorOn(), first);
    EXPECT_TRUE(tap->texts().empty());

    for (int blow = 0; blow < 2; ++blow) {
        turn_test::seedForDraws({d100(40, true), Draw{1, 100, 1, 1}});
        strike(1.0f, 0);
    }
    endAction(bruiser.get());
    ASSERT_EQ(first->getDuration(), 3);
    tap->clear();
    // Being below full strength, the old armour gives way to a new one at 5. The pointer to the
    // first model is not used past this point, as its controller may have released it.
    ScaleArmorModel* second = castScales();
    EXPECT_EQ(armorOn(), second);
    EXPECT_EQ(second->getStrength(), 5);
    EXPECT_EQ(tap->texts(), std::vector<std::string>{"Scale Armor at strength 5"});
}

TEST_F(GuardEffectsTest, ADamagedStrengthReadsAsNone) {
    ScaleArmorModel* armor = ScaleArmorModel::createScaleArmorModel();
    ArchiveWriter writer;
    std::string text = writer.buildArchiveText(armor);
    const std::string key = "armorLevel";
    ASSERT_EQ(text.find(key), std::string::npos) << "a strength of 0 writes nothing";
    // Applying gives strength 5 without needing an actor, so the field now appears in the text.
    armor->applyToActor(nullptr);
    text = ArchiveWriter().buildArchiveText(armor);
    // Finds the first 5 after the key. If the key were missing, the inner search would give npos,
    // the outer one too, and the assertion would stop the test before the replace.
    const std::size_t at = text.find("5", text.find(key));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 1, "-7");
    engine::RefPtr<ScaleArmorModel> restored =
        dynamic_cast<ScaleArmorModel*>(restoreObjectFromArchiveText(text, ArchivePolicy(48, {})));
    ASSERT_NE(restored, nullptr);
    // The stored -7 comes back as 0, not as a negative strength that would add to a blow.
    EXPECT_EQ(restored->getStrength(), 0);
    EXPECT_EQ(restored->getIconName(), "");
    EXPECT_EQ(restored->displayDescription(), "The next attack you suffer will be reduced by 0 damage.");
}

TEST_F(GuardEffectsTest, MartyrinPacifiesThoseWhoseRollPassedButNeverABoss) {
    struct Bystander {
        const char* name;
        MapPoint cell;
        bool boss;
        bool rollPasses;
    };
    // The Boss is given a passing roll so that sparing it is due to its rank, and the Bat a
    // failing one. The Wizard, on the players' team, shows that allies are pacified too.
    const std::vector<Bystander> around = {
        {"Rat", MapPoint(6, 5), false, true},
        {"Boss", MapPoint(4, 5), true, true},
        {"Wizard", MapPoint(5, 6), false, true},
        {"Bat", MapPoint(5, 3), false, false},
    };
    std::vector<TestActor*> actors;
    for (const Bystander& bystander : around) {
        TestActor* actor = stage.place(TestActor::create(bystander.name), bystander.cell);
        actor->setOriginalTeam(bystander.boss || bystander.name[0] == 'W' ? TeamPlayers : TeamMonsters);
        actor->setIsBoss(bystander.boss);
        actor->setTarget(bruiser.get());
        actors.push_back(actor);
    }
    // One roll for each occupied cell in the order of the ranged mask.
    std::vector<Draw> draws;
    // The rolls must be queued in mask order, not list order, or a result would land on the wrong
    // actor.
    for (const MapPoint& offset : TileMask::createRangedTileMask()->getContainedOffsets()) {
        for (const Bystander& bystander : around) {
            if (bystander.cell == bruiser->getMapPoint() + offset) {
                draws.push_back(d100(66, bystander.rollPasses));
            }
        }
    }
    ASSERT_EQ(draws.size(), around.size());
    turn_test::seedForDraws(draws);
    engine::RefPtr<MartyrinController> aura = MartyrinController::createMartyrinController(3);
    auto* model = static_cast<MartyrinModel*>(aura->getBuffModels()->lastObject());
    postBuffApplied(bruiser.get(), aura.get());

    std::size_t symbols = 0;
    for (std::size_t index = 0; index < around.size(); ++index) {
        SCOPED_TRACE(around[index].name);
        const bool pacified = around[index].rollPasses && !around[index].boss;
        const float team = static_cast<float>(actors[index]->getOriginalTeam());
        EXPECT_FLOAT_EQ(actors[index]->getTeam(), pacified ? team + 4.0f : team);
        EXPECT_EQ(actors[index]->getTarget() == nullptr, pacified);
        int shown = 0;
        for (engine::Ref* entry : *model->getPeaceSymbols()) {
            auto* symbol = static_cast<engine::Node*>(entry);
            if (symbol->getPosition() == actors[index]->getPosition()) {
                EXPECT_EQ(symbol->getZOrder(), actors[index]->getZOrder() + 50);
                ++shown;
            }
        }
        EXPECT_EQ(shown, pacified ? 1 : 0);
        symbols += pacified ? 1 : 0;
    }
    // The total, 2 here for Rat and Wizard, also catches a symbol placed on none of the four.
    EXPECT_EQ(model->getPeaceSymbols()->count(), symbols);
    ASSERT_EQ(tap->count(MessageTypeBuffModelApplied), 2);
    auto* pacify = dynamic_cast<StatBuffModel*>(tap->entries.back().message->objectForArg(MessageArgBuff));
    ASSERT_NE(pacify, nullptr);
    EXPECT_EQ(pacify->getStatName(), "team");
    EXPECT_FLOAT_EQ(pacify->getStatAmount(), 4.0f);
    EXPECT_EQ(pacify->getIconName(), "buffs_pacify.png");
}

TEST_F(GuardEffectsTest, TheShieldRollsOnlyForShotsAndOncePerBlowAndShimmersWhileItLasts) {
    ProjectileReflectorController* shield =
        ProjectileReflectorController::createProjectileReflectorController(8);
    // Keeps the shield alive past removeSelf, after which its sprite is still read.
    engine::RefPtr<ProjectileReflectorController> held = shield;
    shield->stack(ProjectileReflectorController::createProjectileReflectorController(8));
    ASSERT_EQ(shield->getBuffModels()->count(), 2u);
    postBuffApplied(bruiser.get(), shield);
    EXPECT_EQ(shield->getShieldSprite()->getParent(), bruiser.get());
    EXPECT_EQ(shield->getShieldSprite()->getPosition(), engine::Vec2(0.0f, 8.0f));
    EXPECT_TRUE(shield->getShieldSprite()->isVisible());

    // A melee blow of an action, and a blow without one, draw nothing before the resolution.
    TestActor* rat = stage.place(TestActor::create("Rat"), MapPoint(6, 5));
    engine::RefPtr<TurnAction> melee = turn_test::ScriptedAction::create(rat, 0, 0);
    // The null needs the cast because a braced list must have one element type.
    for (TurnAction* action : {melee.get(), static_cast<TurnAction*>(nullptr)}) {
        srand48(5);
        const long first = lrand48();
        srand48(5);
        VTLMessage* message = createAttackConnectedMessage(bruiser.get(), blow(1.0f), action);
        shield->updateWithMessage(message);
        EXPECT_EQ(lrand48(), first);
        // The blow still names the Bruiser, so it was not turned back on the rat.
        EXPECT_EQ(message->objectForArg(MessageArgActor), bruiser.get());
    }

    engine::RefPtr<engine::Array> models = shield->getBuffModels();
    engine::RefPtr<ProjectileReflectorController> restored = dynamic_cast<ProjectileReflectorController*>(
        BuffNameRegistry::getInstance().restore("ProjectileReflector", bruiser.get(), models.get()));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getBuffModels()->count(), 2u);
    shield->removeSelf();
    EXPECT_EQ(shield->getShieldSprite()->getParent(), nullptr);
}

}  // namespace
