/*
 * Builds level scenes, drives the director frame by frame and checks the shared map, the game
 * settings, the message receivers, the recorded audio calls and the saved files. start() makes a
 * scene the running one; tests of the stairs call leaving() first, because a new scene with
 * arriving players works out its level from the shared map it finds. The shared map, the global
 * settings and the run save carry state from one scene to the next, so tests prepare these before
 * building a scene and read them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "support/ControllerRecords.h"
#include "support/FlowResources.h"
#include "support/TurnTestSupport.h"
#include "svn/interface/HudLayer.h"
#include "svn/interface/MaskNode.h"
#include "svn/loop/AgentActionsController.h"
#include "svn/loop/GameInputLayerController.h"
#include "svn/loop/GameScene.h"
#include "svn/loop/MonsterController.h"
#include "svn/loop/PlayerController.h"
#include "svn/loop/TurnController.h"
#include "svn/meta/TitleScene.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMapArchiver.h"

namespace {

// Thirty frames make one second, so the tests count delays in frames: 29 stop just short of a
// second and 32 are past it.
constexpr float kFrame = 1.0f / 30.0f;

// The map, the settings, the controller records and the director are shared by the whole process,
// so the flow resources are opened and the records cleared around each test. The audio device is a
// member because playedMusic() reads its call log after the scene has used it.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        flow_test::openFlowResources(audio);
        resetControllerRecords();
        settings = getGameSettings();
    }
    void TearDown() override {
        resetControllerRecords();
        flow_test::closeFlowResources();
    }

    // A scene built as the title builds one, or as the stairs do with the arriving players, and run.
    GameScene* start(engine::Array* players = nullptr) {
        // autorelease() hands the constructor's reference to the pool, so the caller does not own
        // the scene; the director has to hold it for the returned pointer to stay good.
        auto* scene = new GameScene(players);
        scene->autorelease();
        engine::Director::getInstance().replaceScene(scene);
        // replaceScene() only queues the change. The scene becomes the running one in the next
        // mainLoop(), so without this frame getRunningScene() would still give the old one.
        frames(1);
        return scene;
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Director::getInstance().mainLoop(kFrame);
        }
    }
    static VTLMap* level() { return VTLMap::getSharedMap(); }
    // The level just left: a shared level with these numbers.
    static void leaving(int levelNum, int worldNum) {
        // The new map takes the shared place, and its two numbers decide what the next scene
        // builds: 1 and 1 lead to level 2 of world 1, while 4 and 1 lead to level 1 of world 2.
        VTLMap* left = VTLMap::createForLoading();
        left->setLevelNum(levelNum);
        left->setWorldNum(worldNum);
    }
    static Player* newPlayer(PlayerClass playerClass) {
        Player* player = Player::create();
        player->initWithPlayerClass(playerClass);
        return player;
    }
    static engine::Array* arriving(std::vector<Player*> players) {
        engine::Array* array = engine::Array::create();
        for (Player* player : players) {
            array->addObject(player);
        }
        return array;
    }
    static std::vector<VTLController*> receivers(_messageType type) {
        return VTLMessageRouter::sharedMessageController()->receiversOf(type);
    }
    // Keeps the delivery order, so the index of a result tells which receiver hears the message
    // first.
    template <typename T>
    static std::vector<T*> receiversOfKind(_messageType type) {
        std::vector<T*> found;
        for (VTLController* receiver : receivers(type)) {
            if (auto* typed = dynamic_cast<T*>(receiver)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // The kinds of the receivers of the type, in delivery order, each named once.
    static std::vector<std::string> kindsOf(_messageType type) {
        std::vector<std::string> kinds;
        for (VTLController* receiver : receivers(type)) {
            // The first cast that fits names the receiver. Whatever the six casts miss is called
            // "buff"; in the tutorial test that label stands for the Wizard's script.
            std::string kind = dynamic_cast<PlayerController*>(receiver) != nullptr           ? "player"
                               : dynamic_cast<MonsterController*>(receiver) != nullptr        ? "monster"
                               : dynamic_cast<AgentActionsController*>(receiver) != nullptr   ? "chooser"
                               : dynamic_cast<HudLayer*>(receiver) != nullptr                 ? "hud"
                               : dynamic_cast<TurnController*>(receiver) != nullptr           ? "turn"
                               : dynamic_cast<GameInputLayerController*>(receiver) != nullptr ? "input"
                                                                                              : "buff";
            // Only neighbours are folded: player, player, turn gives player, turn, but player,
            // turn, player stays three entries, so a receiver registered out of place still shows
            // up.
            if (kinds.empty() || kinds.back() != kind) {
                kinds.push_back(kind);
            }
        }
        return kinds;
    }
    std::string playedMusic() const {
        // Searches backwards because the log holds the calls of the whole test and the latest
        // track is wanted. Calls with other names are passed over, and with no playMusic call the
        // result is empty.
        for (auto call = audio.calls().rbegin(); call != audio.calls().rend(); ++call) {
            if (call->name == "playMusic") {
                return call->fileName() + (call->loop ? " looping" : " once");
            }
        }
        return "";
    }
    // Where nothing may be saved, the tests accept zero or less; a real save has to be larger than
    // VTLMap::kEmptySaveBytes.
    long savedRunBytes() const {
        return engine::FileUtils::getInstance().getFileSize(flow_test::writtenPath(VTLMap::kRunSaveFile));
    }

    engine::RecordingAudioDevice audio;
    GameSettings* settings = nullptr;
};

// The scene is built by hand instead of through start(), so the checks down to the music see what
// the constructor alone has done, before a frame has run.
TEST_F(GameSceneTest, ANewGameBuildsLevelOneWithItsReceiversInOrderItsMusicAndCrumblingStairs) {
    turn_test::Recorder* began = nullptr;
    auto* scene = new GameScene(nullptr);
    scene->autorelease();
    // The recorder hears only what is posted from here on, so a count of zero means that no start
    // message was still to be delivered when the constructor returned.
    began = turn_test::Recorder::create({MessageTypeGameBegan});
    EXPECT_EQ(began->count(MessageTypeGameBegan), 0) << "posted while the scene was built";
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->getLevelNum(), 1);
    EXPECT_EQ(level()->getWorldNum(), 1);
    EXPECT_EQ(settings->currentRun.level, 1);
    EXPECT_EQ(level()->getScale(), 2.0f);
    EXPECT_EQ(level()->getParent(), scene);
    EXPECT_EQ(level()->getMaskOverlay()->getParent(), scene);
    EXPECT_EQ(level()->getMaskOverlay()->getZOrder(), GameScene::kMaskZ);
    ASSERT_NE(level()->getPlayer(PlayerClassCrusader), nullptr);
    EXPECT_EQ(scene->getInputLayer()->getPlayerForSlot(0), level()->getPlayer(PlayerClassCrusader));
    ASSERT_GT(level()->getNumMonsters(), 0);
    // Messages are delivered in this order. In this list and the next the turn controller comes
    // last, so it hears of a decided turn or a death after the other receivers.
    EXPECT_EQ(kindsOf(MessageTypePlayerTurnDecided),
              (std::vector<std::string>{"player", "buff", "hud", "turn"}));
    EXPECT_EQ(kindsOf(MessageTypeActorDied),
              (std::vector<std::string>{"player", "monster", "chooser", "turn"}));
    EXPECT_EQ(kindsOf(MessageTypeCutsceneBegan), (std::vector<std::string>{"player", "chooser", "hud"}));
    EXPECT_EQ(kindsOf(MessageTypeLevelChangeRequested), std::vector<std::string>{"input"});
    EXPECT_EQ(playedMusic(), "BanditHole.mp3 looping");
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.1f);

    engine::Director::getInstance().replaceScene(scene);
    engine::Sprite* overhang = level()->getUpStairsOverhang();
    ASSERT_NE(overhang, nullptr);
    // 29 frames are 0.97 of a second, so the action must not have begun. Three more make 32, about
    // 1.07 seconds, which leaves some slack for the frame that swaps the scene in and for rounding
    // in the summed times.
    frames(29);
    EXPECT_EQ(overhang->numberOfRunningActions(), 0u);
    frames(3);
    EXPECT_EQ(overhang->numberOfRunningActions(), 1u) << "the stairs crumble a second in";
}

TEST_F(GameSceneTest, ANewGameWithoutAClassInTheFirstSlotStartsWithACrusader) {
    // The first slot is empty while the second holds a Wizard, so the default has to fill slot 0
    // and leave the Wizard in play. The choice is also written back to the settings.
    settings->pcMap = {NoPlayerClass, PlayerClassWizard, NoPlayerClass, NoPlayerClass};
    start();
    EXPECT_EQ(settings->pcMap[0], PlayerClassCrusader);
    EXPECT_NE(level()->getPlayer(PlayerClassCrusader), nullptr);
    EXPECT_NE(level()->getPlayer(PlayerClassWizard), nullptr);
    EXPECT_EQ(level()->getPlayer(PlayerClassCrusader)->getDirection(), DirectionLeft);
}

TEST_F(GameSceneTest, ArrivingPlayersAreBoundInClassOrder) {
    Player* bruiser = newPlayer(PlayerClassBruiser);
    Player* wizard = newPlayer(PlayerClassWizard);
    // Starts invisible, so the 255 expected below can only come from the scene, which has to show
    // arriving players again.
    bruiser->getSprite()->setOpacity(0);
    leaving(1, 1);
    // The Bruiser is handed over first, yet the Wizard gets slot 0: the scene binds by class and
    // does not keep the order of arrival.
    GameScene* scene = start(arriving({bruiser, wizard}));
    EXPECT_EQ(scene->getInputLayer()->getPlayerForSlot(0), wizard);
    EXPECT_EQ(scene->getInputLayer()->getPlayerForSlot(1), bruiser);
    const std::vector<PlayerController*> controllers =
        receiversOfKind<PlayerController>(MessageTypeMoveRequested);
    ASSERT_EQ(controllers.size(), 2u);
    EXPECT_EQ(controllers[0]->getPlayer(), wizard);
    // Controller numbers count from 1 while slots count from 0, so slot 0 answers to controller 1.
    EXPECT_EQ(controllers[0]->getControllerNumber(), 1);
    EXPECT_EQ(controllers[1]->getControllerNumber(), 2);
    EXPECT_EQ(bruiser->getSprite()->getOpacity(), 255);
    // The pointers match because the scene carries over the same player object and not a copy.
    EXPECT_EQ(level()->getPlayer(PlayerClassBruiser), bruiser);
    EXPECT_EQ(level()->getLevelNum(), 2);
}

// One step down the stairs: the numbers of the level left and those expected of the level built.
// The level goes up by one; after level 4 the world goes up instead and the level starts again at
// 1.
struct NextLevelCase {
    const char* name;
    int leftLevel;
    int leftWorld;
    int level;
    int world;
    // The name of a fixture map without folder or extension; an empty name skips the layout check.
    const char* layout;
    const char* music;
};

// Adds the case parameter to the scene fixture, so each case gets its own SetUp() and TearDown().
class NextLevelTest : public GameSceneTest, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelTest, TheStairsLeadToTheNextLevelOnItsLayoutWithItsMusic) {
    const NextLevelCase& c = GetParam();
    // Puts 200 bytes into the run save first. Without them a size of zero later would not show
    // that the scene had emptied the file.
    ASSERT_TRUE(engine::FileUtils::getInstance().writeFileAtomically(
        flow_test::writtenPath(VTLMap::kRunSaveFile), std::string(200, 'x')));
    leaving(c.leftLevel, c.leftWorld);
    start(arriving({newPlayer(PlayerClassCrusader)}));
    EXPECT_EQ(level()->getLevelNum(), c.level);
    EXPECT_EQ(level()->getWorldNum(), c.world);
    EXPECT_EQ(settings->currentRun.level, c.level);
    EXPECT_EQ(settings->currentRun.world, c.world);
    EXPECT_EQ(savedRunBytes(), 0) << "the run save is truncated";
    EXPECT_EQ(playedMusic(), std::string(c.music) + " looping");
    if (*c.layout != '\0') {
        // The whole text is compared with the fixture. If that file can't be read, the "?" makes
        // the comparison fail instead of an empty optional being read.
        const std::optional<std::string> shipped = engine::FileUtils::getInstance().getFileData(
            VTL_FIXTURES_DIR "/flow/" + std::string(c.layout) + ".map");
        EXPECT_EQ(level()->getLayoutText(), shipped.value_or("?"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextLevelTest,
    ::testing::Values(NextLevelCase{"SecondLevel", 1, 1, 2, 1, "", "BanditHole.mp3"},
                      NextLevelCase{"AfterTheGenie", 4, 1, 1, 2, "", "Dungeon.mp3"},
                      NextLevelCase{"ThePope", 3, 2, 4, 2, "DarkPope", "VTL-the calm before the pope.mp3"},
                      NextLevelCase{"TheGenie", 3, 1, 4, 1, "GenieBossLevel", "GenieZone.mp3"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameSceneTest, EachLevelPlaysItsTrack) {
    struct Case {
        bool tutorial;
        int world;
        int level;
        const char* track;
    };
    // The rows cover the fallbacks too: world 5 has no track of its own and gets "BanditHole.mp3",
    // and the tutorial flag outweighs the numbers, so 2-4 with the flag set gives that track as
    // well.
    for (const Case& c : {Case{false, 1, 1, "BanditHole.mp3"}, Case{false, 1, 3, "BanditHole2.mp3"},
                          Case{false, 1, 4, "GenieZone.mp3"}, Case{false, 2, 2, "Dungeon.mp3"},
                          Case{false, 2, 3, "VTL-Deeper down the dungeon deep (alt piano).mp3"},
                          Case{false, 3, 1, "hell.mp3"}, Case{false, 3, 3, "Hell_90sDance.mp3"},
                          Case{false, 3, 4, "SatansHideout.mp3"}, Case{false, 5, 4, "BanditHole.mp3"},
                          Case{true, 2, 4, "BanditHole.mp3"}}) {
        EXPECT_STREQ(GameScene::musicFor(c.tutorial, c.world, c.level), c.track) << c.world << "-" << c.level;
    }
    EXPECT_STREQ(GameScene::layoutFor(3, 4), "SatanBossLevel");
    EXPECT_STREQ(GameScene::layoutFor(2, 3), "");
}

TEST_F(GameSceneTest, ContinuingRestoresTheSavedLevelAsItWasAndRecordsItsNumbers) {
    settings->pcMap[0] = PlayerClassWizard;
    start();
    // A new game starts at level 1, so finding 3 later shows that the level came from the save.
    level()->setLevelNum(3);
    ASSERT_TRUE(VTLMapArchiver::saveMap());
    // Read before the second start, so a layout written by that start would show up as a
    // difference.
    const std::string layout = engine::FileUtils::getInstance()
                                   .getFileData(flow_test::writtenPath(VTLMap::kLayoutFile))
                                   .value_or("");
    Player* saved = level()->getPlayer(PlayerClassWizard);
    // Copied out now, because the saved player must not be read through its old pointer once the
    // title has replaced the level.
    const MapPoint cell = saved->getMapPoint();
    auto* title = new TitleScene();
    title->autorelease();
    engine::Director::getInstance().replaceScene(title);
    frames(1);
    // Set back to 1 so that the 3 expected below has to be written by the second scene and can't
    // be left over from the first.
    settings->currentRun.level = 1;
    settings->currentRun.world = 1;

    start();
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->getLevelNum(), 3);
    EXPECT_EQ(settings->currentRun.level, 3) << "the run record names the restored level";
    EXPECT_EQ(settings->currentRun.world, 1);
    EXPECT_EQ(engine::FileUtils::getInstance()
                  .getFileData(flow_test::writtenPath(VTLMap::kLayoutFile))
                  .value_or(""),
              layout)
        << "no layout is generated";
    ASSERT_NE(level()->getPlayer(PlayerClassWizard), nullptr);
    EXPECT_EQ(level()->getPlayer(PlayerClassWizard)->getMapPoint(), cell);
    // 40 frames are 1.33 seconds, past the one second after which a new level's stairs start to
    // crumble, so an action started by mistake would be seen.
    frames(40);
    EXPECT_EQ(level()->getUpStairsOverhang()->numberOfRunningActions(), 0u)
        << "shown crumbled, not crumbling";
}

TEST_F(GameSceneTest, HomeSavesTheSettingsAndTheRunInSevenLinesAndShowsTheTitle) {
    start();
    // Capturing starts after the level is built, so lines logged during the build are not counted.
    engine::LogCapture log;
    engine::Director::getInstance().getRunningScene();
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(scene, nullptr);
    scene->returnToTitle();
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.lines()) {
        lines.push_back(line.text);
    }
    // The map has to be saved before the shared map is destroyed, since saveMap() is given no map
    // and works on the shared one.
    const std::vector<std::string> expected = {
        "Saving game settings", "checking if tutorial game", "Saving map",    "Destroying shared map",
        "Making Title Scene",   "Replacing Scene",           "Replaced Scene"};
    std::vector<std::string> found;
    // Other log lines are dropped, but matching ones are kept with their repeats, so a step logged
    // twice or out of turn still fails the comparison.
    for (const std::string& line : lines) {
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) {
            found.push_back(line);
        }
    }
    EXPECT_EQ(found, expected);
    EXPECT_GT(savedRunBytes(), VTLMap::kEmptySaveBytes);
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(flow_test::writtenPath(kGameSettingsFileName)));
    // The level is gone as soon as returnToTitle() returns, while the title becomes the running
    // scene only in the next frame.
    EXPECT_EQ(level(), nullptr);
    frames(1);
    EXPECT_NE(dynamic_cast<TitleScene*>(engine::Director::getInstance().getRunningScene()), nullptr);
}

TEST_F(GameSceneTest, HomeWithEveryPlayerDeadSavesNothingAndTheSceneStays) {
    GameScene* scene = start();
    // Zero health counts as dead. With nobody left alive, returnToTitle() has to give up before
    // its first step, the saving of the settings.
    level()->getPlayer(PlayerClassCrusader)->setHealth(0.0f);
    scene->returnToTitle();
    // A scene change takes effect in a later frame, so these frames give a title queued by mistake
    // the chance to appear.
    frames(2);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), scene);
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(flow_test::writtenPath(kGameSettingsFileName)));
    EXPECT_LE(savedRunBytes(), 0);
    EXPECT_NE(level(), nullptr);
}

// A return to the title saves the run, so it waits while a boss's scene runs and comes on the first
// frame after the last one ends; the controllers are polled meanwhile.
TEST_F(GameSceneTest, AHomeDuringAScriptedSceneWaitsForItsEnd) {
    GameScene* scene = start();
    // Scripted scenes are counted: two begun and one ended still leave one running, so the title
    // has to wait for the second end.
    level()->sceneBegan();
    level()->sceneBegan();
    scene->getInputLayer()->requestTitleScene();
    frames(3);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), scene);
    EXPECT_TRUE(scene->isPolling());
    EXPECT_LE(savedRunBytes(), 0);
    level()->sceneEnded();
    frames(2);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), scene);
    level()->sceneEnded();
    // This frame saves the run and stops the polling; the title becomes the running scene in the
    // frame after it.
    frames(1);
    EXPECT_FALSE(scene->isPolling());
    EXPECT_GT(savedRunBytes(), VTLMap::kEmptySaveBytes);
    frames(1);
    EXPECT_NE(dynamic_cast<TitleScene*>(engine::Director::getInstance().getRunningScene()), nullptr);
}

// A boss's set-up may choose the level's track (the fight's, for a fight already under way); the
// level's music then plays it in place of the table's.
TEST_F(GameSceneTest, TheLevelsMusicPlaysTheTrackABossChose) {
    GameScene* scene = start();
    EXPECT_EQ(playedMusic(), "BanditHole.mp3 looping");
    level()->setLevelMusic("SatansHideout.mp3");
    // The table gives "BanditHole.mp3" for level 1 of world 1, so a different track after this
    // call must come from the name set on the map.
    scene->setMusic();
    EXPECT_EQ(playedMusic(), "SatansHideout.mp3 looping");
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getBackgroundMusicVolume(), GameScene::kMusicVolume);
}

TEST_F(GameSceneTest, TheTutorialPlacesItsCastRegistersTheHudFirstAndSavesNoRun) {
    // Has to be set before start(), because the flag decides what the scene's constructor builds.
    settings->inTutorial = true;
    GameScene* scene = start();
    ASSERT_NE(level(), nullptr);
    Player* wizard = level()->getPlayer(PlayerClassWizard);
    ASSERT_NE(wizard, nullptr);
    Monster* guide = scene->getTutorialGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getName(), "Necromancer");
    EXPECT_EQ(guide->getMapPoint(), MapPoint(7, 14));
    EXPECT_EQ(guide->getTeam(), 5.0f);
    EXPECT_TRUE(guide->getIsBoss());
    EXPECT_EQ(guide->getDirection(), DirectionDown);
    EXPECT_EQ(guide->getArmor(), 100.0f);
    const MapPoint patrons[] = {MapPoint(7, 10), MapPoint(13, 12), MapPoint(14, 13)};
    // Matched to patrons by index: the bandit at (13, 12) faces down.
    const _VTLDirection facings[] = {DirectionRight, DirectionDown, DirectionUp};
    for (int index = 0; index < 3; ++index) {
        Actor* bandit = level()->actorAtPoint(patrons[index]);
        ASSERT_NE(bandit, nullptr) << index;
        EXPECT_EQ(bandit->getName(), "Bandit");
        EXPECT_EQ(bandit->getStunned(), 1.0f);
        EXPECT_EQ(bandit->getDirection(), facings[index]);
        // Either look is accepted, so the test does not depend on which one a bandit was given.
        EXPECT_TRUE(bandit->getAnimationFilename() == "Tourist-Robes" ||
                    bandit->getAnimationFilename() == "Tourist-Leather");
    }
    // In an ordinary level the turn controller is the last to hear of a death; here it comes
    // before the chooser and the monsters.
    EXPECT_EQ(kindsOf(MessageTypeActorDied),
              (std::vector<std::string>{"buff", "player", "turn", "chooser", "monster"}))
        << "the Wizard's tutorial script hears deaths first";
    EXPECT_EQ(playedMusic(), "BanditHole.mp3 looping");

    engine::LogCapture log;
    // In the tutorial the return still saves the settings and changes the scene, but it leaves out
    // both map steps of the ordinary return.
    scene->returnToTitle();
    EXPECT_TRUE(log.contains("Saving game settings"));
    EXPECT_FALSE(log.contains("Saving map"));
    EXPECT_FALSE(log.contains("Destroying shared map"));
    EXPECT_TRUE(log.contains("Replaced Scene"));
    EXPECT_LE(savedRunBytes(), 0);
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(flow_test::writtenPath(kGameSettingsFileName)));
}

TEST_F(GameSceneTest, OnceTheNextLevelIsBuiltTheOldSceneReadsNoMoreInput) {
    GameScene* first = start();
    turn_test::Recorder* requests = nullptr;
    Player* player = level()->getPlayer(PlayerClassCrusader);
    // The second scene is only constructed and not yet given to the director: input passes to it
    // in the constructor, before the scenes are swapped.
    auto* next = new GameScene(arriving({player}));
    next->autorelease();
    EXPECT_FALSE(first->isPolling());
    EXPECT_TRUE(next->isPolling());
    // Created after the second scene, so it counts only what the two polls below post.
    requests = turn_test::Recorder::create({MessageTypePassRequested});
    // Only the fourth flag is set; when a scene that still polls reads this state, one pass
    // request follows.
    getController(1)->update(false, false, false, true, false, false, false, false, false, false, false,
                             false, false);
    // The old scene is polled first with the button already down, so a request from it would be
    // counted before the new scene has its turn.
    first->updateControllers(kFrame);
    EXPECT_EQ(requests->count(MessageTypePassRequested), 0) << "the old scene's poll reaches nobody";
    next->updateControllers(kFrame);
    EXPECT_EQ(requests->count(MessageTypePassRequested), 1);
}

}  // namespace
