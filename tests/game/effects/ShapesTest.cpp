/*
 * Checks effects that change what an actor leaves behind or looks like: fire laid on cells just
 * left, a polymorph that swaps the sprite and back, and the dino form that bundles several buffs
 * with a bite. The tests put an actor on the stage from EffectsStageTest, hand it a model or post
 * a controller, then count turns with endAction() and play animations with advance(). Models are
 * also written to archive text and read back, to see which state survives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsStage.h"
#include "svn/effects/DinoFormController.h"
#include "svn/effects/FireStepController.h"
#include "svn/effects/PolymorphController.h"
#include "svn/loop/BuffNameRegistry.h"
#include "svn/world/FireTile.h"

namespace {

using turn_test::advance;
using turn_test::TestActor;

class ShapesTest : public EffectsStageTest {
protected:
    // Gives the cells in the order in which the map holds its agents; the fire step test compares
    // that order too.
    std::vector<MapPoint> fireCells() const {
        std::vector<MapPoint> cells;
        for (const auto& agent : stage.map()->getTileAgents()) {
            if (dynamic_cast<FireTile*>(agent.get()) != nullptr) {
                cells.push_back(agent->getMapPoint());
            }
        }
        return cells;
    }
    // Sets cell and position together, since a changed cell alone would leave the actor drawn at
    // the old place.
    void moveTo(Actor* actor, MapPoint cell) {
        actor->setMapPoint(cell);
        actor->setPosition(VTLMap::centerOfPoint(cell));
    }
};

TEST_F(ShapesTest, FireStepBurnsTheCellLeftAtTheActionEndBefore) {
    TestActor* imp = TestActor::create("Imp");
    // The model goes in before the actor is placed, because placing sets up the controllers for
    // the models it already carries.
    imp->getBuffModels()->addObject(FireStepModel::createFireStepModel());
    stage.place(imp, MapPoint(3, 3));
    endAction(imp);
    // The first action end notes (3,3) as the previous cell, and the second finds the actor still
    // there. Fire needs a noted cell that differs from the present one.
    endAction(imp);
    EXPECT_TRUE(fireCells().empty()) << "the first action end and standing still lay nothing";
    moveTo(imp, MapPoint(4, 3));
    endAction(imp);
    EXPECT_EQ(fireCells(), std::vector<MapPoint>{MapPoint(3, 3)});
    // The step to (5,3) burns (4,3). The cell the actor stands on stays free, as fire trails one
    // action end behind.
    moveTo(imp, MapPoint(5, 3));
    endAction(imp);
    EXPECT_EQ(fireCells(), (std::vector<MapPoint>{MapPoint(3, 3), MapPoint(4, 3)}));
}

TEST_F(ShapesTest, ARecordedFireStepCellOffTheMapOrOfAnotherClassLaysNoFire) {
    FireStepModel* model = FireStepModel::createFireStepModel();
    TestActor* imp = stage.place(TestActor::create("Imp"), MapPoint(0, 3), false);
    // Ticked by hand: the first tick lays nothing and notes (0,3), which is the state the archive
    // text then carries.
    model->tickForActor(imp);
    ArchiveWriter writer;
    std::string text = writer.buildArchiveText(model);
    engine::RefPtr<FireStepModel> restored =
        dynamic_cast<FireStepModel*>(restoreObjectFromArchiveText(text, ArchivePolicy(17, {29})));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getPreviousLocation(), MapPoint(0, 3));
    // The actor has left the noted cell, so fire would be due at (0,3); that cell being off the
    // map is what prevents it.
    moveTo(imp, MapPoint(1, 3));
    restored->tickForActor(imp);
    EXPECT_TRUE(fireCells().empty()) << "column 0 is off the map";

    // A previous location that is not a cell reads as none.
    const std::size_t at = text.find("previousLocation");
    ASSERT_NE(at, std::string::npos);
    // Adds an underscore to the key, whose name is 16 characters long, so the reader no longer
    // finds it. The missing value must read as (-1,-1), the mark for no previous cell.
    engine::RefPtr<FireStepModel> damaged = dynamic_cast<FireStepModel*>(restoreObjectFromArchiveText(
        text.substr(0, at) + "previousLocation_" + text.substr(at + 16), ArchivePolicy(17, {29})));
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->getPreviousLocation(), MapPoint(-1, -1));
}

TEST_F(ShapesTest, APolymorphWithoutMorphInIdlesAtOnceAndLeavesPlayingMorphOut) {
    TestActor* hero = stage.place(TestActor::create("Hero"), MapPoint(5, 5));
    engine::Sprite* oldSprite = hero->getSprite();
    postBuffApplied(hero,
                    PolymorphController::createPolymorphController(2, "ballbot.png", "fighter", "ballbot"));
    EXPECT_EQ(hero->getImageFilename(), "ballbot.png");
    EXPECT_EQ(hero->getAnimationFilename(), "ballbot");
    EXPECT_EQ(hero->getCurrentAnimationName(), "idle-down");
    // Held by a counted reference because the actor gives this sprite up when the polymorph ends,
    // and the test still asks for its parent after that.
    engine::RefPtr<engine::Sprite> transformed = hero->getSprite();
    EXPECT_NE(transformed.get(), oldSprite);
    auto* model = dynamic_cast<PolymorphModel*>(
        stage.controllerOf(hero)->buffControllerNamed("Polymorph")->getReplaceModel());
    ASSERT_NE(model, nullptr);

    // The polymorph was made for 2 turns, so the second action end brings back the old look.
    endAction(hero);
    endAction(hero);
    EXPECT_EQ(hero->getImageFilename(), "fighter");
    EXPECT_EQ(hero->getAnimationFilename(), "fighter");
    EXPECT_NE(hero->getSprite(), transformed.get());
    // The discarded sprite moves from the actor to the map to finish its animation, one layer
    // above the actor. Its position was relative to the actor, so the actor's own position is
    // added to keep it in the same spot.
    EXPECT_EQ(transformed->getParent(), stage.map());
    EXPECT_EQ(transformed->getZOrder(), hero->getZOrder() + 1);
    EXPECT_EQ(transformed->getPosition(), hero->getPosition() + hero->getSprite()->getPosition());
    advance(0.5, 0.05f);
    EXPECT_EQ(transformed->getParent(), nullptr) << "gone once morph-out has played";
}

TEST_F(ShapesTest, AMorphInPlaysBeforeTheNewLookIdles) {
    TestActor* hero = stage.place(TestActor::create("Hero"), MapPoint(5, 5));
    postBuffApplied(hero, PolymorphController::createPolymorphController(3, "Dino", "fighter", "Dino"));
    EXPECT_EQ(hero->getCurrentAnimationName(), "morph-in");
    // Long enough for morph-in to end; the idle animation must follow without a turn being played.
    advance(0.4, 0.05f);
    EXPECT_EQ(hero->getCurrentAnimationName(), "idle-down");

    // Saved with the old look, restored by name.
    auto* model = dynamic_cast<PolymorphModel*>(
        stage.controllerOf(hero)->buffControllerNamed("Polymorph")->getReplaceModel());
    ArchiveWriter writer;
    engine::RefPtr<PolymorphModel> restored = dynamic_cast<PolymorphModel*>(
        restoreObjectFromArchiveText(writer.buildArchiveText(model), ArchivePolicy(41, {})));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getOldImage(), "fighter");
}

}  // namespace

namespace {

// Tests the dino form as a bundle: one posted controller sets off several others, and its end must
// undo them together.
class DinoFormTest : public EffectsStageTest {};

TEST_F(DinoFormTest, TheFormGivesItsFourEffectsThenTheBiteAndTakesEverythingBackAtOnce) {
    TestActor* bruiser = TestActor::create("Bruiser", 40.0f);
    bruiser->setStrength(20.0f);
    stage.place(bruiser, MapPoint(5, 5));
    listen({MessageTypeBuffApplied, MessageTypeTemporaryAttackGained, MessageTypeTemporaryAttackRemoved});
    postBuffApplied(bruiser, DinoFormController::createDinoFormController());

    std::vector<std::string> given;
    // A message that carries a buff controller is noted by the buff's name and one without by its
    // type number, so a single list shows the order of both kinds. The bite's message is the one
    // that ends it.
    for (const auto& entry : tap->entries) {
        if (auto* buff = dynamic_cast<BuffController*>(entry.message->objectForArg(MessageArgBuff))) {
            given.push_back(buff->getName());
        } else {
            given.push_back(std::to_string(entry.message->getType()));
        }
    }
    EXPECT_EQ(given, (std::vector<std::string>{"Dino Form", "Polymorph", "stat-strength", "stat-maxHealth",
                                               "stat-onlyAffectingSelf", "59"}));
    EXPECT_NE(dynamic_cast<Bite*>(tap->entries.back().message->objectForArg(MessageArgSkill)), nullptr);
    EXPECT_EQ(tap->entries.back().message->objectForArg(MessageArgActor), bruiser);
    EXPECT_FLOAT_EQ(bruiser->getStrength(), 40.0f);
    EXPECT_FLOAT_EQ(bruiser->getMaxHealth(), 120.0f);
    EXPECT_FLOAT_EQ(bruiser->getOnlyAffectingSelf(), 1.0f);

    auto* form = stage.controllerOf(bruiser)->buffControllerNamed("Dino Form");
    ASSERT_NE(form, nullptr);
    // Three action ends leave 12 turns, so the form lasts 15.
    for (int end = 0; end < 3; ++end) {
        endAction(bruiser);
    }
    EXPECT_EQ(form->getReplaceModel()->displayDescription(),
              "Eat monsters when you crit, which restores some belly. 12 turns left");
    // Eleven more make 14, one short of the end: the form and its four effects still make five
    // controllers, and the bite has not been taken back.
    for (int end = 3; end < 14; ++end) {
        endAction(bruiser);
    }
    EXPECT_EQ(stage.controllerOf(bruiser)->getBuffControllers()->count(), 5u);
    EXPECT_EQ(tap->count(MessageTypeTemporaryAttackRemoved), 0);
    // The fifteenth action end removes all five at once. Strength falls from 40 to 20 and maximum
    // health from 120 to 40, the values from before the form.
    endAction(bruiser);
    EXPECT_EQ(stage.controllerOf(bruiser)->getBuffControllers()->count(), 0u);
    EXPECT_EQ(tap->count(MessageTypeTemporaryAttackRemoved), 1);
    EXPECT_FLOAT_EQ(bruiser->getStrength(), 20.0f);
    EXPECT_FLOAT_EQ(bruiser->getMaxHealth(), 40.0f);
    EXPECT_FLOAT_EQ(bruiser->getOnlyAffectingSelf(), 0.0f);
}

TEST_F(DinoFormTest, ARestoredFormHandsTheBiteOverAgainWhenTheGameBegins) {
    TestActor* bruiser = TestActor::create("Bruiser", 40.0f);
    // Adding the model before the actor is placed copies the state after a load, when the form is
    // present without having been posted.
    bruiser->getBuffModels()->addObject(DinoFormModel::createDinoFormModel());
    listen({MessageTypeTemporaryAttackGained});
    stage.place(bruiser, MapPoint(5, 5));
    EXPECT_EQ(tap->count(MessageTypeTemporaryAttackGained), 1)
        << "the level's controllers set up their graphics";
    auto* form =
        dynamic_cast<DinoFormController*>(stage.controllerOf(bruiser)->buffControllerNamed("Dino Form"));
    ASSERT_NE(form, nullptr);
    // Kept for comparison: the game's beginning must hand over a new bite, and the form must then
    // point at that one.
    Bite* first = form->getBite();
    turn_test::post(MessageTypeGameBegan);
    ASSERT_EQ(tap->count(MessageTypeTemporaryAttackGained), 2);
    EXPECT_EQ(tap->entries.back().message->objectForArg(MessageArgSkill), form->getBite());
    EXPECT_NE(form->getBite(), first);
}

}  // namespace
