/*
 * Plays the tutorial script inside a running game scene and checks how messages move it from step
 * to step, which help pages and cutscenes it asks for, and when it holds and releases the turns.
 * Most tests jump to a step with atStep(), post one message through the shared router and read the
 * result from the script, the Wizard or the list of heard messages. The tap fills that list from
 * the first message of the game on, so tests clear it before they count. Cutscenes advance only as
 * frames are run, one frame being 1/30 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/FadeTo.h"
#include "engine/data/String.h"
#include "engine/time/Director.h"
#include "jni/JniTypes.h"
#include "support/ControllerRecords.h"
#include "support/FlowResources.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/AgentActionsController.h"
#include "svn/loop/BuffNameRegistry.h"
#include "svn/loop/GameInputLayer.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/TitleScene.h"
#include "svn/meta/TutorialBuffController.h"
#include "svn/meta/TutorialBuffModel.h"
#include "svn/meta/TutorialHelpNode.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLTile.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// One message as the tap saw it. The text stays empty when the message carries neither a string
// nor a help node, and the frame is the last one begun when it was posted.
struct Heard {
    int type;
    std::string text;
    int frame;
};

// A tutorial game on the flow fixtures, its script reached through the Wizard's buff models, and every
// message of the bus tapped with its frame and its help-node title or text.
class TutorialScriptTest : public ::testing::Test {
protected:
    // The settings must say tutorial and name the Wizard before the scene is built, and the tap
    // must be in place by then too, or the messages of the game's start would be missed. heard is
    // not cleared here, which matters when a test calls SetUp() again.
    void SetUp() override {
        flow_test::openFlowResources(audio);
        resetControllerRecords();
        GameSettings* settings = getGameSettings();
        settings->inTutorial = true;
        settings->pcMap = {PlayerClassWizard, NoPlayerClass, NoPlayerClass, NoPlayerClass};
        VTLMessageRouter::sharedMessageController()->setTap([this](VTLMessage& message) {
            std::string text;
            if (auto* string = dynamic_cast<engine::String*>(message.objectForArg(MessageArgText))) {
                text = string->getString();
            } else if (auto* node = dynamic_cast<TutorialHelpNode*>(message.objectForArg(MessageArgNode))) {
                text = node->getTitleLabel()->getString();
                // Keeps the latest requested node alive, so a test can press its buttons or
                // compare it after another has taken its place.
                lastNode = node;
            }
            heard.push_back({message.getType(), text, frame_});
        });
        auto* scene = new GameScene(nullptr);
        scene->autorelease();
        engine::Director::getInstance().runWithScene(scene);
        frames(1);
    }
    // The tap captures this fixture, so it is removed before the rest is taken down.
    void TearDown() override {
        VTLMessageRouter::sharedMessageController()->setTap(nullptr);
        resetControllerRecords();
        flow_test::closeFlowResources();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the loop runs, so messages posted during a frame carry that frame's
            // number. Those a test posts between frames carry the number of the frame just run.
            ++frame_;
            engine::Director::getInstance().mainLoop(kFrame);
        }
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 4.5 s gives 135 frames.
    void seconds(float duration) { frames(static_cast<int>(duration * 30.0f + 0.5f)); }

    static VTLMap* level() { return VTLMap::getSharedMap(); }
    static Player* wizard() { return level()->getPlayer(PlayerClassWizard); }
    // Finds the script by type among the Wizard's buffs and gives null when none is there. It
    // needs a live level, so it must not be called after the ending has removed the map.
    static TutorialBuffModel* script() {
        for (engine::Ref* model : *wizard()->getBuffModels()) {
            if (auto* tutorial = dynamic_cast<TutorialBuffModel*>(model)) {
                return tutorial;
            }
        }
        return nullptr;
    }
    static void post(VTLMessage* message) {
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }
    static void postWith(_messageType type, engine::Ref* object, _messageArg slot) {
        VTLMessage* message = VTLMessage::create(type);
        message->setObjectForArg(object, slot);
        post(message);
    }
    // The Wizard stands on the cell and ends an action there.
    void actionEndAt(MapPoint cell) {
        // The message names the actor but not the cell, so the Wizard has to be moved before it is
        // posted.
        level()->moveActorToPoint(wizard(), cell);
        postWith(MessageTypeActorActionEnded, wizard(), MessageArgActor);
    }
    // The buff's level serves as the step, so this jumps straight there, backwards too, without
    // playing what lies between.
    static void atStep(int step) { script()->setLevel(step, nullptr); }
    // Posts a death for a monster made on the spot, not one taken from the level. A name that
    // cannot be created is given to a Bandit instead, so the message still carries a monster with
    // that name.
    static void deathOf(const char* name) {
        Monster* monster = Monster::createMonsterWithName(name);
        if (monster == nullptr) {
            monster = Monster::createMonsterWithName("Bandit");
            monster->setName(name);
        }
        postWith(MessageTypeActorDied, monster, MessageArgActor);
    }
    std::vector<std::string> textsOf(int type) const {
        std::vector<std::string> texts;
        for (const Heard& entry : heard) {
            if (entry.type == type) {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }
    int count(int type) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                              [type](const Heard& entry) { return entry.type == type; }));
    }
    // Searches from an index into heard, not from a frame number, and gives -1 when nothing
    // matches.
    int firstFrameOf(int type, std::size_t from = 0) const {
        for (std::size_t index = from; index < heard.size(); ++index) {
            if (heard[index].type == type) {
                return heard[index].frame;
            }
        }
        return -1;
    }

    // One stick push on controller 1 and the frames until the turn ends.
    void stepUp() {
        // Pushes the stick up (y = -1) for one frame and then centres it, so a single step is
        // asked for.
        Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(nullptr, nullptr, 1, 0.0f, -1.0f, 0, 0, 0,
                                                                    0);
        frames(1);
        Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(nullptr, nullptr, 1, 0.0f, 0.0f, 0, 0, 0,
                                                                    0);
        // Gives up after 150 frames, or 5 s. The count covers all of heard, so a turn end already
        // in the list would stop the wait at once.
        for (int i = 0; i < 150 && count(MessageTypeTurnEnded) == 0; ++i) {
            frames(1);
        }
    }

    engine::RecordingAudioDevice audio;
    std::vector<Heard> heard;
    engine::RefPtr<TutorialHelpNode> lastNode;

private:
    int frame_ = 0;
};

TEST_F(TutorialScriptTest, TheWizardCarriesTheScriptWithTheNineExtraTypesInOrder) {
    ASSERT_NE(script(), nullptr);
    EXPECT_EQ(script()->getName(), "Tutorial");
    EXPECT_EQ(script()->getSerializeableType(), 60);
    TutorialBuffController* controller =
        TutorialBuffController::createTutorialBuffController(nullptr, nullptr);
    controller->initializeDefaultRegistry();
    // The whole list is compared, so the order counts as well: the action end comes first and the
    // nine extra types follow.
    EXPECT_EQ(
        controller->getRegistry(),
        (std::vector<_messageType>{
            MessageTypeActorActionEnded, MessageTypeGameBegan, MessageTypeActorDied, MessageTypeItemEquipped,
            MessageTypeStatsMenuRequested, MessageTypeStatsMenuClosed, MessageTypeSkillPurchased,
            MessageTypePlayerLeveledUp, MessageTypeItemUseTriggered, MessageTypeStairsRequested}));
    ASSERT_EQ(controller->getStackModels()->count(), 1u);
    EXPECT_EQ(static_cast<TutorialBuffModel*>(controller->getStackModels()->objectAtIndex(0))->getStep(), 0);
    EXPECT_TRUE(BuffNameRegistry::getInstance().isFilled("Tutorial"));
}

TEST_F(TutorialScriptTest, TheGameStartSetsTheWizardUpAndShowsTheFirstPages) {
    EXPECT_FLOAT_EQ(wizard()->getEnergy(), 40.0f);
    EXPECT_FLOAT_EQ(wizard()->getMaxHealth(), 30.0f);
    EXPECT_FLOAT_EQ(wizard()->getHealth(), 30.0f);
    EXPECT_FLOAT_EQ(wizard()->getSkillPoints(), 0.0f);
    EXPECT_EQ(textsOf(MessageTypeTutorialNodeRequested), std::vector<std::string>{"The Tutorial! 1 / 2"});
}

TEST_F(TutorialScriptTest, HelpTopicsHaveTheirPageCounts) {
    const std::vector<std::pair<const char*, std::size_t>> topics = {
        {"The Tutorial!", 2}, {"Doors", 1},          {"Thrown Weapons", 3}, {"Melee Weapons", 3},
        {"Damage, Death", 2}, {"Ranged Attacks", 4}, {"Leveling Up", 2},    {"Stats Menu", 3},
        {"Skill Points", 5},  {"Skills", 3},         {"Using Skills", 8},   {"Energy", 3},
        {"Stairs", 4},        {"Hunger", 3},
    };
    for (const auto& [title, pages] : topics) {
        EXPECT_EQ(TutorialBuffModel::helpPages(title).size(), pages) << title;
    }
    // These fragments are matched letter for letter and pin the spelling the pages use.
    EXPECT_NE(TutorialBuffModel::helpPages("Stats Menu")[1].find("correllates"), std::string::npos);
    EXPECT_NE(TutorialBuffModel::helpPages("Hunger")[2].find("Taverkeep"), std::string::npos);
}

// A death at a step: the step it leads to and how many patron remarks follow.
struct DeathCase {
    int step;
    const char* name;
    int nextStep;
    int remarks;
};

TEST_F(TutorialScriptTest, DeathsAdvanceTheirStepsAndAPatronIsRemarkedOnOnce) {
    // From step 8 the Bandit's death leads to 10, passing over 9. At step 6 it brings a remark but
    // no advance, and at step 3 the advance without a remark.
    const std::vector<DeathCase> cases = {
        {6, "Bandit", 6, 1}, {3, "Bandit", 4, 0}, {8, "Bandit", 10, 1}, {5, "Bat", 6, 0}, {1, "Bat", 1, 0},
    };
    for (const DeathCase& death : cases) {
        // A patron is remarked on once per game, so each case after the first needs a new one. The
        // address check works because the loop variable is a reference into the vector. The
        // framework's own TearDown() then matches the last SetUp().
        if (&death != &cases.front()) {
            TearDown();
            SetUp();
        }
        atStep(death.step);
        // Drops the messages of the new game's start, which would otherwise be counted with the
        // death's.
        heard.clear();
        deathOf(death.name);
        EXPECT_EQ(script()->getStep(), death.nextStep) << death.name << " at " << death.step;
        EXPECT_EQ(count(MessageTypeCutsceneTextRequested), death.remarks)
            << death.name << " at " << death.step;
    }
}

// At the melee lesson any death dims the corpse, even one the fog is still fading in.
TEST_F(TutorialScriptTest, AMonsterKilledAsItComesOutOfTheFogStaysDimmed) {
    ASSERT_GT(level()->getMonsters()->count(), 0u);
    auto* bat = static_cast<Monster*>(level()->getMonsters()->objectAtIndex(0));
    engine::Sprite* sprite = bat->getSprite();
    ASSERT_NE(sprite, nullptr);
    // Rebuilds the state of a monster coming out of the fog: invisible, with the tagged fade
    // towards 255 just begun.
    sprite->setOpacity(0);
    engine::Action* fade = engine::FadeTo::create(AgentActionsController::kFogFadeSeconds, 255);
    fade->setTag(AgentActionsController::kFogFadeTag);
    sprite->runAction(fade);
    atStep(3);
    postWith(MessageTypeActorDied, bat, MessageArgActor);
    // A fade left running would have carried the sprite on towards 255. Resting at 64, about a
    // quarter, shows that the dimming won.
    seconds(1.0f);
    EXPECT_EQ(sprite->getOpacity(), 64);
}

TEST_F(TutorialScriptTest, ASecondPatronDeathRemarksNothingAndTheSceneReleasesTheTurns) {
    atStep(6);
    deathOf("Bandit");
    deathOf("Bandit");
    EXPECT_EQ(count(MessageTypeCutsceneTextRequested), 1);
    EXPECT_EQ(count(MessageTypeHoldTurns), 1);
    // 135 frames see the remark's scene through to its end, where the turns are released and the
    // map follows its default focus point again.
    seconds(4.5f);
    EXPECT_EQ(count(MessageTypeCutsceneEnded), 1);
    EXPECT_EQ(count(MessageTypeReleaseTurns), 1);
    EXPECT_TRUE(level()->getTrackDefFocusPoint());
}

TEST_F(TutorialScriptTest, EquippingFreesOnlyAtItsStep) {
    SuperItem* dagger = itemWithName("Dagger", true);
    ASSERT_NE(dagger, nullptr);
    atStep(2);
    // Stays set through the jump to step 4, so the same dagger that changes nothing at step 2 is
    // seen to free her there.
    wizard()->setImmobilized(1.0f);
    postWith(MessageTypeItemEquipped, dagger, MessageArgItem);
    EXPECT_EQ(script()->getStep(), 2);
    EXPECT_FLOAT_EQ(wizard()->getImmobilized(), 1.0f);
    atStep(4);
    postWith(MessageTypeItemEquipped, dagger, MessageArgItem);
    EXPECT_EQ(script()->getStep(), 5);
    EXPECT_FLOAT_EQ(wizard()->getImmobilized(), 0.0f);
    atStep(7);
    wizard()->setImmobilized(1.0f);
    postWith(MessageTypeItemEquipped, itemWithName("Oak Wand", true), MessageArgItem);
    EXPECT_EQ(script()->getStep(), 8);
    EXPECT_FLOAT_EQ(wizard()->getImmobilized(), 0.0f);
}

TEST_F(TutorialScriptTest, TheStatsMenuRowsAndTheLevelUp) {
    // At step 11 opening the stats menu shows no page; closing it leads to step 12, gives one
    // skill point and brings up the page about it.
    atStep(11);
    heard.clear();
    post(VTLMessage::create(MessageTypeStatsMenuRequested));
    EXPECT_TRUE(textsOf(MessageTypeTutorialNodeRequested).empty());
    post(VTLMessage::create(MessageTypeStatsMenuClosed));
    EXPECT_EQ(script()->getStep(), 12);
    EXPECT_FLOAT_EQ(wizard()->getSkillPoints(), 1.0f);
    EXPECT_EQ(textsOf(MessageTypeTutorialNodeRequested), std::vector<std::string>{"Skill Points 1 / 5"});

    atStep(10);
    // Three points beforehand make the reset visible: after the menu request and the level-up at
    // step 10 she has none, and the step is 11.
    wizard()->setSkillPoints(3.0f);
    heard.clear();
    post(VTLMessage::create(MessageTypeStatsMenuRequested));
    post(VTLMessage::create(MessageTypePlayerLeveledUp));
    EXPECT_EQ(textsOf(MessageTypeTutorialNodeRequested),
              (std::vector<std::string>{"Stats Menu 1 / 3", "Leveling Up 1 / 2"}));
    EXPECT_EQ(script()->getStep(), 11);
    EXPECT_FLOAT_EQ(wizard()->getSkillPoints(), 0.0f);
}

// A cell reached at a step: the step after it, the help title shown (if any) and whether she is held.
struct CellCase {
    int step;
    MapPoint cell;
    int nextStep;
    const char* pages;
    bool held;
};

TEST_F(TutorialScriptTest, CellsReachedAtActionEnds) {
    // The rows come in pairs where it helps: at step 1 the cell (13, 14) leads on and its
    // neighbour (13, 15) does nothing. At step 2 the cell (12, 17) shows pages without advancing,
    // while (12, 18) advances and holds her without pages.
    const std::vector<CellCase> cases = {
        {1, MapPoint(13, 14), 2, "Doors 1 / 1", false},
        {1, MapPoint(13, 15), 1, "", false},
        {2, MapPoint(12, 17), 2, "Thrown Weapons 1 / 3", false},
        {2, MapPoint(12, 18), 3, "", true},
        {4, MapPoint(14, 19), 4, "", true},
        {6, MapPoint(21, 20), 7, "Ranged Attacks 1 / 4", true},
        {8, MapPoint(22, 17), 8, "", true},
        {11, MapPoint(30, 20), 12, "Skills 1 / 3", false},
        {13, MapPoint(27, 21), 14, "Energy 1 / 3", false},
        {13, MapPoint(26, 22), 13, "", false},
        {14, MapPoint(28, 23), 15, "Stairs 1 / 4", false},
        {16, MapPoint(8, 12), 16, "", true},
    };
    for (const CellCase& test : cases) {
        atStep(test.step);
        // The cases share one game, so a hold left by the row before has to be lifted or it would
        // be taken for this row's.
        wizard()->setImmobilized(0.0f);
        heard.clear();
        actionEndAt(test.cell);
        const std::vector<std::string> pages = textsOf(MessageTypeTutorialNodeRequested);
        EXPECT_EQ(script()->getStep(), test.nextStep) << "at step " << test.step;
        // No pages at all is compared as an empty string, which is how a row says that nothing may
        // be shown.
        EXPECT_EQ(pages.empty() ? "" : pages.front(), test.pages) << "at step " << test.step;
        EXPECT_EQ(wizard()->getImmobilized() > 0.0f, test.held) << "at step " << test.step;
    }
}

TEST_F(TutorialScriptTest, SkillsAndStairsOnlyAtTheirSteps) {
    // Step 15, where the stairs do start a scene, is left out here and has its own test.
    for (int step : {0, 12, 14, 16}) {
        atStep(step);
        heard.clear();
        post(VTLMessage::create(MessageTypeStairsRequested));
        EXPECT_EQ(count(MessageTypeHoldTurns), 0) << "stairs at " << step;
    }
    atStep(12);
    postWith(MessageTypeSkillPurchased, engine::String::create("Teleport"), MessageArgText);
    EXPECT_EQ(script()->getStep(), 13);
    EXPECT_EQ(textsOf(MessageTypeTutorialNodeRequested).back(), "Using Skills 1 / 8");
}

TEST_F(TutorialScriptTest, TheIntroStartsOnlyFromTheTavernRowAndOpensTheDoorAtItsEnd) {
    // One row away from the tavern row nothing starts, and the door at (13, 14) is still shut. The
    // step to (9, 12) then begins the intro.
    actionEndAt(MapPoint(10, 11));
    EXPECT_FALSE(script()->isIntroStarted());
    EXPECT_FALSE(level()->getTileAtPoint(MapPoint(13, 14))->getTraversable());
    heard.clear();
    actionEndAt(MapPoint(9, 12));
    const int start = firstFrameOf(MessageTypeHoldTurns);
    EXPECT_EQ(start, firstFrameOf(MessageTypeCutsceneBegan));
    // 1050 frames, one second more than the 34 s at which the scene is expected to end.
    seconds(35.0f);
    std::vector<int> lines;
    for (const Heard& entry : heard) {
        if (entry.type == MessageTypeCutsceneTextRequested) {
            // Rounds the distance from the start to the nearest second: 270 frames give (270 + 15)
            // / 30 = 9, and a few frames either way still do. The four lines come eight seconds
            // apart.
            lines.push_back((entry.frame - start + 15) / 30);
        }
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 9, 17, 25}));
    EXPECT_EQ((firstFrameOf(MessageTypeCutsceneEnded) - start + 15) / 30, 34);
    EXPECT_EQ(firstFrameOf(MessageTypeReleaseTurns), firstFrameOf(MessageTypeCutsceneEnded));
    EXPECT_EQ(script()->getStep(), 1);
    EXPECT_TRUE(level()->getTileAtPoint(MapPoint(13, 14))->getTraversable());
}

TEST_F(TutorialScriptTest, ScenesWithoutAKeeperStillEndAndReleaseTheTurns) {
    for (engine::Ref* object : *level()->getMonsters()) {
        auto* monster = static_cast<Monster*>(object);
        if (monster->getName() == "Necromancer") {
            // Leaves the scenes without a living Necromancer to play their part, before the intro
            // is triggered.
            monster->setHealth(0.0f);
        }
    }
    actionEndAt(MapPoint(9, 12));
    seconds(35.0f);
    EXPECT_EQ(script()->getStep(), 1);
    deathOf("Bandit");
    seconds(4.5f);
    // heard has not been cleared, so this compares the holds and releases of the whole game, intro
    // and remark together. An unmatched hold would leave the game stuck.
    EXPECT_EQ(count(MessageTypeHoldTurns), count(MessageTypeReleaseTurns));
    EXPECT_EQ(count(MessageTypeCutsceneEnded), 2);
    EXPECT_TRUE(level()->getTrackDefFocusPoint());
}

TEST_F(TutorialScriptTest, TheReturnRunsOnItsTimelineAndTheEndingGoesToTheTitle) {
    atStep(15);
    heard.clear();
    post(VTLMessage::create(MessageTypeStairsRequested));
    // The Wizard is put in the tavern as soon as the message is handled, before a frame has run;
    // the later results need the 15.5 s of the scene.
    EXPECT_EQ(wizard()->getMapPoint(), MapPoint(8, 12));
    EXPECT_EQ(wizard()->getPosition(), engine::Vec2(340.0f, 500.0f));
    seconds(15.5f);
    EXPECT_EQ(count(MessageTypeCutsceneBegan), 1);
    EXPECT_EQ(script()->getStep(), 16);
    EXPECT_FLOAT_EQ(wizard()->getSkillPoints(), 1.0f);
    EXPECT_EQ(textsOf(MessageTypeTutorialNodeRequested).back(), "Hunger 1 / 3");
    SuperItem* food = level()->getTileAtPoint(MapPoint(8, 12))->getItem();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->getName(), "Roasted Food");

    heard.clear();
    postWith(MessageTypeItemUseTriggered, food, MessageArgItem);
    // A second use, of another piece of food, in the same moment must not begin the ending again.
    postWith(MessageTypeItemUseTriggered, itemWithName("Roasted Food", true), MessageArgItem);
    EXPECT_EQ(count(MessageTypeCutsceneBegan), 1);
    seconds(41.0f);
    EXPECT_EQ(count(MessageTypeCutsceneTextRequested), 4);
    // The ending keeps the turns held because it leaves for the title and never gives the level
    // back.
    EXPECT_EQ(count(MessageTypeReleaseTurns), 0);
    EXPECT_NE(engine::Director::getInstance().getRunningScene(), nullptr);
    // 42.5 s after the food was used the level is gone, so wizard() and script() can no longer be
    // called. The title runs two frames later.
    seconds(1.5f);
    EXPECT_EQ(VTLMap::getSharedMap(), nullptr);
    frames(2);
    EXPECT_NE(dynamic_cast<TitleScene*>(engine::Director::getInstance().getRunningScene()), nullptr);
}

TEST_F(TutorialScriptTest, TutorialTurnsKillsAndDeathStayOutOfTheSavedRunsRecord) {
    GameSettings* settings = getGameSettings();
    settings->currentRun.turnCount = 5;
    settings->currentRun.killer = "Ogre";
    ASSERT_NE(lastNode, nullptr);
    // The pages shown at the start hold the input, so they are closed before the stick can move
    // her.
    lastNode->buttonPressed(OuyaButtonUnmapped);
    const MapPoint before = wizard()->getMapPoint();
    stepUp();
    ASSERT_GE(count(MessageTypeTurnEnded), 1);
    EXPECT_NE(wizard()->getMapPoint(), before) << "the closed node handed the stick back";
    EXPECT_EQ(settings->currentRun.turnCount, 5);

    Monster* bandit = Monster::createMonsterWithName("Bandit");
    // Makes the Wizard the killer and the kill worth 10, so that the missing dictionary entry is
    // not due to a death nobody earned.
    bandit->setLastAttacker(wizard());
    bandit->setXpValue(10);
    const float experience = wizard()->getExperience();
    postWith(MessageTypeActorDied, bandit, MessageArgActor);
    EXPECT_EQ(settings->killDictionary->count(), 0u);
    EXPECT_GT(wizard()->getExperience(), experience) << "experience is still earned";

    // A death with a known attacker would name a new killer; "Ogre" must stay, since it belongs to
    // the saved run.
    wizard()->setLastAttacker(bandit);
    wizard()->setHealth(0.0f);
    postWith(MessageTypeActorDied, wizard(), MessageArgActor);
    EXPECT_EQ(settings->currentRun.killer, "Ogre");
    EXPECT_GE(count(MessageTypeHoldTurns), 1) << "the game still ends";
}

TEST_F(TutorialScriptTest, AHelpNodeReplacedWhileOpenLeavesNoResponderBehind) {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(scene, nullptr);
    GameInputLayer* input = scene->getInputLayer();
    ASSERT_NE(lastNode, nullptr);
    lastNode->buttonPressed(OuyaButtonUnmapped);
    frames(1);
    // The baseline with no help node open. It is taken one frame after the close, when the node's
    // responder has gone.
    const std::size_t alone = input->getResponderCount(0);

    atStep(2);
    actionEndAt(MapPoint(12, 17));
    frames(1);
    // Keeps the replaced node alive, so the comparison further down cannot be fooled by a new node
    // at the same address.
    engine::RefPtr<TutorialHelpNode> first = lastNode;
    EXPECT_EQ(input->getResponderCount(0), alone + 1);
    // Step 2 shows its pages without advancing, so the next cell can ask for them again while the
    // first node is still open.
    actionEndAt(MapPoint(13, 17));
    frames(1);
    ASSERT_NE(lastNode, first);
    // A count of alone + 2 would mean that the old node still took buttons behind the new one.
    EXPECT_EQ(input->getResponderCount(0), alone + 1) << "the replaced node's responder is gone";
    lastNode->buttonPressed(OuyaButtonUnmapped);
    frames(1);
    EXPECT_EQ(input->getResponderCount(0), alone);
}

}  // namespace
