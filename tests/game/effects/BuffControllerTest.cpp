/*
 * Checks how buffs posted to an actor are merged, counted down, refused and restored. Each test
 * attaches an ActorController to the fixture's actor, posts buff controllers or models through the
 * message router, ends actions to let turns pass, and then compares the stat with the lists of
 * models, controllers and icons. Buffs on one stat share a controller, whatever their stack type.
 * Models meant to look saved must be on the actor before the controller is attached, since they
 * are picked up while it is built.
 */
#include "EffectsTestSupport.h"
#include "engine/base/Log.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/SlowBuffController.h"
#include "svn/effects/StatBuffController.h"

namespace {

class BuffControllerTest : public EffectsTest {
protected:
    StatBuffController* armorBuff(float amount, int dur, _stackType stackType, bool icon = false) {
        return StatBuffController::createNewStatBuffController("armor", amount, dur, stackType, icon);
    }
    // A stat buff's controller is named after its stat with stat- in front; the lookup gives null
    // when the actor has none, hence the null checks in the tests.
    BuffController* armorController() const { return controller->buffControllerNamed("stat-armor"); }
};

// Duration 0 marks an instant buff: the 3 armor stays although the controller is unapplied at once
// and no model is kept. In the second half 2 armor for 4 turns makes 5, and another instant 3
// makes 8 without adding a model.
TEST_F(BuffControllerTest, InstantBuffChangesTheStatAndLeavesNothing) {
    attachController();
    MessageTap* tap = MessageTap::create({MessageTypeBuffUnapplied});
    tap->registerForMessages();
    post(MessageTypeBuffApplied, armorBuff(3, 0, StackTypeStack));
    EXPECT_FLOAT_EQ(3, actor->getArmor());
    EXPECT_EQ(0u, controller->getBuffControllers()->count());
    EXPECT_EQ(0u, actor->getBuffModels()->count());
    EXPECT_EQ(1, tap->count(MessageTypeBuffUnapplied));

    // Beside a same-named controller the instant change happens and the controller stays as it was.
    post(MessageTypeBuffApplied, armorBuff(2, 4, StackTypeStack));
    BuffController* existing = armorController();
    ASSERT_NE(nullptr, existing);
    post(MessageTypeBuffApplied, armorBuff(3, 0, StackTypeStack));
    EXPECT_FLOAT_EQ(8, actor->getArmor());
    EXPECT_EQ(1u, existing->getBuffModels()->count());
    EXPECT_EQ(1u, actor->getBuffModels()->count());
}

// Durations are compared as plain numbers, so -1 counts as shorter than 5 and loses to it from
// either side. An equal duration keeps the model already in effect.
struct ReplaceCase {
    int inEffect;
    int incoming;
    bool replaces;
};

TEST_F(BuffControllerTest, ReplaceKeepsTheStrictlyLongerDuration) {
    const ReplaceCase cases[] = {{3, 5, true}, {3, 3, false}, {5, 3, false}, {-1, 5, true}, {5, -1, false}};
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.incoming << " against " << c.inEffect);
        actor = EffectsTestActor::create();
        attachController();
        post(MessageTypeBuffApplied, armorBuff(1, c.inEffect, StackTypeReplace));
        BuffModel* first = armorController()->getReplaceModel();
        post(MessageTypeBuffApplied, armorBuff(2, c.incoming, StackTypeReplace));
        BuffModel* kept = armorController()->getReplaceModel();
        EXPECT_EQ(c.replaces, kept != first);
        // A replacement takes the old amount off before the new one counts: 2 is expected, not 1 +
        // 2.
        EXPECT_FLOAT_EQ(c.replaces ? 2 : 1, actor->getArmor());
        EXPECT_EQ(c.replaces ? c.incoming : c.inEffect, kept->getDuration());
        EXPECT_EQ(1u, actor->getBuffModels()->count());
        // The next case makes a new actor and controller, so the old ones must stop listening
        // first.
        VTLMessageRouter::sharedMessageController()->clear();
    }
}

