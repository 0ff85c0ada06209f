/*
 * Checks how a stat buff is shown, applied, stacked, saved and taken off. Display tests read a
 * StatBuffModel directly; the others call attachController() and then post a controller to the
 * actor, which changes the stat at once and leaves a model behind for buffs that last. endAction()
 * counts the turns down, and a buff's end must take off exactly what it added. Setting the actor's
 * starting stats comes before the post, as the checks compare against them.
 */
#include "EffectsTestSupport.h"
#include "engine/base/Log.h"
#include "svn/effects/StatBuffController.h"

namespace {

class StatBuffTest : public EffectsTest {
protected:
    // Takes the model at index 0, so it suits a controller fresh from its factory, before others
    // have been merged in.
    StatBuffModel* onlyModel(BuffController* buff) {
        return buff->getBuffModels()->objectAtIndexAs<StatBuffModel>(0);
    }
    // Names the defender and nothing else; this is enough to wake a sleeper, so neither the
    // attacker nor the amount matters for that.
    void damageDealtTo(Actor* defender) {
        VTLMessage* message = VTLMessage::create(MessageTypeDamageDealt);
        message->setObjectForArg(defender, MessageArgDefender);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }
};

// One row of the table: the buff to create, then the icon and the debuff flag it must yield.
struct IconCase {
    const char* stat;
    float amount;
    _stackType stackType;
    const char* icon;
    bool debuff;
};

TEST_F(StatBuffTest, IconsAndDebuffsFollowStatSignAndStackType) {
    // Amounts of 0 count as debuffs for armor and health. Negative armor takes its icon from the
    // stack type, the capital in "Armor" makes no difference to the icon, and both team rows are
    // debuffs although their amounts are positive. A stat with no icon of its own gives an empty
    // name.
    const IconCase cases[] = {
        {"armor", -2, StackTypeReplace, "buffs_soften.png", true},
        {"armor", -2, StackTypeStack, "buffs_acid.png", true},
        {"armor", 0, StackTypeStack, "buffs_acid.png", true},
        {"armor", 0, StackTypeReplace, "buffs_soften.png", true},
        {"Armor", 3, StackTypeReplace, "buffs_armor.png", false},
        {"health", 0, StackTypeStack, "buffs_healthdown.png", true},
        {"team", 4, StackTypeStack, "buffs_pacify.png", true},
        {"team", 2, StackTypeStack, "buffs_confuse.png", true},
        {"Sleep", 1, StackTypeStack, "buffs_sleep.png", true},
        {"magicResist", 2, StackTypeStack, "buffs_resistance.png", false},
        {"critBonus", 2, StackTypeStack, "", false},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stat << " " << c.amount);
        StatBuffController* buff =
            StatBuffController::createNewStatBuffController(c.stat, c.amount, 3, c.stackType, true);
        EXPECT_EQ(c.icon, onlyModel(buff)->getIconName());
        EXPECT_EQ(c.debuff, onlyModel(buff)->isDebuff());
        // The name keeps the stat's spelling as given, so "Armor" becomes "stat-Armor".
        EXPECT_EQ(std::string("stat-") + c.stat, buff->getName());
    }
    // With the last argument false, even armor, which has an icon in the table, gets none.
    EXPECT_EQ("",
              onlyModel(StatBuffController::createNewStatBuffController("armor", 2, 3, StackTypeStack, false))
                  ->getIconName());
}

TEST_F(StatBuffTest, TitlesAndDescriptions) {
    StatBuffModel* maxHealth = StatBuffModel::createStatBuffModel("maxHealth", 5, 3, StackTypeStack, 1, "");
    EXPECT_EQ("MaxHealth Buff", maxHealth->displayName());
    EXPECT_EQ("MaxHealth improved by 5 for 3 more turns", maxHealth->displayDescription());
    // The text carries the sign in the word "reduced" and cuts the fraction: -2.7 reads as 2, not
    // 3.
    StatBuffModel* weak = StatBuffModel::createStatBuffModel("strength", -2.7f, 4, StackTypeStack, 1, "");
    EXPECT_EQ("Strength Debuff", weak->displayName());
    EXPECT_EQ("Strength reduced by 2 for 4 more turns", weak->displayDescription());
    // Sleep and stun have sentences of their own that leave out the amount.
    EXPECT_EQ("Asleep for 2 more turns.",
              StatBuffModel::createStatBuffModel("sleep", 1, 2, StackTypeStack, 1, "")->displayDescription());
    EXPECT_EQ(
        "Stunned for 2 more turns.",
        StatBuffModel::createStatBuffModel("stunned", 1, 2, StackTypeStack, 1, "")->displayDescription());
}

TEST_F(StatBuffTest, SleepActsOnStunnedAndTheFirstDamageWakes) {
    attachController();
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("sleep", 1, 5, StackTypeStack, true));
    // The sleep buff has no stat of its own to change; it raises the actor's stunned value, which
    // is why waking is checked there as well.
    EXPECT_FLOAT_EQ(1, actor->getStunned());
    ASSERT_NE(nullptr, controller->buffControllerNamed("stat-sleep"));
    engine::RefPtr<EffectsTestActor> other = EffectsTestActor::create("Bat");
    // Damage to another actor must not wake this one, so the listener has to compare the defender.
    damageDealtTo(other.get());
    EXPECT_FLOAT_EQ(1, actor->getStunned());
    // Four of the five turns or more are still to run, yet the first hurt removes the buff and
    // takes its stun back.
    damageDealtTo(actor.get());
    EXPECT_FLOAT_EQ(0, actor->getStunned());
    EXPECT_EQ(nullptr, controller->buffControllerNamed("stat-sleep"));
}

