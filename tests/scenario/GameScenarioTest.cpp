/*
 * Drives the game through its controller entries and compares what comes out of it with expected
 * messages, frames, music, scenes and saved files. `Scenario` owns the driving: it sets up a
 * seeded game, steps frames, reports inputs and keeps a log of inputs and delivered messages.
 * `GameScenarioTest` owns the audio recorder and the checks, and its stages find their evidence by
 * remembering the log's size before an input and reading from there. `begin` has to come before
 * any stepping and `end` after it, and the stages of `play` carry on from the state the previous
 * one left.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/time/Director.h"
#include "support/ControllerRecords.h"
#include "support/FlowResources.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/HudLayer.h"
#include "svn/interface/MaskNode.h"
#include "svn/loop/AgentActionsController.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameInputLayerController.h"
#include "svn/loop/GameScene.h"
#include "svn/loop/MonsterController.h"
#include "svn/loop/PlayerController.h"
#include "svn/loop/TurnController.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/ScoreScene.h"
#include "svn/meta/TitleScene.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"

// One whole game as a player plays it: a new game from the title, a step, a fight, a pass, the stairs
// to the next level, and passing there until a monster kills the player and the score screen comes.
// Every input goes through the activity's controller entries, one frame of 1/30 s at a time, and every
// delivered message is tapped off the bus.
namespace {

// Thirty frames make a second, so the frame counts below read as time: 75 is 2.5 s and 150 is 5 s.
constexpr float kFrame = 1.0f / 30.0f;
constexpr long kSeed = 20240611;
constexpr int kTurnFrames = 150;

// A delivered message as the tap saw it. The text is copied out, so an entry stays valid after its
// message is gone, and is empty when the message carries no string.
struct Tapped {
    int type;
    std::string text;
    int frame;
};

// Holds the audio device by reference, so the device has to outlive it. While a game runs, the tap
// refers back to this object, and `end` must come before it is destroyed.
class Scenario {
public:
    explicit Scenario(engine::RecordingAudioDevice& audio) : audio_(audio) {}

    void begin(PlayerClass playerClass = PlayerClassCrusader) {
        tapped.clear();
        inputs.clear();
        frame_ = 0;
        flow_test::openFlowResources(audio_);
        resetControllerRecords();
        // Seeded before the scene is made, so that random draws made while the level is built
        // repeat from run to run as well.
        srand48(kSeed);
        resetGameSettings();
        GameSettings* settings = getGameSettings();
        settings->pcMap = {playerClass, NoPlayerClass, NoPlayerClass, NoPlayerClass};
        // What the title does for a new game.
        settings->currentRun = HighScoreEntry();
        settings->killDictionary = engine::Dictionary::create();
        // Set before the scene starts, or the opening messages would go by untapped; the first
        // stage counts one `MessageTypeGameBegan`. The lambda reads `frame_` at delivery, which
        // stamps a message with the frame it arrives in.
        VTLMessageRouter::sharedMessageController()->setTap([this](VTLMessage& message) {
            auto* text = dynamic_cast<engine::String*>(message.objectForArg(MessageArgText));
            tapped.push_back({message.getType(), text != nullptr ? text->getString() : "", frame_});
        });
        auto* scene = new GameScene(nullptr);
        scene->autorelease();
        engine::Director::getInstance().runWithScene(scene);
    }
    // The tap goes first, so nothing sent while the resources close reaches the log. A test that
    // plays twice calls this by hand between the games, and `TearDown` calls it again at the end.
    void end() {
        VTLMessageRouter::sharedMessageController()->setTap(nullptr);
        resetControllerRecords();
        flow_test::closeFlowResources();
    }

    // The counter rises before the loop runs, so messages of the first frame are stamped 1. A
    // count of zero or less runs nothing, which matters where callers pass a target frame minus
    // the current one.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame_;
            engine::Director::getInstance().mainLoop(kFrame);
        }
    }
    int frame() const { return frame_; }

    // The activity's entries, as a pad on controller 1 reports.
    void stick(float x, float y) {
        // Letting the stick go is a report too, so a step leaves two entries here. An offset of
        // (0, 1) is kept as "stick 0.000000 1.000000".
        inputs.push_back("stick " + std::to_string(x) + " " + std::to_string(y));
        Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(nullptr, nullptr, 1, x, y, 0, 0, 0, 0);
    }
    void pressU() {
        // Waiting comes before the entry is logged and sent, so a logged press is one made with
        // the lock run down or after the full wait of 30 frames. The button is then held for one
        // frame and released by the second report.
        waitForTheRecord();
        inputs.push_back("U");
        Java_com_cindral_VTL_VantrelsOuya_updateController(nullptr, nullptr, 1, false, false, false, true,
                                                           false, false, false, false, false, false, false,
                                                           false, false, 99);
        frames(1);
        Java_com_cindral_VTL_VantrelsOuya_updateController(nullptr, nullptr, 1, false, false, false, false,
                                                           false, false, false, false, false, false, false,
                                                           false, false, 99);
    }
    void pressHome() {
        waitForTheRecord();
        inputs.push_back("Home");
        Java_com_cindral_VTL_VantrelsOuya_updateController(nullptr, nullptr, 1, false, false, false, false,
                                                           false, false, false, false, false, false, false,
                                                           false, true, 99);
        frames(1);
        Java_com_cindral_VTL_VantrelsOuya_updateController(nullptr, nullptr, 1, false, false, false, false,
                                                           false, false, false, false, false, false, false,
                                                           false, false, 99);
    }
    // One stick step: pushed for a frame, let go, then the frames until the turn is over.
    void step(_VTLDirection direction) {
        waitForTheRecord();
        // The neighbour of (0, 0) in the given direction is itself the unit offset, so its
        // coordinates serve directly as the stick's axes.
        const MapPoint offset = mapPointInDirection(MapPoint(0, 0), direction);
        stick(static_cast<float>(offset.x), static_cast<float>(offset.y));
        frames(1);
        stick(0.0f, 0.0f);
        settle();
    }
    // A report made while the record is locked from the last one would be dropped.
    void waitForTheRecord() {
        // The lock timer runs down as frames pass; the limit of 30 keeps a lock that never clears
        // from hanging the test.
        for (int i = 0; i < 30 && getController(1)->getLockTimer() > 0.0f; ++i) {
            frames(1);
        }
    }
    // Frames until a turn ends, the turns are held or a scene comes, at most a few seconds' worth.
    void settle() {
        // Taken after the input's own frame, so a turn end delivered before this call doesn't
        // count. Messages from here on are searched again after each frame.
        const std::size_t before = tapped.size();
        for (int i = 0; i < kTurnFrames; ++i) {
            frames(1);
            for (std::size_t index = before; index < tapped.size(); ++index) {
                if (tapped[index].type == MessageTypeTurnEnded ||
                    tapped[index].type == MessageTypeHoldTurns) {
                    // One more frame after the end lets follow-up messages be tapped before the
                    // caller looks at the log. If neither message comes, the loop gives up after
                    // 150 frames without reporting it, and the caller's own checks have to notice.
                    frames(1);
                    return;
                }
            }
        }
    }
    // `wanted` is a filter and not a sequence: the result keeps the order of delivery and any
    // repeats, so a test can compare it with an exact list.
    std::vector<int> typesSince(std::size_t from, std::initializer_list<int> wanted) const {
        std::vector<int> found;
        for (std::size_t index = from; index < tapped.size(); ++index) {
            if (std::find(wanted.begin(), wanted.end(), tapped[index].type) != wanted.end()) {
                found.push_back(tapped[index].type);
            }
        }
        return found;
    }
    // `from` must not be past the end of `tapped`; a size remembered earlier in the same game is
    // fine, because the log just grows until the next `begin`.
    int countOf(int type, std::size_t from = 0) const {
        return static_cast<int>(std::count_if(tapped.begin() + static_cast<std::ptrdiff_t>(from),
                                              tapped.end(),
                                              [type](const Tapped& entry) { return entry.type == type; }));
    }

    static VTLMap* level() { return VTLMap::getSharedMap(); }
    static Player* crusader() {
        return level() != nullptr ? level()->getPlayer(PlayerClassCrusader) : nullptr;
    }
    // The one player of the level, whatever its class.
    static Player* anyPlayer() {
        // Slots of the player list can be empty, so the first filled one is taken. A level has to
        // be loaded when this is called.
        for (const engine::RefPtr<Player>& player : level()->getPlayers()) {
            if (player) {
                return player.get();
            }
        }
        return nullptr;
    }

    // The first step of a shortest walk over free floor to a cell beside `goal` (or onto it when
    // `onto`), or none.
    static std::optional<_VTLDirection> wayTo(MapPoint goal, bool onto) {
        // A breadth-first search: cells leave the queue in order of distance, so the first arrival
        // is a nearest one. `firstStep` marks the visited cells and also remembers by which step
        // from the start each was reached, which saves walking the path back.
        VTLMap* map = level();
        const MapPoint start = anyPlayer()->getMapPoint();
        std::map<std::pair<int, int>, _VTLDirection> firstStep;
        std::deque<MapPoint> open{start};
        firstStep[{start.x, start.y}] = DirectionNone;
        while (!open.empty()) {
            const MapPoint cell = open.front();
            open.pop_front();
            const bool arrived = onto ? cell == goal : cell.isAdjacent(goal);
            if (arrived && cell != start) {
                return firstStep[{cell.x, cell.y}];
            }
            // The start already fulfils the request, so there is no step to give. The same empty
            // result means no way exists, so callers test for adjacency before they ask.
            if (arrived) {
                return std::nullopt;
            }
            for (int d = 0; d < 4; ++d) {
                const auto direction = static_cast<_VTLDirection>(d);
                const MapPoint next = mapPointInDirection(cell, direction);
                // The shop and treasures count as blocked, which makes the walk go round them.
                const bool free = map->getTileAtPoint(next)->canActorEnterTile() &&
                                  map->actorAtPoint(next) == nullptr && next != map->getShopLocation() &&
                                  !map->isTreasureAtLocation(next);
                // The goal itself may be occupied, since a walk onto it would otherwise never
                // arrive.
                if ((!free && next != goal) || firstStep.count({next.x, next.y}) > 0) {
                    continue;
                }
                // Cells next to the start record their own direction and farther ones inherit it:
                // a cell reached by going down and then right still stores down, the step to make
                // now.
                firstStep[{next.x, next.y}] = cell == start ? direction : firstStep[{cell.x, cell.y}];
                open.push_back(next);
            }
        }
        return std::nullopt;
    }

    std::vector<Tapped> tapped;
    std::vector<std::string> inputs;

private:
    engine::RecordingAudioDevice& audio_;
    int frame_ = 0;
};

class GameScenarioTest : public ::testing::Test {
protected:
    void TearDown() override { scenario.end(); }

    std::string playedMusic(bool* loops = nullptr) const {
        // Searches from the newest call back, so the result is the track asked for last, or an
        // empty string if there was none. `loops` is written just when a track is found, which is
        // why callers set it to the opposite of what they expect.
        for (auto call = audio.calls().rbegin(); call != audio.calls().rend(); ++call) {
            if (call->name == "playMusic") {
                if (loops != nullptr) {
                    *loops = call->loop;
                }
                return call->fileName();
            }
        }
        return "";
    }
    static std::vector<std::string> kinds(_messageType type) {
        std::vector<std::string> found;
        // Lists the receivers in the order the router holds them. Neighbours of the same kind are
        // folded into one entry, and a receiver that matches none of the tested classes is called
        // "buff".
        for (VTLController* receiver : VTLMessageRouter::sharedMessageController()->receiversOf(type)) {
            std::string kind = dynamic_cast<PlayerController*>(receiver) != nullptr           ? "player"
                               : dynamic_cast<GameInputLayerController*>(receiver) != nullptr ? "input"
                               : dynamic_cast<MonsterController*>(receiver) != nullptr        ? "monster"
                               : dynamic_cast<AgentActionsController*>(receiver) != nullptr   ? "chooser"
                               : dynamic_cast<HudLayer*>(receiver) != nullptr                 ? "hud"
                               : dynamic_cast<TurnController*>(receiver) != nullptr           ? "turn"
                                                                                              : "buff";
            if (found.empty() || found.back() != kind) {
                found.push_back(kind);
            }
        }
        return found;
    }
    // Takes the first monster and returns null when there is none; it doesn't check that there are
    // no others, so callers check the name.
    static Monster* onlyMonster() {
        VTLMap* map = Scenario::level();
        return map->getNumMonsters() > 0 ? static_cast<Monster*>(map->getMonsters()->objectAtIndex(0))
                                         : nullptr;
    }
    // An unreadable file gives an empty string, so a test has to check that the bytes aren't empty
    // before a comparison of them means anything.
    static std::string settingsBytes() {
        return engine::FileUtils::getInstance()
            .getFileData(flow_test::writtenPath(kGameSettingsFileName))
            .value_or("");
    }

    // The whole game; every expectation of the run is checked on the way.
    void play() {
        // A fatal assertion leaves just the stage it stands in, and the stages after it still run,
        // so the first failure reported is the one to look at.
        scenario.begin();
        scenario.frames(1);
        startsOnTheFirstLevel();
        stepsOntoAFreeCell();
        fightsTheBandit();
        passes();
        takesTheStairs();
        diesOnTheSecondLevel();
    }

    void startsOnTheFirstLevel() {
        ASSERT_NE(Scenario::level(), nullptr);
        EXPECT_EQ(Scenario::level()->getLevelNum(), 1);
        EXPECT_EQ(Scenario::level()->getWorldNum(), 1);
        ASSERT_NE(Scenario::crusader(), nullptr);
        EXPECT_EQ(kinds(MessageTypePlayerTurnDecided),
                  (std::vector<std::string>{"player", "buff", "hud", "turn"}));
        EXPECT_EQ(kinds(MessageTypeActorDied),
                  (std::vector<std::string>{"player", "monster", "chooser", "turn"}));
        EXPECT_EQ(kinds(MessageTypeLevelChangeRequested), std::vector<std::string>{"input"});
        EXPECT_EQ(scenario.countOf(MessageTypeGameBegan), 1);
        bool loops = false;
        EXPECT_EQ(playedMusic(&loops), "BanditHole.mp3");
        EXPECT_TRUE(loops);
        EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.1f);
        engine::Sprite* stairs = Scenario::level()->getUpStairsOverhang();
        ASSERT_NE(stairs, nullptr);
        // One frame has already run, so this stops on frame 28, before the one-second mark at 30,
        // and the next three reach 31, just past it.
        scenario.frames(27);
        EXPECT_EQ(stairs->numberOfRunningActions(), 0u);
        scenario.frames(3);
        EXPECT_EQ(stairs->numberOfRunningActions(), 1u) << "the stairs crumble 1 s in";
        scenario.frames(10);
    }

    void stepsOntoAFreeCell() {
        Player* player = Scenario::crusader();
        const MapPoint from = player->getMapPoint();
        // The level must leave the cell below free, or the push would not be a plain move and the
        // messages expected below would differ.
        ASSERT_TRUE(
            Scenario::level()->getTileAtPoint(mapPointInDirection(from, DirectionDown))->canActorEnterTile());
        const std::size_t mark = scenario.tapped.size();
        scenario.step(DirectionDown);
        // The types are given as numbers, and the whole filtered order has to match: 33 follows
        // each of 28, 29, 30 and 31, and 32 closes the turn.
        EXPECT_EQ(scenario.typesSince(mark, {2, 18, 28, 29, 30, 31, 33, 32}),
                  (std::vector<int>{2, 18, 28, 33, 29, 33, 30, 33, 31, 33, 32}));
        EXPECT_EQ(player->getMapPoint(), mapPointInDirection(from, DirectionDown));
        EXPECT_EQ(getGameSettings()->currentRun.turnCount, 1);
    }

    void fightsTheBandit() {
        Player* player = Scenario::crusader();
        // The reference keeps the bandit alive past its death, so that its health can still be
        // read at the end.
        engine::RefPtr<Monster> bandit(onlyMonster());
        ASSERT_TRUE(bandit);
        ASSERT_EQ(bandit->getName(), "Bandit");
        for (int turn = 0; turn < 60 && !bandit->getMapPoint().isAdjacent(player->getMapPoint()); ++turn) {
            const std::optional<_VTLDirection> way = Scenario::wayTo(bandit->getMapPoint(), false);
            // The loop has ruled out adjacency, so no way means the path is shut for now. Passing
            // gives the monsters a turn to move, and it uses up one of the 60 tries.
            if (!way) {
                scenario.pressU();
                scenario.settle();
                continue;
            }
            scenario.step(*way);
        }
        ASSERT_TRUE(bandit->getMapPoint().isAdjacent(player->getMapPoint()));
        const int experience = player->getXP();
        const std::size_t mark = scenario.tapped.size();
        scenario.step(directionToPoint(player->getMapPoint(), bandit->getMapPoint()));
        const std::vector<int> fight = scenario.typesSince(mark, {5, 18, 25, 26, 39, 17, 32});
        // Guards the indexing below. The first six entries and the last two are fixed; what comes
        // between them is left open.
        ASSERT_GE(fight.size(), 7u);
        EXPECT_EQ(std::vector<int>(fight.begin(), fight.begin() + 5), (std::vector<int>{5, 18, 25, 26, 39}));
        EXPECT_EQ(fight[5], 17);
        // The turn ends once the blow is answered; the HUD then clears its log line with an empty one.
        EXPECT_EQ(std::vector<int>(fight.end() - 2, fight.end()), (std::vector<int>{32, 39}));
        std::string blow;
        // Takes the first log line that has text. Empty ones are skipped, since the HUD sends them
        // to clear its line.
        for (std::size_t index = mark; index < scenario.tapped.size() && blow.empty(); ++index) {
            if (scenario.tapped[index].type == MessageTypeLogRequested) {
                blow = scenario.tapped[index].text;
            }
        }
        // `rfind` with position 0 can match at the very start alone, which makes this a test for
        // the prefix.
        EXPECT_EQ(blow.rfind("Crusader attacked Bandit. ", 0), 0u) << blow;
        EXPECT_NE(blow.find(" damage."), std::string::npos) << blow;
        EXPECT_EQ(scenario.countOf(MessageTypeActorDied), 1);
        EXPECT_LE(bandit->getHealth(), 0.0f);
        EXPECT_EQ(player->getXP(), experience + 7);
        auto* entry = getGameSettings()->killDictionary->objectForKeyAs<MonsterKillDictionaryEntry>("Bandit");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->killCount, 1);
    }

    void passes() {
        // Marked before the press, so a message sent in the very frame of the input is searched
        // too.
        const std::size_t mark = scenario.tapped.size();
        scenario.pressU();
        scenario.settle();
        bool said = false;
        for (std::size_t index = mark; index < scenario.tapped.size(); ++index) {
            said = said || scenario.tapped[index].text == "Crusader passed turn.";
        }
        EXPECT_TRUE(said);
    }

    void takesTheStairs() {
        // Held across the change of level, so the pointer compared later is sure to belong to this
        // same player.
        engine::RefPtr<Player> player(Scenario::crusader());
        const MapPoint stairs = Scenario::level()->getStairsDownLocation();
        // A run save of 100 bytes is planted here, so that the size of 0 found on the next level
        // shows the change of level emptied it.
        ASSERT_TRUE(engine::FileUtils::getInstance().writeFileAtomically(
            flow_test::writtenPath(VTLMap::kRunSaveFile), std::string(100, 'r')));
        for (int turn = 0; turn < 60 && !player->getMapPoint().isAdjacent(stairs); ++turn) {
            const std::optional<_VTLDirection> way = Scenario::wayTo(stairs, false);
            ASSERT_TRUE(way) << "the stairs can be reached";
            scenario.step(*way);
        }
        // Keeping the old turn controller alive means its address can't be given to a new one, so
        // the later comparison really tells the two apart.
        engine::RefPtr<VTLController> oldTurns(
            VTLMessageRouter::sharedMessageController()->receiversOf(MessageTypeHoldTurns).back());
        engine::Scene* first = engine::Director::getInstance().getRunningScene();
        const std::size_t mark = scenario.tapped.size();
        const MapPoint offset = stairs - player->getMapPoint();
        // The push is made by hand because `step` would settle for up to 150 frames, far past the
        // scene change that is due 30 frames after the exit.
        scenario.waitForTheRecord();
        scenario.stick(static_cast<float>(offset.x), static_cast<float>(offset.y));
        scenario.frames(1);
        scenario.stick(0.0f, 0.0f);
        scenario.frames(12);
        EXPECT_EQ(scenario.typesSince(mark, {16, 40, 41}), (std::vector<int>{16, 40, 41}));
        int exitFrame = 0;
        for (std::size_t index = mark; index < scenario.tapped.size(); ++index) {
            exitFrame = scenario.tapped[index].type == MessageTypeAllPlayersExited
                            ? scenario.tapped[index].frame
                            : exitFrame;
        }
        // With an exit on frame 500 and the count at 510 this gives 20. Running 19 stops on 529,
        // where the old scene must still be up, and three more reach 532, where it must be gone.
        const int framesLeft = exitFrame + 30 - scenario.frame();
        scenario.frames(framesLeft - 1);
        EXPECT_EQ(engine::Director::getInstance().getRunningScene(), first);
        scenario.frames(3);
        EXPECT_NE(engine::Director::getInstance().getRunningScene(), first)
            << "the next level a second later";
        ASSERT_NE(Scenario::level(), nullptr);
        EXPECT_EQ(Scenario::level()->getLevelNum(), 2);
        EXPECT_EQ(Scenario::crusader(), player.get()) << "the same player goes on";
        EXPECT_EQ(engine::FileUtils::getInstance().getFileSize(flow_test::writtenPath(VTLMap::kRunSaveFile)),
                  0);
        EXPECT_NE(VTLMessageRouter::sharedMessageController()->receiversOf(MessageTypeHoldTurns).back(),
                  oldTurns.get());
        // The same list as on the first level; receivers left over from the old scene would show
        // up as extra entries.
        EXPECT_EQ(kinds(MessageTypeActorDied),
                  (std::vector<std::string>{"player", "monster", "chooser", "turn"}));
        EXPECT_EQ(playedMusic(), "BanditHole.mp3");
    }

    void diesOnTheSecondLevel() {
        Player* player = Scenario::crusader();
        engine::RefPtr<Monster> ogre(onlyMonster());
        ASSERT_TRUE(ogre);
        ASSERT_EQ(ogre->getName(), "Ogre");
        // Near enough to be noticed, then the player waits for the ogre.
        for (int turn = 0;
             turn < 60 && cheapDistanceBetweenPoints(ogre->getMapPoint(), player->getMapPoint()) > 3;
             ++turn) {
            // No passing here, unlike with the bandit: a shut way to the ogre fails the stage.
            const std::optional<_VTLDirection> way = Scenario::wayTo(ogre->getMapPoint(), false);
            ASSERT_TRUE(way);
            scenario.step(*way);
        }
        // Ends as soon as the player's health is gone, so no further input is made after the
        // death; 100 passes are the limit if the ogre never comes.
        for (int turn = 0; turn < 100 && player->getHealth() > 0.0f; ++turn) {
            scenario.pressU();
            scenario.settle();
        }
        ASSERT_LE(player->getHealth(), 0.0f) << "the ogre finds the player";
        const HighScoreEntry& run = getGameSettings()->currentRun;
        EXPECT_EQ(run.killer, "Ogre");
        EXPECT_EQ(run.level, 2);
        EXPECT_EQ(run.world, 1);
        EXPECT_EQ(run.pc, PlayerClassCrusader);
        EXPECT_EQ(run.armorClass, ArmorClassChain);
        // Counted over the whole game, so the death is the one event that held the turns, and the
        // search below can take its frame from that message.
        EXPECT_EQ(scenario.countOf(MessageTypeHoldTurns), 1);
        bool loops = true;
        EXPECT_EQ(playedMusic(&loops), "Death.mp3");
        EXPECT_FALSE(loops);
        EXPECT_FALSE(settingsBytes().empty()) << "the settings are saved at the death";

        int deathFrame = 0;
        for (const Tapped& entry : scenario.tapped) {
            deathFrame = entry.type == MessageTypeHoldTurns ? entry.frame : deathFrame;
        }
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        MaskNode* mask = Scenario::level()->getMaskOverlay();
        ASSERT_NE(mask, nullptr);
        // Counts labels among the scene's direct children; those nested deeper, such as inside a
        // layer, aren't seen.
        auto labels = [scene] {
            return std::count_if(scene->getChildren().begin(), scene->getChildren().end(),
                                 [](const engine::RefPtr<engine::Node>& child) {
                                     return dynamic_cast<engine::Label*>(child.get()) != nullptr;
                                 });
        };
        // The three marks are checked from both sides. With a death on frame 1000 the fade is due
        // at 1075: nothing may run at 1073, and one action must run at 1076. The label is checked
        // at 1148 and 1151, and the score scene at 1298 and 1302.
        const int fade = deathFrame + 75;
        scenario.frames(fade - 2 - scenario.frame());
        EXPECT_EQ(mask->getOverlay()->numberOfRunningActions(), 0u);
        scenario.frames(3);
        EXPECT_EQ(mask->getOverlay()->numberOfRunningActions(), 1u) << "the fade at 2.5 s";
        scenario.frames(deathFrame + 150 - 2 - scenario.frame());
        EXPECT_EQ(labels(), 0);
        scenario.frames(3);
        EXPECT_EQ(labels(), 1) << "the last word at 5 s";
        scenario.frames(deathFrame + 300 - 2 - scenario.frame());
        EXPECT_EQ(engine::Director::getInstance().getRunningScene(), scene);
        scenario.frames(4);
        EXPECT_NE(dynamic_cast<ScoreScene*>(engine::Director::getInstance().getRunningScene()), nullptr)
            << "the score scene at 10 s";
    }

    engine::RecordingAudioDevice audio;
    Scenario scenario{audio};
};

TEST_F(GameScenarioTest, ANewGameFromTheFirstStepToTheScoreScreen) {
    play();
}

TEST_F(GameScenarioTest, TheSameSeedAndInputsPlayTheSameGame) {
    play();
    // Copies, because `begin` clears both logs for the second game.
    const std::vector<Tapped> firstTapped = scenario.tapped;
    const std::vector<std::string> firstInputs = scenario.inputs;
    const std::string firstSettings = settingsBytes();
    scenario.end();
    play();
    // Compared first, since the inputs aren't a fixed script: the walks are chosen from the state
    // of the level, so a game that drifts may show up here already.
    EXPECT_EQ(scenario.inputs, firstInputs);
    // Fatal, because the loop indexes both logs by the same position.
    ASSERT_EQ(scenario.tapped.size(), firstTapped.size());
    for (std::size_t index = 0; index < firstTapped.size(); ++index) {
        ASSERT_EQ(scenario.tapped[index].type, firstTapped[index].type) << "message " << index;
        ASSERT_EQ(scenario.tapped[index].text, firstTapped[index].text) << "message " << index;
        ASSERT_EQ(scenario.tapped[index].frame, firstTapped[index].frame) << "message " << index;
    }
    // Without this, two games that both failed to write their settings would pass as equal.
    EXPECT_FALSE(firstSettings.empty());
    EXPECT_EQ(settingsBytes(), firstSettings);
}

TEST_F(GameScenarioTest, HomeSavesTheRunAndAContinuedGameGoesOnWhereItWasLeft) {
    scenario.begin(PlayerClassWizard);
    scenario.frames(40);
    Player* wizard = Scenario::anyPlayer();
    ASSERT_NE(wizard, nullptr);
    scenario.step(DirectionDown);
    // The cell and the turn count are taken as plain values, because the level is gone once the
    // title is up and the wizard can't be asked any more.
    const MapPoint cell = wizard->getMapPoint();
    const int turns = getGameSettings()->currentRun.turnCount;
    scenario.pressHome();
    scenario.frames(2);
    EXPECT_NE(dynamic_cast<TitleScene*>(engine::Director::getInstance().getRunningScene()), nullptr);
    EXPECT_GT(engine::FileUtils::getInstance().getFileSize(flow_test::writtenPath(VTLMap::kRunSaveFile)),
              VTLMap::kEmptySaveBytes);
    EXPECT_EQ(Scenario::level(), nullptr);

    // Built with the same null argument as a new game in `begin`. Neither the settings nor the
    // seed are reset here, so what is checked below comes from the saved run and the settings
    // still in memory.
    auto* continued = new GameScene(nullptr);
    continued->autorelease();
    engine::Director::getInstance().replaceScene(continued);
    scenario.frames(2);
    ASSERT_NE(Scenario::level(), nullptr);
    ASSERT_NE(Scenario::anyPlayer(), nullptr);
    EXPECT_EQ(Scenario::anyPlayer()->getPlayerClass(), PlayerClassWizard);
    EXPECT_EQ(Scenario::anyPlayer()->getMapPoint(), cell);
    EXPECT_EQ(getGameSettings()->currentRun.turnCount, turns);
    // Read again from the continued game, so the pass below is measured against its own count and
    // has to add exactly one turn.
    const int before = getGameSettings()->currentRun.turnCount;
    scenario.pressU();
    scenario.settle();
    EXPECT_EQ(getGameSettings()->currentRun.turnCount, before + 1) << "the continued level plays on";
}

}  // namespace
