/*
 * Plays the tutorial headlessly from the title menu and checks that a run saved beforehand
 * survives it, whether the player leaves by Home, finishes, or dies. The fixture writes a settings
 * file and a run file, keeps copies of both, and taps the message bus. The tap feeds a log of
 * messages stamped with frame numbers and tracks the open help node, which the stepping, walking
 * and reading helpers poll to know when to go on. Tests note the log's size before an action and
 * search from there. Each test opens the tutorial first and ends by comparing the saved state with
 * the copies.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ScenarioSupport.h"
#include "engine/data/String.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/HighScoreEntry.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/ScoreScene.h"
#include "svn/meta/TitleScene.h"
#include "svn/meta/TutorialBuffModel.h"
#include "svn/meta/TutorialHelpNode.h"
#include "svn/meta/VTLMainMenu.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLTile.h"

namespace {

// The tutorial opened from the title in the middle of a saved run: the run's file, its record and its
// kills must come out of it exactly as they went in.
class TutorialScenario : public ScenarioStage {
protected:
    // The record and the kill are filled in before saveGameSettings, and the file is read back
    // after it, so savedSettings_ holds just what the disk held when the tutorial began. The run
    // file is compared byte for byte at the end.
    void SetUp() override {
        ScenarioStage::SetUp();
        GameSettings* settings = getGameSettings();
        settings->pcMap = {PlayerClassWizard, NoPlayerClass, NoPlayerClass, NoPlayerClass};
        settings->currentRun.turnCount = 321;
        settings->currentRun.score = 40;
        settings->currentRun.killer = "Ogre";
        settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Rat", 2, 1), "Rat");
        ASSERT_TRUE(saveGameSettings());
        savedSettings_ = settingsFile();
        savedRun_ = std::string(200, 'r');
        writeFile(VTLMap::kRunSaveFile, savedRun_);
        // The lambda captures the fixture, so TearDown has to take it off the bus before the
        // fixture goes away. It keeps shownNode_ in step with the requested and dismissed
        // messages; readHelp and walkTo depend on that.
        VTLMessageRouter::sharedMessageController()->setTap([this](VTLMessage& message) {
            // A message without a help node gives null here, so the type and the pointer are both
            // checked before the node is used.
            auto* node = dynamic_cast<TutorialHelpNode*>(message.objectForArg(MessageArgNode));
            if (node != nullptr && message.getType() == MessageTypeTutorialNodeRequested) {
                titles.push_back(node->getTitleLabel()->getString());
                shownNode_ = node;
            } else if (message.getType() == MessageTypeTutorialNodeDismissed) {
                shownNode_ = nullptr;
            }
            // Messages carrying no string are logged too, with empty text, since most searches go
            // by type alone.
            auto* text = dynamic_cast<engine::String*>(message.objectForArg(MessageArgText));
            tapped.push_back({message.getType(), text != nullptr ? text->getString() : "", frame_});
        });
    }
    void TearDown() override {
        // Removed before the base teardown, so that no message posted while the stage comes down
        // reaches this fixture.
        VTLMessageRouter::sharedMessageController()->setTap(nullptr);
        ScenarioStage::TearDown();
    }

    // From the title's main menu, down to the Tutorial entry and in.
    void openTutorial() {
        auto* opening = new TitleScene();
        opening->autorelease();
        show(opening);
        TitleScene* title = running<TitleScene>();
        ASSERT_NE(title, nullptr);
        // Twenty frames are 0.67 s, just past the 0.6 s for which the title holds back input; a
        // key typed sooner would be lost.
        play(20);
        ASSERT_NE(title->getMainMenu()->getButton(VTLMainMenu::kContinueSlot), nullptr);
        // The selection starts wherever the menu puts it, so the loop looks at the index before
        // each press. Eight presses bound it, and the assertion after it catches an entry that was
        // never reached.
        for (int i = 0; i < 8 && title->getMainMenu()->getSelectedIndex() != VTLMainMenu::kTutorialSlot;
             ++i) {
            type("q");
        }
        ASSERT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kTutorialSlot);
        type("v");
        // playUntil gives -1 when 600 frames (20 s) pass without a game scene, so the comparison
        // with 0 covers the timeout as well.
        ASSERT_GT(playUntil<GameScene>(30 * 20), 0);
        play(2);
    }
    // Frames one at a time, every held picture let go first, noting each sound effect played.
    void playFrames(int count) {
        // The counter goes up before the frame runs, so messages and effects of the same frame
        // carry the same number. Clearing the audio calls after each frame keeps one effect from
        // being noted again in the next.
        for (int i = 0; i < count; ++i) {
            ++frame_;
            play(1);
            for (const engine::AudioCall& call : audio.calls()) {
                if (call.name == "playEffect") {
                    effects.push_back({call.fileName(), frame_});
                }
            }
            audio.clearCalls();
        }
    }
    // Adding 0.5 rounds to the nearest frame, as the cast alone would cut off a product that lands
    // just under a whole number: 5.2 s is 156 frames, not 155.
    void seconds(float duration) { playFrames(static_cast<int>(duration * 30.0f + 0.5f)); }
    // A report made while the record is locked from the last one would be dropped.
    void waitForTheRecord() {
        // Waits at most 30 frames, one second, and then carries on even if the record is still
        // locked.
        for (int i = 0; i < 30 && getController(1)->getLockTimer() > 0.0f; ++i) {
            playFrames(1);
        }
    }
    // The buttons are down for one frame and an empty report follows, so each call stands for a
    // separate press and costs two frames on top of any wait for the lock.
    void press(Buttons buttons) {
        waitForTheRecord();
        report(1, buttons);
        playFrames(1);
        report(1, Buttons{});
        playFrames(1);
    }
    // Pages to the end of the shown help node with R1 and closes it with O.
    void readHelp() {
        // Pages count from 0: with three pages, pages 0 and 1 get R1 and page 2 gets O, three
        // presses in all. Twelve presses are enough for the longest node read here, which has
        // eight pages. With no node open the loop does nothing and the check passes.
        for (int guard = 0; guard < 12 && shownNode_; ++guard) {
            Buttons next;
            if (shownNode_->getCurrentPage() + 1 < shownNode_->getPageCount()) {
                next.r1 = true;
            } else {
                next.faceDown = true;
            }
            press(next);
        }
        // A fatal assertion leaves just this helper, not the test, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(shownNode_) << "the help node did not close";
    }
    // One stick step: pushed for a frame, let go, then the frames until the turn ends or is held.
    void step(_VTLDirection direction) {
        // Moving from the origin turns the direction into a unit offset, which serves as the
        // stick's position.
        waitForTheRecord();
        const MapPoint offset = mapPointInDirection(MapPoint(0, 0), direction);
        stick(1, static_cast<float>(offset.x), static_cast<float>(offset.y));
        playFrames(1);
        stick(1, 0.0f, 0.0f);
        // The mark is taken after the pushed frame, so messages from earlier turns cannot end the
        // wait. A turn that ends or is held gets one more frame to settle; after 150 frames (5 s)
        // the helper returns without failing, and callers judge the result by position or title.
        const std::size_t before = tapped.size();
        for (int i = 0; i < 150; ++i) {
            playFrames(1);
            for (std::size_t index = before; index < tapped.size(); ++index) {
                if (tapped[index].type == MessageTypeTurnEnded ||
                    tapped[index].type == MessageTypeHoldTurns) {
                    playFrames(1);
                    return;
                }
            }
        }
    }
    // The first step of a shortest walk over free floor onto `goal`, or none.
    static std::optional<_VTLDirection> wayTo(MapPoint goal) {
        VTLMap* map = VTLMap::getSharedMap();
        const MapPoint start = wizard()->getMapPoint();
        // Breadth-first search in which this map is both the visited set and the answer: each cell
        // stores the first direction of the way to it. From (13, 14) to (13, 17) over free floor,
        // (13, 15) stores the direction that reached it and the next two cells copy it, so no path
        // has to be traced back.
        std::map<std::pair<int, int>, _VTLDirection> firstStep;
        std::deque<MapPoint> open{start};
        firstStep[{start.x, start.y}] = DirectionNone;
        while (!open.empty()) {
            const MapPoint cell = open.front();
            open.pop_front();
            if (cell == goal) {
                // Standing on the goal already gives none, the same result as no way at all, so a
                // caller that must tell them apart compares the cells first, as walkTo does.
                return cell == start ? std::nullopt : std::optional(firstStep[{cell.x, cell.y}]);
            }
            // The cast relies on the enum values 0 to 3 being the directions of a step.
            for (int d = 0; d < 4; ++d) {
                const auto direction = static_cast<_VTLDirection>(d);
                const MapPoint next = mapPointInDirection(cell, direction);
                if (!map->isOnGrid(next) || firstStep.count({next.x, next.y}) > 0) {
                    continue;
                }
                // The stairs count as blocked so that a walk to somewhere else never crosses them
                // and leaves the level early. The goal is exempt below, which lets the same search
                // lead onto the stairs when they are asked for.
                const bool free =
                    map->getTileAtPoint(next)->canActorEnterTile() && next != map->getStairsDownLocation();
                if (!free && next != goal) {
                    continue;
                }
                firstStep[{next.x, next.y}] = cell == start ? direction : firstStep[{cell.x, cell.y}];
                open.push_back(next);
            }
        }
        return std::nullopt;
    }
    // Stick steps along the shortest way, reading every help node that comes on the way; a step that
    // opens a door leaves the Wizard where she was.
    void walkTo(MapPoint goal) {
        // One step without movement is allowed for a door; a second in a row means she is stuck
        // and fails. The way is searched afresh for every step, because opened doors and moving
        // monsters change the floor.
        int standing = 0;
        for (int guard = 0; guard < 80 && !(wizard()->getMapPoint() == goal); ++guard) {
            const std::optional<_VTLDirection> way = wayTo(goal);
            ASSERT_TRUE(way.has_value()) << "no way to " << goal.x << ", " << goal.y;
            const MapPoint before = wizard()->getMapPoint();
            step(*way);
            // An open help node ends the walk, even short of the goal, and is left for the caller
            // to check and read.
            if (shownNode_) {
                return;
            }
            standing = wizard()->getMapPoint() == before ? standing + 1 : 0;
            ASSERT_LT(standing, 2) << "stuck at " << before.x << ", " << before.y;
        }
    }
    // Needs the Wizard to be carrying the tutorial's buff model, since script() gives null without
    // it.
    int step() const { return script()->getStep(); }
    std::string lastTitle() const { return titles.empty() ? "" : titles.back(); }
    // Pass the size of tapped from before an action to see only what followed it; the default
    // searches the whole test.
    std::vector<int> framesOf(int type, std::size_t from = 0) const {
        std::vector<int> found;
        for (std::size_t index = from; index < tapped.size(); ++index) {
            if (tapped[index].type == type) {
                found.push_back(tapped[index].frame);
            }
        }
        return found;
    }
    static TutorialBuffModel* script() {
        for (engine::Ref* model : *wizard()->getBuffModels()) {
            if (auto* tutorial = dynamic_cast<TutorialBuffModel*>(model)) {
                return tutorial;
            }
        }
        return nullptr;
    }
    static Player* wizard() { return VTLMap::getSharedMap()->getPlayer(PlayerClassWizard); }
    // Null both for a cell without an actor and for an actor that is not a Monster, such as the
    // player.
    static Monster* monsterAt(MapPoint cell) {
        return dynamic_cast<Monster*>(VTLMap::getSharedMap()->actorAtPoint(cell));
    }
    // The Beetle that walks, worth 50 experience.
    static Monster* walkingBeetle() {
        for (engine::Ref* object : *VTLMap::getSharedMap()->getMonsters()) {
            auto* monster = engine::refAs<Monster>(object);
            // The name is not enough, as the level has two Beetles, and the cell is no help for
            // one that moves, so the experience value picks it out.
            if (monster != nullptr && monster->getName() == "Beetle" && monster->getXpValue() == 50) {
                return monster;
            }
        }
        return nullptr;
    }
    // The attacker and the zero health are set before the message goes out, so that whoever
    // handles the death finds both in place.
    static void killedByTheWizard(Monster* monster) {
        ASSERT_NE(monster, nullptr);
        monster->setLastAttacker(wizard());
        monster->setHealth(0.0f);
        VTLMessage* died = VTLMessage::create(MessageTypeActorDied);
        died->setObjectForArg(monster, MessageArgActor);
        VTLMessageRouter::sharedMessageController()->addMessage(died);
    }
    // A missing file reads as an empty string, so a deleted run fails the comparison with
    // savedRun_.
    std::string runFile() const {
        std::ifstream in(writable(VTLMap::kRunSaveFile), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The settings file but the game mode, which the title's difficulty menu sets whenever it is built.
    static std::string withoutGameMode(const std::string& file) {
        std::string kept;
        std::istringstream lines(file);
        for (std::string line; std::getline(lines, line);) {
            // rfind with position 0 tests the start of the line only. Kept lines all get a
            // newline, so a missing one at the end of the file makes no difference.
            if (line.rfind("#gameMode:", 0) != 0) {
                kept += line + "\n";
            }
        }
        return kept;
    }
    void expectTheSavedRunAsItWas() {
        EXPECT_EQ(runFile(), savedRun_);
        EXPECT_EQ(withoutGameMode(settingsFile()), withoutGameMode(savedSettings_))
            << "the run record, the kills and the tables";
        resetGameSettings();
        GameSettings* settings = getGameSettings();
        EXPECT_EQ(settings->currentRun.turnCount, 321);
        EXPECT_EQ(settings->currentRun.score, 40);
        EXPECT_EQ(settings->currentRun.killer, "Ogre");
        ASSERT_EQ(settings->killDictionary->count(), 1u);
        EXPECT_TRUE(VTLMap::saveDataExists()) << "the title offers Continue";
    }

    struct Tapped {
        int type;
        std::string text;
        int frame;
    };
    struct Effect {
        std::string file;
        int frame;
    };
    std::vector<std::string> titles;
    // Only ever grows during a test, so a size noted earlier stays a valid starting index.
    std::vector<Tapped> tapped;
    std::vector<Effect> effects;
    // Advanced by playFrames alone. Frames run through play directly leave it as it is, so timings
    // can be compared only over stretches run with playFrames.
    int frame_ = 0;

private:
    // Holds a reference, so the node can still be asked for its pages while it is being read.
    engine::RefPtr<TutorialHelpNode> shownNode_;
    std::string savedRun_;
    std::string savedSettings_;
};

TEST_F(TutorialScenario, TheTitlesTutorialEntryBuildsTheTutorialAndHomeLeavesTheSavedRunAlone) {
    openTutorial();
    ASSERT_NE(wizard(), nullptr);
    EXPECT_FLOAT_EQ(wizard()->getEnergy(), 40.0f);
    EXPECT_FLOAT_EQ(wizard()->getMaxEnergy(), 40.0f);
    EXPECT_FLOAT_EQ(wizard()->getHealth(), 30.0f);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "The Tutorial! 1 / 2");
    VTLMap* level = VTLMap::getSharedMap();
    ASSERT_NE(level->getTileAtPoint(MapPoint(13, 18))->getItem(), nullptr);
    EXPECT_EQ(level->getTileAtPoint(MapPoint(13, 18))->getItem()->getName(), "Rock");
    const std::vector<std::pair<MapPoint, const char*>> monsters = {{MapPoint(15, 19), "Bat"},
                                                                    {MapPoint(21, 21), "Fortuneteller"},
                                                                    {MapPoint(25, 17), "Beetle"},
                                                                    {MapPoint(29, 17), "Beetle"}};
    for (const auto& [cell, name] : monsters) {
        Monster* monster = monsterAt(cell);
        ASSERT_NE(monster, nullptr) << name;
        EXPECT_EQ(monster->getName(), name);
    }
    EXPECT_FLOAT_EQ(monsterAt(MapPoint(15, 19))->getHealth(), 1.0f);
    EXPECT_EQ(monsterAt(MapPoint(29, 17))->getXpValue(), 50);

    // Two kills before leaving give the tutorial something to write into the kill record; the
    // final check still wants the single entry that SetUp saved.
    killedByTheWizard(monsterAt(MapPoint(15, 19)));
    killedByTheWizard(monsterAt(MapPoint(21, 21)));
    play(5);
    Buttons home;
    home.home = true;
    report(1, home);
    play(1);
    report(1, Buttons{});
    ASSERT_GT(playUntil<TitleScene>(30 * 5), 0);
    play(2);
    expectTheSavedRunAsItWas();
}

// The whole tutorial in order, played through the controller entries: the intro by stick, every lesson
// through to the stairs, the return to the tavern and the ending back at the title. Actions whose menus
// are not there yet (throw, equip, buy, teleport) are made by the calls or messages those menus make.
TEST_F(TutorialScenario, TheWholeTutorialInOrderEndsAtTheTitleAndLeavesTheSavedRunAlone) {
    openTutorial();
    ASSERT_NO_FATAL_FAILURE(readHelp());
    const MapPoint start = wizard()->getMapPoint();
    ASSERT_EQ(start, MapPoint(10, 12));
    // A step that is blocked leaves her at the start, so the step back is made only if she really
    // moved.
    for (_VTLDirection away : {DirectionUp, DirectionDown}) {
        step(away);
        if (!(wizard()->getMapPoint() == start)) {
            step(away == DirectionUp ? DirectionDown : DirectionUp);
        }
    }
    EXPECT_TRUE(framesOf(MessageTypeCutsceneBegan).empty()) << "moving up or down starts nothing";
    ASSERT_EQ(wizard()->getMapPoint(), start);

    const std::size_t introFrom = tapped.size();
    step(DirectionLeft);
    ASSERT_EQ(framesOf(MessageTypeCutsceneBegan, introFrom).size(), 1u);
    ASSERT_FALSE(framesOf(MessageTypeHoldTurns, introFrom).empty());
    const int introAt = framesOf(MessageTypeCutsceneBegan, introFrom).front();
    // Runs past the end of the cutscene, expected at 34 s, so that all its messages are in the log
    // before they are checked.
    seconds(35.0f);
    std::vector<int> lineSeconds;
    for (int frame : framesOf(MessageTypeCutsceneTextRequested, introFrom)) {
        // Adding 15 before dividing by 30 rounds to the nearest second: 265 frames after the start
        // gives 280 / 30 = 9, and so does anything from 255 to 284.
        lineSeconds.push_back((frame - introAt + 15) / 30);
    }
    EXPECT_EQ(lineSeconds, (std::vector<int>{1, 9, 17, 25}));
    const auto crash = std::find_if(effects.begin(), effects.end(),
                                    [](const Effect& e) { return e.file == "BoulderCrash.wav"; });
    ASSERT_NE(crash, effects.end());
    EXPECT_EQ((crash->frame - introAt + 15) / 30, 15);
    ASSERT_EQ(framesOf(MessageTypeCutsceneEnded, introFrom).size(), 1u);
    EXPECT_EQ((framesOf(MessageTypeCutsceneEnded, introFrom).front() - introAt + 15) / 30, 34);
    EXPECT_EQ(framesOf(MessageTypeReleaseTurns, introFrom).size(), 1u);
    EXPECT_TRUE(VTLMap::getSharedMap()->getTileAtPoint(MapPoint(13, 14))->getTraversable());
    EXPECT_EQ(step(), 1);

    ASSERT_NO_FATAL_FAILURE(walkTo(MapPoint(13, 14)));
    EXPECT_EQ(lastTitle(), "Doors 1 / 1");
    ASSERT_NO_FATAL_FAILURE(readHelp());
    EXPECT_EQ(step(), 2);

    ASSERT_NO_FATAL_FAILURE(walkTo(MapPoint(13, 17)));
    EXPECT_EQ(lastTitle(), "Thrown Weapons 1 / 3");
    ASSERT_NO_FATAL_FAILURE(readHelp());
    // The step left and the step right must each open the node again, hence two more titles. The
    // node has to be read in between, or the second step would be made with it still open.
    const std::size_t shownBefore = titles.size();
    step(DirectionLeft);
    ASSERT_NO_FATAL_FAILURE(readHelp());
    step(DirectionRight);
    EXPECT_EQ(titles.size(), shownBefore + 2) << "Thrown Weapons comes at every action end on row 17";
    EXPECT_EQ(lastTitle(), "Thrown Weapons 1 / 3");
    ASSERT_NO_FATAL_FAILURE(readHelp());
    ASSERT_NO_FATAL_FAILURE(walkTo(MapPoint(13, 18)));
    EXPECT_EQ(step(), 3);
    EXPECT_GT(wizard()->getImmobilized(), 0.0f);

    Monster* bat = monsterAt(MapPoint(15, 19));
    ASSERT_NE(bat, nullptr);
    // The throw takes the player a while in the inventory; the Bat has come out of the fog by then.
    seconds(2.0f);
    killedByTheWizard(bat);
    playFrames(2);
    EXPECT_EQ(lastTitle(), "Melee Weapons 1 / 3");
    EXPECT_EQ(bat->getSprite()->getOpacity(), 64);
    EXPECT_FLOAT_EQ(wizard()->getImmobilized(), 0.0f);
    SuperItem* dagger = VTLMap::getSharedMap()->getTileAtPoint(MapPoint(14, 19))->getItem();
    ASSERT_NE(dagger, nullptr);
    EXPECT_EQ(dagger->getName(), "Dagger");
    ASSERT_NO_FATAL_FAILURE(readHelp());
    ASSERT_NO_FATAL_FAILURE(walkTo(MapPoint(14, 19)));
    EXPECT_GT(wizard()->getImmobilized(), 0.0f) << "held on the Dagger";
    wizard()->changeEquipItem(itemWithName("Dagger", false), ItemSlotAutomatic, true);
    playFrames(2);
    EXPECT_FLOAT_EQ(wizard()->getImmobilized(), 0.0f);
    EXPECT_EQ(step(), 5);

    ASSERT_NO_FATAL_FAILURE(killedByTheWizard(monsterAt(MapPoint(21, 21))));
    playFrames(2);
    EXPECT_EQ(lastTitle(), "Damage, Death 1 / 2");
    ASSERT_NO_FATAL_FAILURE(readHelp());
    ASSERT_NO_FATAL_FAILURE(walkTo(MapPoint(21, 20)));
    EXPECT_EQ(lastTitle(), "Ranged Attacks 1 / 4");
    EXPECT_GT(wizard()->getImmobilized(), 0.0f);
    ASSERT_NO_FATAL_FAILURE(readHelp());
    wizard()->changeEquipItem(itemWithName("Wand", false), ItemSlotAutomatic, true);
    playFrames(2);
    EXPECT_FLOAT_EQ(wizard()->getImmobilized(), 0.0f);
    EXPECT_EQ(step(), 8);

    ASSERT_NO_FATAL_FAILURE(walkTo(MapPoint(22, 17)));
    EXPECT_GT(wizard()->getImmobilized(), 0.0f);
    ASSERT_NO_FATAL_FAILURE(killedByTheWizard(walkingBeetle()));
    playFrames(2);
    EXPECT_EQ(lastTitle(), "Leveling Up 1 / 2");
    EXPECT_FLOAT_EQ(wizard()->getSkillPoints(), 0.0f);
    EXPECT_EQ(step(), 11);
    ASSERT_NO_FATAL_FAILURE(readHelp());

    ASSERT_NO_FATAL_FAILURE(killedByTheWizard(monsterAt(MapPoint(25, 17))));
    playFrames(2);
    ASSERT_NO_FATAL_FAILURE(walkTo(MapPoint(30, 20)));
    EXPECT_EQ(lastTitle(), "Skills 1 / 3");
    EXPECT_FLOAT_EQ(wizard()->getSkillPoints(), 1.0f);
    ASSERT_NO_FATAL_FAILURE(readHelp());
    VTLMessage* bought = VTLMessage::create(MessageTypeSkillPurchased);
    bought->setObjectForArg(engine::String::create("Teleport"), MessageArgText);
    VTLMessageRouter::sharedMessageController()->addMessage(bought);
    playFrames(2);
    EXPECT_EQ(lastTitle(), "Using Skills 1 / 8");
    ASSERT_NO_FATAL_FAILURE(readHelp());

    // Teleport's move past the barrels, then a pass (U) to end the action there.
    VTLMap::getSharedMap()->moveActorToPoint(wizard(), MapPoint(30, 22));
    // The move changes the cell on the map; the position is set as well so that the two agree
    // before the pass ends the action.
    wizard()->setPosition(VTLMap::centerOfPoint(MapPoint(30, 22)));
    Buttons pass;
    pass.faceLeft = true;
    press(pass);
    seconds(2.0f);
    EXPECT_EQ(lastTitle(), "Energy 1 / 3");
    ASSERT_NO_FATAL_FAILURE(readHelp());
    ASSERT_NO_FATAL_FAILURE(walkTo(MapPoint(28, 23)));
    EXPECT_EQ(lastTitle(), "Stairs 1 / 4");
    ASSERT_NO_FATAL_FAILURE(readHelp());
    EXPECT_EQ(step(), 15);

    const std::size_t returnFrom = tapped.size();
    // Only a single step is taken, so the walk before it has to end right beside the stairs.
    const std::optional<_VTLDirection> toStairs = wayTo(VTLMap::getSharedMap()->getStairsDownLocation());
    ASSERT_TRUE(toStairs.has_value());
    step(*toStairs);
    ASSERT_EQ(framesOf(MessageTypeStairsRequested, returnFrom).size(), 1u);
    seconds(5.2f);
    EXPECT_EQ(wizard()->getMapPoint(), MapPoint(8, 12));
    EXPECT_EQ(wizard()->getPosition(), engine::Vec2(340.0f, 500.0f));
    seconds(10.0f);
    EXPECT_EQ(lastTitle(), "Hunger 1 / 3");
    EXPECT_EQ(step(), 16);
    ASSERT_NO_FATAL_FAILURE(readHelp());

    SuperItem* food = VTLMap::getSharedMap()->getTileAtPoint(MapPoint(8, 12))->getItem();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->getName(), "Roasted Food");
    const std::size_t endingFrom = tapped.size();
    VTLMessage* eaten = VTLMessage::create(MessageTypeItemUseTriggered);
    eaten->setObjectForArg(food, MessageArgItem);
    VTLMessageRouter::sharedMessageController()->addMessage(eaten);
    playFrames(1);
    ASSERT_FALSE(framesOf(MessageTypeCutsceneTextRequested, endingFrom).empty());
    const int endingAt = framesOf(MessageTypeCutsceneTextRequested, endingFrom).front();
    // Sent while the ending is already running: it must neither start the ending again, which
    // would add to the four lines of text, nor shift its end at 42 s.
    VTLMessage* again = VTLMessage::create(MessageTypeItemUseTriggered);
    again->setObjectForArg(itemWithName("Roasted Food", false), MessageArgItem);
    VTLMessageRouter::sharedMessageController()->addMessage(again);
    // The limit of 45 s lies beyond the expected 42 s, so a late ending fails on its timing and a
    // missing one on the scene check.
    while (running<TitleScene>() == nullptr && frame_ - endingAt < 30 * 45) {
        playFrames(1);
    }
    ASSERT_NE(running<TitleScene>(), nullptr);
    EXPECT_NEAR(frame_ - endingAt, 30 * 42, 2);
    EXPECT_EQ(framesOf(MessageTypeCutsceneTextRequested, endingFrom).size(), 4u)
        << "a second Roasted Food changes nothing";
    play(2);
    expectTheSavedRunAsItWas();
}

// A death in the tutorial: the score screen shows the table without the run, and the title follows.
TEST_F(TutorialScenario, ADeathInTheTutorialGoesThroughTheScoresToTheTitleAndLeavesTheSavedRunAlone) {
    openTutorial();
    ASSERT_NO_FATAL_FAILURE(readHelp());
    // The Bat is named as the attacker so that the death has a killer other than the saved "Ogre",
    // which the final check expects to find unchanged.
    wizard()->setLastAttacker(monsterAt(MapPoint(15, 19)));
    wizard()->setHealth(0.0f);
    VTLMessage* died = VTLMessage::create(MessageTypeActorDied);
    died->setObjectForArg(wizard(), MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(died);
    ASSERT_GT(playUntil<ScoreScene>(30 * 12), 0);
    play(30);
    pressO(1);
    play(2);
    // O is let go before it is pressed again, so that the second report counts as a new press.
    report(1, Buttons{});
    play(30);
    EXPECT_NE(running<ScoreScene>(), nullptr) << "the first O shows the table";
    pressO(1);
    play(2);
    report(1, Buttons{});
    ASSERT_GT(playUntil<TitleScene>(30 * 10), 0);
    play(2);
    expectTheSavedRunAsItWas();
}

}  // namespace