// Both buffs go to the stack models and none to the extend queue, so their turns run side by side.
// Armor starts at 2 + 3 = 5, falls to 3 when the one-turn buff ends and to 0 one action later. Two
// buffs with icons share a single icon.
TEST_F(BuffControllerTest, FreshExtendCountsLikeStackAndLastEndRemovesControllerAndIcon) {
    attachController();
    post(MessageTypeBuffApplied, armorBuff(2, 1, StackTypeExtend, true));
    post(MessageTypeBuffApplied, armorBuff(3, 2, StackTypeExtend, true));
    BuffController* armor = armorController();
    ASSERT_NE(nullptr, armor);
    EXPECT_EQ(2u, armor->getStackModels()->count());
    EXPECT_EQ(0u, armor->getExtendQueue()->count());
    EXPECT_FLOAT_EQ(5, actor->getArmor());
    EXPECT_EQ(1u, actor->getBuffIcons()->count());
    endAction();
    EXPECT_FLOAT_EQ(3, actor->getArmor());
    endAction();
    EXPECT_FLOAT_EQ(0, actor->getArmor());
    EXPECT_EQ(0u, controller->getBuffControllers()->count());
    EXPECT_EQ(0u, actor->getBuffIcons()->count());
}

// The buff lasts one turn, so a single action end wrongly counted would already take the 2 armor
// away.
TEST_F(BuffControllerTest, ActionEndOfAnotherActorIsIgnored) {
    attachController();
    post(MessageTypeBuffApplied, armorBuff(2, 1, StackTypeStack));
    engine::RefPtr<EffectsTestActor> other = EffectsTestActor::create("Bat");
    endAction(other.get());
    EXPECT_FLOAT_EQ(2, actor->getArmor());
}

TEST_F(BuffControllerTest, IconShowsTheFirstNameUntilNoneIsLeft) {
    attachController();
    BuffController* glow = armorBuff(1, 1, StackTypeStack);
    glow->getStackModels()->objectAtIndexAs<BuffModel>(0)->setIconName("buffs_a.png");
    // Called on a controller that already has a model, this adds a second one. The first lasts 1
    // turn and the second 3, so the icon must outlive the first model, still showing its name, and
    // go after the third action end.
    glow->initWithInitialModel(
        StatBuffModel::createStatBuffModel("armor", 1, 3, StackTypeStack, 1, "buffs_b.png"));
    post(MessageTypeBuffApplied, glow);
    ASSERT_NE(nullptr, glow->getBuffIcon());
    EXPECT_EQ("buffs_a.png", glow->getBuffIcon()->getDisplayName());
    endAction();
    ASSERT_NE(nullptr, glow->getBuffIcon());
    EXPECT_EQ("buffs_a.png", glow->getBuffIcon()->getDisplayName());
    EXPECT_EQ(1u, actor->getBuffIcons()->count());
    glow->refreshBuffIcon();
    EXPECT_EQ(1u, actor->getBuffIcons()->count());
    endAction();
    endAction();
    EXPECT_EQ(0u, actor->getBuffIcons()->count());
}

// One lowering model makes the boss refuse the whole controller: armor stays 0 instead of gaining
// the 2 from the other model. Slow is let through, and a second Slow does not make a second
// controller.
TEST_F(BuffControllerTest, BossRefusesDebuffsAndTakesSlow) {
    actor->setIsBoss(true);
    attachController();
    BuffController* mixed = armorBuff(2, 3, StackTypeStack);
    mixed->initWithInitialModel(StatBuffModel::createStatBuffModel("armor", -1, 3, StackTypeStack, 1, ""));
    post(MessageTypeBuffApplied, mixed);
    EXPECT_FLOAT_EQ(0, actor->getArmor());
    post(MessageTypeBuffApplied, SlowBuffController::createSlowBuffController(0.5f, -1, StackTypeStack));
    EXPECT_NE(nullptr, controller->buffControllerNamed("Slow"));
    post(MessageTypeBuffApplied, SlowBuffController::createSlowBuffController(0.25f, -1, StackTypeStack));
    EXPECT_EQ(1u, controller->getBuffControllers()->count());
}

