/*
 * Plays spell actions on a test level and checks the messages they send, the buffs they hand out
 * and what they change in energy, health and sound. A test places a caster, builds an action from
 * a model through an actor controller, starts it on the animated or the immediate path and then
 * advances the test clock. Meanwhile two listeners collect evidence: a recorder keeps the sequence
 * of message types, and a buff tap copies the first model of each buff. Built actions sit in a
 * shared static list that the fixture empties on teardown. Tests with several cases rebuild the
 * level between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Array.h"
#include "support/ActionContract.h"
#include "support/LevelStage.h"
#include "svn/actions/Confuse.h"
#include "svn/actions/DinoForm.h"
#include "svn/actions/Healing.h"
#include "svn/actions/Martyrin.h"
#include "svn/actions/MorphBall.h"
#include "svn/actions/Purify.h"
#include "svn/actions/ScaleArmor.h"
#include "svn/actions/UseItem.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/PeriodicHealthChangeController.h"
#include "svn/effects/PeriodicHealthChangeModel.h"
#include "svn/effects/StatBuffController.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"

using namespace turn_test;

namespace {

// Both cells share their second coordinate and lie three apart on the first (8 - 5), and the
// caster is turned to DirectionRight when placed.
const MapPoint kCasterCell(5, 5);
const MapPoint kVictimCell(8, 5);

// Actions built in a test live until its end, as their owners' controllers would keep them.
std::vector<engine::RefPtr<TurnAction>>& heldActions() {
    // The list is static and so outlives a single test; the fixture's TearDown has to empty it, or
    // actions would carry over into the next level.
    static std::vector<engine::RefPtr<TurnAction>> actions;
    return actions;
}

template <typename T>
T* held(T* action) {
    // The list's reference keeps the action alive, so callers may use the raw pointer until
    // TearDown clears the list.
    heldActions().emplace_back(action);
    return action;
}

// Each call makes a new controller just to build the action, so the action's lifetime must not
// depend on that controller; held() sees to that.
TurnAction* buildFor(Actor* actor, TurnActionModel* model) {
    return held(ActorController::create(actor)->buildTurnActionFromModel(model));
}

TurnAction* playerSkill(Actor* actor, const char* name) {
    return buildFor(actor, TurnActionModel::buildPlayerSkillTaM(name));
}

// Each buff handed out (21), as its first model stood when the message was delivered, before the
// actor's controller applied it.
struct BuffSeen {
    std::string name;
    float amount = 0.0f;
    int duration = 0;
    int period = 0;
    _stackType stackType = StackTypeStack;
    bool hasIcon = false;
    // Stays -1 unless the model is a periodic health change, so a check on the kind also proves
    // which sort of model was sent.
    int kind = -1;
};

class BuffTap : public VTLController {
public:
    static BuffTap* create() {
        auto* tap = new BuffTap();
        tap->autorelease();
        // Registration is what makes messages arrive. The tap is autoreleased, so the fixture's
        // RefPtr is what keeps it beyond the next drain of the pool.
        tap->registerForMessages();
        return tap;
    }
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeBuffApplied); }
    void updateWithMessage(VTLMessage* message) override {
        auto* controller = dynamic_cast<BuffController*>(message->objectForArg(MessageArgBuff));
        // A buff controller may carry several models, but just the one at index 0 is recorded. A
        // message whose argument is not a BuffController is skipped.
        BuffModel* model =
            controller != nullptr ? controller->getBuffModels()->objectAtIndexAs<BuffModel>(0) : nullptr;
        if (model == nullptr) {
            return;
        }
        BuffSeen buff;
        buff.name = model->getName();
        buff.duration = model->getDuration();
        buff.period = model->getPeriod();
        buff.stackType = model->getStackType();
        buff.hasIcon = !model->getIconName().empty();
        // A stat buff is listed under the stat it changes instead of its model name, which is why
        // tests look for "team" or "armor". Other kinds keep the model's own name, and an amount
        // of 0 if they are not health changes either.
        if (auto* stat = dynamic_cast<StatBuffModel*>(model)) {
            buff.name = stat->getStatName();
            buff.amount = stat->getStatAmount();
        } else if (auto* heal = dynamic_cast<PeriodicHealthChangeModel*>(model)) {
            buff.amount = static_cast<float>(heal->getStatAmount());
            buff.kind = heal->getHealthChangeType();
        }
        seen.push_back(buff);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const BuffSeen& buff : seen) {
            found.push_back(buff.name);
        }
        return found;
    }

    std::vector<BuffSeen> seen;
};

// Opens a level with the spells' resources and both listeners for each test. Tests also call
// TearDown and SetUp themselves to give each case a fresh level, so the two must stay repeatable
// as a pair.
class SpellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.open();
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/spells");
        // Just these five types reach the recorder, so the exact sequences in the tests say
        // nothing about other messages. In those sequences 17 is a finished step, 20 the action's
        // end, 21 a buff applied, 23 a buff model unapplied and 39 a log line.
        tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded,
                                MessageTypeBuffApplied, MessageTypeBuffModelUnapplied,
                                MessageTypeLogRequested});
        buffs = BuffTap::create();
    }
    void TearDown() override {
        // Actions and listeners are released before the level closes, so that none of them
        // outlives the level it worked on.
        heldActions().clear();
        tap = nullptr;
        buffs = nullptr;
        level.close();
    }

    // The cell is fixed, so a test places one caster per level; a second case needs a rebuilt
    // level first. Energy starts full, which lets tests read a spell's cost as the difference from
    // the given amount.
    TestActor* caster(float energy = 20.0f, _team team = TeamPlayers) {
        TestActor* actor = level.place(TestActor::create("Caster", 100.0f), kCasterCell);
        actor->setOriginalTeam(team);
        actor->setMaxEnergy(energy);
        actor->setEnergy(energy);
        actor->setDirection(DirectionRight);
        return actor;
    }

    void start(TurnAction* action, bool animated = true) {
        // The stored setting and the method called must agree on the path. The setting is written
        // on both paths, so an immediate case does not leak into the animated one after it.
        getGameSettings()->noAnimationToggled = !animated;
        if (animated) {
            action->beginExecution();
        } else {
            action->beginExecutionNoAnimation();
        }
    }

    LevelStage level;
    engine::RefPtr<Recorder> tap;
    engine::RefPtr<BuffTap> buffs;
};

// Player skills, monster abilities and item use come from different model makers, hence the three
// ways of building. The names are exact keys: "Scales" gives ScaleArmor, and "Martyrin'" includes
// its apostrophe.
TEST_F(SpellsTest, EveryRowBuildsItsClass) {
    TestActor* actor = caster();
    EXPECT_NE(nullptr, dynamic_cast<Confuse*>(playerSkill(actor, "Confuse")));
    EXPECT_NE(nullptr, dynamic_cast<DinoForm*>(playerSkill(actor, "Dino Form")));
    EXPECT_NE(nullptr, dynamic_cast<Healing*>(playerSkill(actor, "Healing")));
    EXPECT_NE(nullptr, dynamic_cast<Martyrin*>(playerSkill(actor, "Martyrin'")));
    EXPECT_NE(nullptr, dynamic_cast<Purify*>(playerSkill(actor, "Purify")));
    EXPECT_NE(nullptr, dynamic_cast<ScaleArmor*>(playerSkill(actor, "Scales")));
    EXPECT_NE(nullptr, dynamic_cast<MorphBall*>(
                           buildFor(actor, TurnActionModel::buildMonsterAbilityTaM("Morph Ball"))));
    EXPECT_NE(nullptr, dynamic_cast<UseItem*>(buildFor(actor, makeUseItemTurnActionModel())));
}

// Confuse works as a buff on the "team" stat whose sign depends on the caster: -1 from the
// players' side, +1 from the monsters'. Both signs are tried on both paths, four cases in all.
TEST_F(SpellsTest, ConfuseShiftsTheVictimAwayFromTheCastersSide) {
    struct Case {
        _team casterTeam;
        float shift;
    };
    for (const Case& c : {Case{TeamPlayers, -1.0f}, Case{TeamMonsters, 1.0f}}) {
        SCOPED_TRACE(c.casterTeam);
        for (bool animated : {true, false}) {
            // The framework has already run SetUp once, so the pair starts by closing that level.
            // The level of the last case is left for the framework's own TearDown.
            TearDown();
            SetUp();
            TestActor* wizard = caster(20.0f, c.casterTeam);
            TestActor* victim = level.place(TestActor::create("Victim"), kVictimCell);
            victim->setOriginalTeam(c.casterTeam == TeamPlayers ? TeamMonsters : TeamPlayers);
            // Gives the victim a target beforehand, so that the later null check shows that
            // Confuse cleared it.
            victim->setTarget(wizard);
            TurnAction* confuse = playerSkill(wizard, "Confuse");
            confuse->setTargetLocation(kVictimCell);
            start(confuse, animated);
            advance(2.0);
            // The buff goes out before the step is finished and the action ended.
            EXPECT_EQ((std::vector<int>{21, 17, 20}), tap->types());
            ASSERT_EQ(1u, buffs->seen.size());
            const BuffSeen& team = buffs->seen[0];
            EXPECT_EQ("team", team.name);
            EXPECT_FLOAT_EQ(c.shift, team.amount);
            EXPECT_EQ(8, team.duration);
            EXPECT_EQ(StackTypeReplace, team.stackType);
            EXPECT_TRUE(team.hasIcon);
            EXPECT_EQ(nullptr, victim->getTarget());
            // A cast costs 10: the wizard starts with 20 and keeps 10.
            EXPECT_FLOAT_EQ(10.0f, wizard->getEnergy());
        }
    }
}

TEST_F(SpellsTest, ConfuseAtAnEmptyCellOnlyReports) {
    TurnAction* confuse = playerSkill(caster(), "Confuse");
    confuse->setTargetLocation(kVictimCell);
    start(confuse);
    advance(2.0);
    // Without a victim no buff (21) is sent, yet the step and the action still finish, so the turn
    // can go on.
    EXPECT_EQ((std::vector<int>{17, 20}), tap->types());
}

TEST_F(SpellsTest, DinoFormAndScalesChargeEnergyForTheirOwnForm) {
    struct Case {
        const char* skill;
        const char* buff;
        int turns;
        int roars;
    };
    // Each row gives the skill's name, the name of its buff, the buff's turns and how often the
    // roar is heard. "Scales" hands out a buff named "Scale Armor", so skill and buff names are
    // kept apart.
    for (const Case& c : {Case{"Dino Form", "Dino Form", 15, 0}, Case{"Scales", "Scale Armor", 5, 1}}) {
        SCOPED_TRACE(c.skill);
        for (bool animated : {true, false}) {
            TearDown();
            SetUp();
            TestActor* bruiser = caster(20.0f);
            // The belly starts empty and must still be 0 at the end, which shows that an empty
            // belly neither blocks the spell nor is changed by it.
            bruiser->setBelly(0.0f);
            start(playerSkill(bruiser, c.skill), animated);
            advance(2.0);
            // The spell hands out its form (21) and ends (20); a form being applied may hand out its
            // own buffs in between.
            ASSERT_FALSE(tap->types().empty());
            EXPECT_EQ(MessageTypeBuffApplied, tap->types().front());
            EXPECT_EQ(MessageTypeActorActionEnded, tap->types().back());
            EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
            // Fatal, because the next lines read the first entry. Later entries may come from the
            // form itself and are left unchecked.
            ASSERT_FALSE(buffs->seen.empty());
            EXPECT_EQ(c.buff, buffs->seen[0].name);
            EXPECT_EQ(c.turns, buffs->seen[0].duration);
            // 20 at the start less a cost of 8 leaves 12.
            EXPECT_FLOAT_EQ(12.0f, bruiser->getEnergy());
            EXPECT_FLOAT_EQ(0.0f, bruiser->getBelly());
            EXPECT_EQ(c.roars, level.timesPlayed("roar.wav"));
        }
    }
}

TEST_F(SpellsTest, SpellsNeedTheirEnergy) {
    // 7 is one short of the 8 that Scales and Dino Form cost, and below the 10 of Confuse and
    // Martyrin', so utility must be 0.
    TestActor* poor = caster(7.0f);
    for (const char* skill : {"Scales", "Dino Form", "Confuse", "Healing", "Purify", "Martyrin'"}) {
        SCOPED_TRACE(skill);
        EXPECT_FLOAT_EQ(0.0f, playerSkill(poor, skill)->utilityOfExecution());
    }
    // With 12 energy the same actor rates Healing at 1, so the zero above came from the lack of
    // energy and not from the actor's other state.
    poor->setMaxEnergy(12.0f);
    poor->setEnergy(12.0f);
    EXPECT_FLOAT_EQ(1.0f, playerSkill(poor, "Healing")->utilityOfExecution());
}

// Healing sets health instead of adding to it: with a maximum of 100, both 10 and 170 end at 150,
// so a caster above that mark loses health. The model also remembers the level it was used on.
TEST_F(SpellsTest, HealingSetsOneAndAHalfTimesTheMaximumAtHalfTheCast) {
    struct Case {
        float before;
        bool animated;
        double effectAt;
    };
    for (const Case& c : {Case{10.0f, true, 0.4}, Case{170.0f, true, 0.4}, Case{10.0f, false, 0.1}}) {
        SCOPED_TRACE(c.before);
        TearDown();
        SetUp();
        TestActor* crusader = caster(20.0f);
        // The overheal setter is used because the 170 case starts above the maximum of 100.
        crusader->setHealthWithOverheal(c.before);
        level.map()->setLevelNum(3);
        TurnAction* healing = playerSkill(crusader, "Healing");
        start(healing, c.animated);
        // Brackets the moment of the effect: for 0.4 seconds, health is unchanged after about 0.35
        // and set after about 0.45. The small steps of a thirtieth of a second keep the two checks
        // on either side of it.
        advance(c.effectAt - 0.05, 1.0f / 30.0f);
        EXPECT_FLOAT_EQ(c.before, crusader->getHealth());
        advance(0.1, 1.0f / 30.0f);
        EXPECT_FLOAT_EQ(150.0f, crusader->getHealth());
        // No 21 appears, as health is written directly and not through a buff. Step and action
        // have both ended within the same short window as the effect.
        EXPECT_EQ((std::vector<int>{17, 20}), tap->types());
        EXPECT_TRUE(healing->getModel()->getUsedThisLevel(3));
        EXPECT_EQ(1, level.timesPlayed("skill-heal.wav"));
    }
}

TEST_F(SpellsTest, MartyrinLandsAfterTwiceTheCastWithItsThreeBuffsAndLines) {
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        TearDown();
        SetUp();
        TestActor* crusader = caster(20.0f);
        start(playerSkill(crusader, "Martyrin'"), animated);
        advance(3.0, 1.0f / 30.0f);
        // Fatal, because the lines below index the first three entries.
        ASSERT_GE(buffs->seen.size(), 3u);
        EXPECT_EQ((std::vector<std::string>{"armor", "ProjectileReflector", "Martyrin"}),
                  std::vector<std::string>({buffs->seen[0].name, buffs->seen[1].name, buffs->seen[2].name}));
        EXPECT_FLOAT_EQ(10.0f, buffs->seen[0].amount);
        EXPECT_EQ(StackTypeStack, buffs->seen[0].stackType);
        EXPECT_TRUE(buffs->seen[0].hasIcon);
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(8, buffs->seen[static_cast<std::size_t>(index)].duration);
        }
        // The three log lines arrive after the action has ended, and their texts come in a
        // different order from the buffs: the Martyrin line first, then armor, then the shield.
        EXPECT_EQ((std::vector<int>{21, 21, 21, 17, 20, 39, 39, 39}), tap->types());
        EXPECT_EQ((std::vector<std::string>{"Martyred!", "Armor boosted for 8 turns",
                                            "Projectile shield for 8 turns"}),
                  tap->texts());
        // The animated buffs land at 1.6 seconds, the immediate ones at the start. The tolerance
        // of 0.04 is a little more than one step of a thirtieth of a second.
        EXPECT_NEAR(animated ? 1.6 : 0.0, tap->timeOf(MessageTypeBuffApplied), 0.04);
        EXPECT_EQ(1, level.timesPlayed("skill-hymnal.wav"));
        EXPECT_FLOAT_EQ(10.0f, crusader->getEnergy());
    }
}

TEST_F(SpellsTest, PurifyHealsOverTimeAndStripsEveryDebuff) {
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        TearDown();
        SetUp();
        TestActor* wizard = caster(20.0f);
        wizard->setMaxHealth(50.0f);
        // Two buffs with negative amounts and one with a positive amount are put on, so the test
        // can tell stripping debuffs from stripping everything.
        postBuffApplied(wizard, StatBuffController::createNewStatBuffController("armor", -3.0f, 5,
                                                                                StackTypeStack, false));
        postBuffApplied(wizard, StatBuffController::createNewStatBuffController("accuracy", -5.0f, 5,
                                                                                StackTypeStack, false));
        postBuffApplied(wizard, StatBuffController::createNewStatBuffController("strength", 2.0f, 5,
                                                                                StackTypeStack, false));
        // Drops the messages of the three preparing buffs, so that what follows counts the spell's
        // own.
        tap->clear();
        buffs->seen.clear();
        TurnAction* purify = playerSkill(wizard, "Purify");
        purify->getModel()->setLevel(2);
        start(purify, animated);
        advance(2.0);
        // The heal is handed out first (21), then one 23 follows for each of the two debuffs
        // removed.
        EXPECT_EQ((std::vector<int>{21, 23, 23, 17, 20}), tap->types());
        ASSERT_EQ(1u, buffs->seen.size());
        const BuffSeen& heal = buffs->seen[0];
        EXPECT_EQ(HealthChangePurify, heal.kind);
        EXPECT_FLOAT_EQ(30.0f, heal.amount);
        EXPECT_EQ(1, heal.period);
        EXPECT_EQ(6, heal.duration);
        EXPECT_EQ(StackTypeReplace, heal.stackType);
        std::vector<std::string> left;
        for (engine::Ref* entry : *wizard->getBuffModels()) {
            auto* model = static_cast<BuffModel*>(entry);
            // Debuffs are listed under one fixed word so that they can be counted whatever their
            // stat. The two entries left are the strength buff and the heal.
            left.push_back(model->isDebuff() ? "debuff" : model->getName());
        }
        EXPECT_EQ(2u, left.size());
        EXPECT_EQ(0, std::count(left.begin(), left.end(), "debuff"));
    }
}

// The five buffs are posted inside beginExecution itself, so they are checked before the clock
// moves; just the end of the action waits for time to pass.
TEST_F(SpellsTest, MorphBallPostsFiveBuffsInMessageOrderThenEnds) {
    Monster* robot = level.place(Monster::create(), kCasterCell);
    robot->setOriginalTeam(TeamMonsters);
    robot->setMaxHealth(50.0f);
    // Fixes the starting behaviour, since the amount of the "behaviour" buff is worked out from
    // it.
    robot->setBehaviourF(BehaviourMelee);
    TurnAction* morph = buildFor(robot, TurnActionModel::buildMonsterAbilityTaM("Morph Ball"));
    morph->beginExecution();
    // Fatal, because the amounts below are read by position in this same order.
    ASSERT_EQ((std::vector<std::string>{"Polymorph", "armor", "PeriodicHealthChange", "onlyAffectingSelf",
                                        "behaviour"}),
              buffs->names());
    EXPECT_EQ("morph-ball-robot", robot->getImageFilename());
    EXPECT_EQ("morph-ball-robot", robot->getAnimationPrefix());
    EXPECT_EQ("morph-ball-robot", robot->getAnimationFilename());
    EXPECT_FLOAT_EQ(30.0f, buffs->seen[1].amount);
    EXPECT_EQ(HealthChangeOther, buffs->seen[2].kind);
    EXPECT_FLOAT_EQ(5.0f, buffs->seen[2].amount);
    EXPECT_EQ(1, buffs->seen[2].period);
    EXPECT_FLOAT_EQ(1.0f, buffs->seen[3].amount);
    // The amount is a difference: added to the starting BehaviourMelee it gives 2.
    EXPECT_FLOAT_EQ(2.0f - static_cast<float>(BehaviourMelee), buffs->seen[4].amount);
    for (const BuffSeen& buff : buffs->seen) {
        EXPECT_EQ(5, buff.duration) << buff.name;
        EXPECT_EQ(buff.name == "Polymorph" ? StackTypeReplace : StackTypeStack, buff.stackType) << buff.name;
        EXPECT_FALSE(buff.hasIcon) << buff.name;
    }
    EXPECT_EQ(0, tap->count(MessageTypeActorActionEnded));
    // The end is due about 0.1 seconds after the start, so 0.2 seconds is enough to see it once.
    advance(0.2, 1.0f / 30.0f);
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
    EXPECT_NEAR(0.1, tap->timeOf(MessageTypeActorActionEnded), 0.04);
}

TEST_F(SpellsTest, MorphBallUtility) {
    Monster* robot = level.place(Monster::create(), kCasterCell);
    robot->setMaxHealth(50.0f);
    TurnAction* morph = buildFor(robot, TurnActionModel::buildMonsterAbilityTaM("Morph Ball"));
    robot->setHealth(20.0f);
    // Utility depends on random draws, so each of these two calls gets its own seed. With 20 of 50
    // health, changing the last two draws from 3 to 8 raises the result by 0.5, from 0.8 to 1.3.
    seedForDraws({{3, 8, 3, 3}});
    EXPECT_NEAR(0.8f, morph->utilityOfExecution(), 1e-5);
    seedForDraws({{3, 8, 8, 8}});
    EXPECT_NEAR(1.3f, morph->utilityOfExecution(), 1e-5);
    // Exactly half of the 50 health already gives 0, so the limit itself does not count as hurt
    // enough.
    robot->setHealth(25.0f);
    EXPECT_FLOAT_EQ(0.0f, morph->utilityOfExecution());
    // Health goes back to 20, which scored above zero before, so the 0 that follows is due to the
    // robot already wearing the morphed sprite.
    robot->setHealth(20.0f);
    robot->setSprite("morph-ball-robot", "morph-ball-robot", "morph-ball-robot");
    EXPECT_FLOAT_EQ(0.0f, morph->utilityOfExecution());

    // For a player the same ability rates 1 without any seeding. The player stands on the other
    // cell because the robot holds the first.
    Player* player = level.place(Player::create(), kVictimCell);
    player->setMaxHealth(50.0f);
    EXPECT_FLOAT_EQ(
        1.0f, buildFor(player, TurnActionModel::buildMonsterAbilityTaM("Morph Ball"))->utilityOfExecution());
}

TEST_F(SpellsTest, UseItemShowsTheItemAndEnds) {
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        TearDown();
        SetUp();
        TestActor* user = caster();
        // The cast to UseItem is needed for setItem, which must be called before the action
        // starts.
        auto* use = dynamic_cast<UseItem*>(buildFor(user, makeUseItemTurnActionModel()));
        ASSERT_NE(nullptr, use);
        {
            // The block ends the test's own reference to the item. With the inventory emptied and
            // the pool drained as well, the action has to hold the item itself to go on showing
            // it.
            engine::RefPtr<SuperItem> potion = itemWithName("Arrow", true);
            ASSERT_TRUE(potion);
            potion->setConsumeEffectSound("drink.wav");
            user->addItemToInventory(potion.get());
            use->setItem(potion.get());
            start(use, animated);
            // The last piece is eaten while the use is still showing.
            user->getInventory()->removeAllObjects();
        }
        engine::AutoreleasePool::getInstance().drain();
        advance(1.0);
        // Using an item sends neither a finished step nor a buff among the recorded types, just
        // the end of the action.
        EXPECT_EQ((std::vector<int>{20}), tap->types());
        EXPECT_EQ(1, level.timesPlayed("drink.wav"));
        EXPECT_FLOAT_EQ(1.0f, use->utilityOfExecution());
    }
}

// Both paths keep the turn contract on an empty, an occupied and a blocked target.
TEST(SpellsContract, EverySpellKeepsTheContract) {
    const char* names[] = {"Confuse", "Dino Form", "Healing",    "Martyrin'",
                           "Purify",  "Scales",    "Morph Ball", "Use Item"};
    for (const char* name : names) {
        for (int target = 0; target < 3; ++target) {
            SCOPED_TRACE(std::string(name) + " target " + std::to_string(target));
            action_contract::expectContract([&](LevelStage& stage) {
                engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/spells");
                TestActor* actor = stage.place(TestActor::create("Caster", 40.0f), kCasterCell);
                actor->setOriginalTeam(TeamPlayers);
                actor->setMaxEnergy(30.0f);
                actor->setEnergy(30.0f);
                actor->setDirection(DirectionRight);
                // 0 leaves the victim's cell empty, 1 puts an enemy on it and 2 walls it off.
                if (target == 1) {
                    stage.place(TestActor::create("Victim"), kVictimCell)->setOriginalTeam(TeamMonsters);
                } else if (target == 2) {
                    stage.wall(kVictimCell);
                }
                TurnActionModel* model = std::string(name) == "Use Item" ? makeUseItemTurnActionModel()
                                         : std::string(name) == "Morph Ball"
                                             ? TurnActionModel::buildMonsterAbilityTaM(name)
                                             : TurnActionModel::buildPlayerSkillTaM(name);
                // Here the action is built by the controller the stage has for the actor, not by a
                // new one as in buildFor.
                TurnAction* action = stage.controllerOf(actor)->buildTurnActionFromModel(model);
                // Confuse is aimed at the varied cell. The other spells target the caster's own
                // cell, so for them the three cases change just the surroundings.
                action->setTargetLocation(std::string(name) == "Confuse" ? kVictimCell : kCasterCell);
                return action_contract::Stage{action, {}};
            });
        }
    }
}

}  // namespace