TEST_F(StatBuffTest, StunsAddUpAndComeOffOneByOne) {
    attachController();
    // The stuns last 1 and 2 turns, so the sum goes 2, 1, 0 as they run out separately. Were
    // stunned a plain flag, the first to end would free the actor too soon.
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("stunned", 1, 1, StackTypeStack, false));
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("stunned", 1, 2, StackTypeStack, false));
    EXPECT_FLOAT_EQ(2, actor->getStunned());
    endAction();
    EXPECT_FLOAT_EQ(1, actor->getStunned());
    endAction();
    EXPECT_FLOAT_EQ(0, actor->getStunned());
}

TEST_F(StatBuffTest, StatWithoutReaderChangesNothingAndLogsItsName) {
    attachController();
    actor->setEnergy(0);
    actor->setMaxEnergy(30);
    // Read back after the setters, so the later checks do not depend on how those treat the values
    // given.
    const float energy = actor->getEnergy();
    for (const char* stat : {"speed", "maxBackstabCounter"}) {
        SCOPED_TRACE(stat);
        engine::LogCapture log;
        post(MessageTypeBuffApplied,
             StatBuffController::createNewStatBuffController(stat, 5, 2, StackTypeStack, false));
        EXPECT_EQ(1, log.count(stat));
        EXPECT_FLOAT_EQ(energy, actor->getEnergy());
        EXPECT_FLOAT_EQ(0, actor->getMaxBackstabCounter());
        // The buff is still kept although it changes no value, so it runs its two turns and leaves
        // like the others.
        EXPECT_NE(nullptr, controller->buffControllerNamed(std::string("stat-") + stat));
    }
    endAction();
    endAction();
    EXPECT_EQ(0u, controller->getBuffControllers()->count());
    // The end of the buff must not subtract the 5 that was never added.
    EXPECT_FLOAT_EQ(energy, actor->getEnergy());
}

TEST_F(StatBuffTest, InstantReplaceHealStaysAfterTheNextActionEnd) {
    actor->setHealth(10);
    attachController();
    // A duration of 0 acts at once and leaves no controller, so nothing remains that could take
    // the 5 back later: health stays at 15.
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("health", 5, 0, StackTypeReplace, false));
    EXPECT_FLOAT_EQ(15, actor->getHealth());
    EXPECT_EQ(0u, controller->getBuffControllers()->count());
    endAction();
    EXPECT_FLOAT_EQ(15, actor->getHealth());
    // Beside a Replace model in effect, an instant Replace acts and displaces nothing.
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("armor", 2, 3, StackTypeReplace, false));
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("armor", 1, 0, StackTypeReplace, false));
    // The instant 1 lands on top of the lasting 2. The lasting model keeps its 3 turns and stays
    // the single one in the actor's list.
    EXPECT_FLOAT_EQ(3, actor->getArmor());
    EXPECT_EQ(3, controller->buffControllerNamed("stat-armor")->getReplaceModel()->getDuration());
    EXPECT_EQ(1u, actor->getBuffModels()->count());
}

TEST_F(StatBuffTest, SavedExtendModelsEachComeOffOnce) {
    attachController();
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("armor", 2, 2, StackTypeExtend, false));
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("armor", 3, 3, StackTypeExtend, false));
    ASSERT_FLOAT_EQ(5, actor->getArmor());
    // The level is rebuilt from the save: the stats and the models come back as they were.
    engine::RefPtr<EffectsTestActor> restored = EffectsTestActor::create();
    // Armor is copied along with the models because restored models do not apply their amounts
    // again. Without this line, taking them off would carry armor below 0.
    restored->setArmor(actor->getArmor());
    for (engine::Ref* model : *actor->getBuffModels()) {
        restored->getBuffModels()->addObject(roundTrip<StatBuffModel>(static_cast<BuffModel*>(model)));
    }
    // Cuts the first controller off from further messages, so the turns below count for the
    // restored actor alone. The actor must be swapped before attachController(), which works on
    // the current one.
    VTLMessageRouter::sharedMessageController()->clear();
    actor = restored;
    attachController();
    // Five turns cover the durations 2 and 3 even when run one after the other. Armor must land on
    // 0: 5 less 2 and 3, with neither taken off twice.
    for (int turn = 0; turn < 5; ++turn) {
        endAction();
    }
    EXPECT_FLOAT_EQ(0, actor->getArmor());
    EXPECT_EQ(0u, actor->getBuffModels()->count());
    EXPECT_EQ(0u, controller->getBuffControllers()->count());
}

TEST_F(StatBuffTest, TwiceRemovedControllerPostsOne24) {
    attachController();
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("sleep", 1, 3, StackTypeStack, false));
    // Registered after the buff was applied, as just the removals are of interest.
    MessageTap* tap = MessageTap::create({MessageTypeBuffUnapplied});
    tap->registerForMessages();
    // The counted reference keeps the controller alive past its first removal, so that the second
    // call is still made on a valid object.
    engine::RefPtr<BuffController> sleep = controller->buffControllerNamed("stat-sleep");
    sleep->removeSelf();
    sleep->removeSelf();
    // The actor's death is a further occasion to drop buffs; it must not announce this one again.
    post(MessageTypeActorDied, nullptr);
    EXPECT_EQ(1, tap->count(MessageTypeBuffUnapplied));
    EXPECT_FLOAT_EQ(0, actor->getStunned());
}

}  // namespace