// Armor is 4 + 1 = 5 at first. Removing the replace model leaves 1, and the repeated message must
// change nothing; taking 4 off again would give -3.
TEST_F(BuffControllerTest, RemovingTheReplaceModelTakesItsEffectOffOnce) {
    attachController();
    post(MessageTypeBuffApplied, armorBuff(4, 5, StackTypeReplace));
    post(MessageTypeBuffApplied, armorBuff(1, 5, StackTypeStack));
    BuffModel* replace = armorController()->getReplaceModel();
    post(MessageTypeBuffModelUnapplied, replace);
    post(MessageTypeBuffModelUnapplied, replace);
    EXPECT_FLOAT_EQ(1, actor->getArmor());
    EXPECT_EQ(1u, armorController()->getBuffModels()->count());
}

// Covers both a missing object and one of the wrong class, here the actor itself.
TEST_F(BuffControllerTest, MessagesWithoutABuffAreIgnored) {
    attachController();
    for (_messageType type :
         {MessageTypeBuffApplied, MessageTypeBuffModelApplied, MessageTypeBuffModelUnapplied}) {
        post(type, nullptr);
        post(type, actor.get());
    }
    EXPECT_EQ(0u, controller->getBuffControllers()->count());
}

// The saved armor of 7 already contains the 3 and 4 of its two models, so applying them again
// would give 14. Those two share one controller, accuracy gets another, and the model with the
// unknown name gets none.
TEST_F(BuffControllerTest, SavedModelsOfOneNameRestoreAsOneControllerWithoutReapplying) {
    actor->setArmor(7);
    engine::Array* saved = actor->getBuffModels();
    saved->addObject(StatBuffModel::createStatBuffModel("armor", 3, 4, StackTypeStack, 1, ""));
    saved->addObject(StatBuffModel::createStatBuffModel("accuracy", 5, 4, StackTypeStack, 1, ""));
    saved->addObject(StatBuffModel::createStatBuffModel("armor", 4, 6, StackTypeReplace, 1, ""));
    saved->addObject(CountingModel::create("Unknown Thing", StackTypeStack, 4));
    attachController();
    ASSERT_EQ(2u, controller->getBuffControllers()->count());
    BuffController* armor = armorController();
    ASSERT_NE(nullptr, armor);
    EXPECT_NE(nullptr, armor->getReplaceModel());
    EXPECT_EQ(1u, armor->getStackModels()->count());
    EXPECT_NE(nullptr, controller->buffControllerNamed("stat-accuracy"));
    EXPECT_FLOAT_EQ(7, actor->getArmor());
    endAction();
    EXPECT_FLOAT_EQ(7, actor->getArmor());
}

TEST_F(BuffControllerTest, RestoredControllersRegisterBeforeTheActorControllerAddedOnesAfter) {
    actor->getBuffModels()->addObject(
        StatBuffModel::createStatBuffModel("armor", 1, 1, StackTypeStack, 1, ""));
    // Built by hand instead of with attachController, because the test has to look between
    // creation and registration. Restored buff controllers thus register ahead of the
    // ActorController, and those applied later come after it.
    controller = ActorController::create(actor.get());
    BuffController* restored = armorController();
    ASSERT_NE(nullptr, restored);
    // Registered while the ActorController was built, before its owner registers it.
    EXPECT_TRUE(restored->isRegistered());
    EXPECT_FALSE(controller->isRegistered());
    controller->registerForMessages();
    BuffController* added =
        StatBuffController::createNewStatBuffController("accuracy", 1, 1, StackTypeStack, false);
    EXPECT_FALSE(added->isRegistered());
    post(MessageTypeBuffApplied, added);
    EXPECT_TRUE(added->isRegistered());
}

}  // namespace
