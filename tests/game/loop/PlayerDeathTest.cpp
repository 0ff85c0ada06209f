/*
 * Plays out deaths on a level and checks what follows: who is recorded as the killer, who gains
 * experience and score, what a level-up says and how the game ends. Many tests set an actor's
 * health to zero and then post MessageTypeActorDied; registered controllers answer it, and the
 * results are read from the shared settings, the recorded messages and the running scene. Other
 * tests call PlayerDeath's static functions directly. The end of the game is timed, so its test
 * looks just before and just after each event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "engine/base/WeakRef.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Director.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/interface/MaskNode.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/loop/PlayerController.h"
#include "svn/loop/PlayerDeath.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/ScoreScene.h"

namespace {

using flow_test::FlowLevelTest;

class PlayerDeathTest : public FlowLevelTest {
protected:
    // The base SetUp has to run first, because the settings and the map are used right after it.
    // The run record and the kill dictionary are replaced, so that no score or tally carries over
    // from another test.
    void SetUp() override {
        FlowLevelTest::SetUp();
        settings->currentRun = HighScoreEntry();
        settings->killDictionary = engine::Dictionary::create();
        // The class in the first slot decides whose controller tallies kills, so it has to match
        // the Crusader made below.
        settings->pcMap = {PlayerClassCrusader, NoPlayerClass, NoPlayerClass, NoPlayerClass};
        map()->setLevelNum(2);
        map()->setWorldNum(1);
        player = playerAt(PlayerClassCrusader, MapPoint(5, 5));
        controller = controllerFor(player);
        seen = tap({MessageTypeHoldTurns, MessageTypeLogRequested, MessageTypePlayerLeveledUp});
    }
    void TearDown() override {
        // The Director is a shared instance and one test enlarges its window, so 1280 by 720 is
        // put back for whichever test runs next.
        engine::Director::getInstance().setWinSizeInPixels(engine::Size(1280, 720));
        FlowLevelTest::TearDown();
    }

    // Registers the controller so that posted messages reach it. The reference kept in controllers
    // holds it alive when a test drains the autorelease pool.
    PlayerController* controllerFor(Player* whose) {
        PlayerController* made = PlayerController::create(whose);
        made->registerForMessages();
        controllers.emplace_back(made);
        return made;
    }
    // The attacker and the zero health are set before the message goes out, because they are read
    // when it is handled. Without a killer any earlier attacker is cleared, so the death counts as
    // nobody's kill.
    void die(Actor* actor, Actor* killer = nullptr) {
        actor->setLastAttacker(killer);
        actor->setHealth(0.0f);
        post(request(MessageTypeActorDied, actor));
    }
    // Makes a fresh monster on each call. Victims that share a name share one entry in the kill
    // dictionary, which is how a test can see its count rise from 1 to 2.
    Monster* victim(int xp, const std::string& name = "Imp") {
        Monster* monster = monsterAt(MapPoint(9, 9), BehaviourMelee, name);
        monster->setXpValue(xp);
        return monster;
    }
    MonsterKillDictionaryEntry* entryFor(const std::string& name) const {
        return settings->killDictionary->objectForKeyAs<MonsterKillDictionaryEntry>(name);
    }

    Player* player = nullptr;
    PlayerController* controller = nullptr;
    std::vector<engine::RefPtr<PlayerController>> controllers;
    turn_test::Recorder* seen = nullptr;
};

TEST_F(PlayerDeathTest, TheLastDeathRecordsTheKillerTheLevelAndTheArmourAndEndsTheGameOnce) {
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/flow");
    resetItemDict();
    initItemDict();
    SuperItem* armour = itemWithName("Chain Mail", true);
    ASSERT_EQ(player->changeEquipItem(armour, ItemSlotArmor, true), "");
    Monster* killer = monsterAt(MapPoint(6, 5), BehaviourMelee, "Ogre");
    die(player, killer);
    const HighScoreEntry& run = settings->currentRun;
    EXPECT_EQ(run.killer, "Ogre");
    EXPECT_EQ(run.level, 2);
    EXPECT_EQ(run.world, 1);
    EXPECT_EQ(run.pc, PlayerClassCrusader);
    EXPECT_EQ(run.armorClass, ArmorClassChain);
    EXPECT_TRUE(controller->isGameEnded());
    // The death has already ended the game, so this extra call must not hold the turns a second
    // time.
    controller->endGame();
    EXPECT_EQ(seen->count(MessageTypeHoldTurns), 1);
}

struct KillerCase {
    const char* name;
    // Zero or less means starvation when no attacker is left: 0 and -2 both give it, while 30
    // gives fate.
    float belly;
    bool attackerVanishes;
    const char* killer;
};

class KillerTest : public PlayerDeathTest, public ::testing::WithParamInterface<KillerCase> {};

TEST_P(KillerTest, WithoutALivingAttackerTheKillerIsHungerOrFate) {
    player->setBelly(GetParam().belly);
    // The monster is held by the local reference and the autorelease pool. The reference goes at
    // the end of this block and the pool is drained below, so the player is left with an attacker
    // that no longer exists.
    if (GetParam().attackerVanishes) {
        engine::RefPtr<Monster> gone(Monster::create());
        gone->setName("Skeleton");
        player->setLastAttacker(gone.get());
    }
    engine::AutoreleasePool::getInstance().drain();
    // die() is not used here, because it would overwrite the last attacker with null and the
    // vanished one would not be tried.
    player->setHealth(0.0f);
    post(request(MessageTypeActorDied, player));
    EXPECT_EQ(settings->currentRun.killer, GetParam().killer);
    EXPECT_EQ(settings->currentRun.armorClass, ArmorClassRobes) << "no armour worn";
}

// The first field becomes part of the test's name, so it has to be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, KillerTest,
                         ::testing::Values(KillerCase{"Starved", 0.0f, false, "starvation"},
                                           KillerCase{"Fate", 30.0f, false, "fate"},
                                           KillerCase{"VanishedAttackerStarved", -2.0f, true, "starvation"},
                                           KillerCase{"VanishedAttacker", 30.0f, true, "fate"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct TallyCase {
    int difficulty;
    // The score for one kill worth 7 experience: 7 times 1, 2 and 5 at difficulties 0, 1 and 2.
    int points;
};

class TallyTest : public PlayerDeathTest, public ::testing::WithParamInterface<TallyCase> {};

// Experience stays at 7 whatever the difficulty; the scaled points go to the entry's yield and to
// the score. At difficulty 1 the score runs from 100 to 114 and, after a second monster, to 128.
TEST_P(TallyTest, APlayersKillGivesItsExperienceOnceAndTalliesItByDifficulty) {
    settings->difficulty = GetParam().difficulty;
    settings->currentRun.score = 100;
    Monster* imp = victim(7);
    die(imp, player);
    post(request(MessageTypeActorDied, imp));
    EXPECT_EQ(player->getXP(), 7) << "the second death message credits nothing";
    MonsterKillDictionaryEntry* entry = entryFor("Imp");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->killCount, 1);
    EXPECT_EQ(entry->xpYield, GetParam().points);
    EXPECT_EQ(settings->currentRun.score, 100 + GetParam().points);
    die(victim(7), player);
    EXPECT_EQ(entryFor("Imp")->killCount, 2);
    EXPECT_EQ(settings->currentRun.score, 100 + 2 * GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, TallyTest,
                         ::testing::Values(TallyCase{0, 7}, TallyCase{1, 14}, TallyCase{2, 35}),
                         [](const auto& param) {
                             return "Difficulty" + std::to_string(param.param.difficulty);
                         });

// Credit needs a player as the last attacker and a game still running. The first two kills lack
// the player, and the last one comes after the only player's death has ended the game.
TEST_F(PlayerDeathTest, KillsByMonstersOrEffectsAndKillsAfterTheLastDeathCreditNothing) {
    die(victim(7), monsterAt(MapPoint(2, 2)));
    die(victim(7));
    EXPECT_EQ(player->getXP(), 0);
    EXPECT_EQ(settings->killDictionary->count(), 0u);
    Monster* late = victim(7);
    die(player);
    die(late, player);
    EXPECT_EQ(player->getXP(), 0);
    EXPECT_EQ(settings->currentRun.score, 0);
}

TEST_F(PlayerDeathTest, OnlyTheFirstSlotsClassTalliesButEveryPlayerGainsOncePerKill) {
    Player* wizard = playerAt(PlayerClassWizard, MapPoint(7, 7));
    controllerFor(wizard);
    // Both controllers hear the one message and each player gains 7. With the Wizard in the first
    // slot the tally falls to his controller, although the Crusader struck the blow, and a count
    // of 1 shows that it was not doubled.
    settings->pcMap[0] = PlayerClassWizard;
    die(victim(7), player);
    EXPECT_EQ(player->getXP(), 7);
    EXPECT_EQ(wizard->getXP(), 7);
    EXPECT_EQ(entryFor("Imp")->killCount, 1) << "the Wizard's controller tallied it";
}

TEST_F(PlayerDeathTest, ALevelUpIsShownHeardAndAnnounced) {
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/flow");
    die(victim(60), player);
    EXPECT_EQ(player->getLevel(), 2);
    EXPECT_EQ(stage.timesPlayed("Level Up.wav"), 1);
    EXPECT_EQ(seen->count(MessageTypePlayerLeveledUp), 1);
    const std::vector<std::string> lines = seen->texts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Crusader leveled up!");
}

struct LevelUpCase {
    const char* name;
    int points;
    bool multiplayer;
    int difficulty;
    std::vector<std::string> lines;
    // Differs from points in one case: five points at difficulty 2 leave four, because
    // levelUpLines itself takes one away.
    int pointsLeft;
};

class LevelUpLinesTest : public PlayerDeathTest, public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUpLinesTest, TheHintsFollowTheSkillPointsLeft) {
    const LevelUpCase& c = GetParam();
    player->setSkillPoints(static_cast<float>(c.points));
    EXPECT_EQ(PlayerDeath::levelUpLines(*player, c.multiplayer, c.difficulty), c.lines);
    EXPECT_EQ(player->getSkillPoints(), static_cast<float>(c.pointsLeft));
}

const std::string kAvailable = "Skill points available!";
const std::string kPress = "Press L1 to learn powerful new skills!";

// The teasing grows with the unspent points: three, four and five each bring text of their own,
// and at six the plain hints return. Difficulty 2 lengthens the text at five points. In the
// multiplayer case the first line drops the class name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelUpLinesTest,
    ::testing::Values(
        LevelUpCase{"None", 0, false, 1, {"Crusader leveled up!"}, 0},
        LevelUpCase{"OneTogether", 1, true, 1, {"Leveled up!", kAvailable}, 1},
        LevelUpCase{"Two", 2, false, 1, {"Crusader leveled up!", kAvailable, kPress}, 2},
        LevelUpCase{"Three",
                    3,
                    false,
                    1,
                    {"Crusader leveled up!", kAvailable, kPress, "No joke. Skills are how you win."},
                    3},
        LevelUpCase{"Four",
                    4,
                    false,
                    1,
                    {"Crusader leveled up!", kAvailable, kPress, "What do cool kids use? Skills."},
                    4},
        LevelUpCase{"FiveNormal",
                    5,
                    false,
                    1,
                    {"Crusader leveled up!", kAvailable, kPress, "Don't need skills, eh? Suuuure.",
                     "Try Vantrel Mode."},
                    5},
        LevelUpCase{"FiveVantrel",
                    5,
                    false,
                    2,
                    {"Crusader leveled up!", kAvailable, kPress, "Don't need skills, eh? Suuuure.",
                     "Try Vantrel Mode.", "Oh. You're on Vantrel mode already?",
                     "Since you apprently don't need Skills,", "I'm giving one of your points to orphans."},
                    4},
        LevelUpCase{"Six", 6, false, 2, {"Crusader leveled up!", kAvailable, kPress}, 6}),
    [](const auto& param) { return std::string(param.param.name); });

// Each class has its own lines, picked by where the roll falls. Some rolls sit right at an edge:
// the Scoundrel's line changes between 9 and 10, the Wizard's between 59 and 60. The function
// returns the line in double quotes, which the expected text adds.
TEST_F(PlayerDeathTest, TheLastWordsFollowTheClassAndTheDraw) {
    struct Case {
        PlayerClass playerClass;
        int roll;
        const char* line;
    };
    for (const Case& c :
         {Case{PlayerClassScoundrel, 9, "I'll find you. Death won't stop that..."},
          Case{PlayerClassScoundrel, 10, "I'm coming, darling. I'm coming for you..."},
          Case{PlayerClassScoundrel, 100, "Your marrow will only taste sweeter, my love..."},
          Case{PlayerClassCrusader, 29, "Hey, God? Mind if I come over for a while?"},
          Case{PlayerClassCrusader, 66, "God, ol' buddy, I've got some bad news about Satan..."},
          Case{PlayerClassWizard, 59, "A warm white light? This is completely depressing..."},
          Case{PlayerClassWizard, 60,
               "Crystal ball? Let my family know I died miserable and utterly alone..."},
          Case{PlayerClassBruiser, 0, "Hrarr gr GRAAAARRRrrrr..."},
          Case{PlayerClassBruiser, 65, "Ruhurr grurrrr hrgggrgr"}}) {
        EXPECT_EQ(PlayerDeath::lastWord(c.playerClass, c.roll), std::string("\"") + c.line + "\"") << c.roll;
    }
}

TEST_F(PlayerDeathTest, TheEndHoldsTheTurnsPlaysTheDeathMusicSavesAndBringsTheScoreScene) {
    const std::string saved = engine::FileUtils::getInstance().getWritablePath() + kGameSettingsFileName;
    // A settings file left by an earlier run would make the existence check below pass for
    // nothing, so it is deleted first.
    std::remove(saved.c_str());
    MaskNode* mask = MaskNode::create(0, 0, 0, 0);
    // The fade is looked for on the mask's overlay, so the map needs a mask before the death.
    map()->addChild(mask);
    map()->setMaskOverlay(mask);
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/flow");
    die(player);
    EXPECT_EQ(seen->count(MessageTypeHoldTurns), 1);
    const auto& calls = stage.audio.calls();
    const auto music = std::find_if(calls.begin(), calls.end(),
                                    [](const engine::AudioCall& call) { return call.name == "playMusic"; });
    ASSERT_NE(music, calls.end());
    EXPECT_EQ(music->fileName(), "Death.mp3");
    EXPECT_FALSE(music->loop);
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(saved));
    // The clock adds up over the steps: 2.4 s is just before the fade and 2.6 s just after it. The
    // later looks fall at 4.9 and 5.1 s around the pictures, and at 9.9 and 10.2 s around the
    // change of scene.
    turn_test::advance(2.4, 0.05f);
    EXPECT_EQ(mask->getOverlay()->numberOfRunningActions(), 0u);
    turn_test::advance(0.2, 0.05f);
    EXPECT_EQ(mask->getOverlay()->numberOfRunningActions(), 1u) << "the fade at 2.5 s";
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    const std::size_t before = scene->getChildrenCount();
    turn_test::advance(2.3, 0.05f);
    EXPECT_EQ(scene->getChildrenCount(), before);
    turn_test::advance(0.2, 0.05f);
    EXPECT_GT(scene->getChildrenCount(), before) << "the pictures at 5 s";
    turn_test::advance(4.8, 0.05f);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), scene);
    turn_test::advance(0.3, 0.05f);
    EXPECT_NE(dynamic_cast<ScoreScene*>(engine::Director::getInstance().getRunningScene()), nullptr)
        << "the score scene at 10 s";
}

TEST_F(PlayerDeathTest, PlayersDyingTogetherEndTheGameOnce) {
    Player* wizard = playerAt(PlayerClassWizard, MapPoint(7, 7));
    PlayerController* second = controllerFor(wizard);
    // Both healths are at zero before either message goes out, so the first message already finds
    // nobody alive. The second must not hold the turns again, though both controllers report the
    // game as ended.
    wizard->setHealth(0.0f);
    player->setHealth(0.0f);
    post(request(MessageTypeActorDied, player));
    post(request(MessageTypeActorDied, wizard));
    EXPECT_TRUE(controller->isGameEnded());
    EXPECT_TRUE(second->isGameEnded());
    EXPECT_EQ(seen->count(MessageTypeHoldTurns), 1);
}

TEST_F(PlayerDeathTest, TheDeathPicturesAndTheLastWordArePlacedInDesignPoints) {
    // This window size tells design points from pixels: the expected centre is 640, half of 1280,
    // and not 960.
    engine::Director::getInstance().setWinSizeInPixels(engine::Size(1920, 1080));
    Player* wizard = playerAt(PlayerClassWizard, MapPoint(7, 7));
    srand48(3);
    PlayerDeath::showDeathSprites(*map(), *player);
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    engine::Label* label = nullptr;
    std::vector<engine::Sprite*> pictures;
    for (const engine::RefPtr<engine::Node>& child : scene->getChildren()) {
        if (child->getZOrder() != PlayerDeath::kPictureZ) {
            continue;
        }
        if (auto* text = dynamic_cast<engine::Label*>(child.get())) {
            label = text;
        } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) {
            pictures.push_back(sprite);
        }
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), engine::Vec2(640, 540));
    EXPECT_EQ(label->getFontName(), "PixAntiqua.ttf");
    EXPECT_EQ(label->getFontSize(), 24.0f);
    EXPECT_EQ(label->getString().front(), '"');
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], player->getSprite());
    EXPECT_EQ(pictures[0]->getPosition(), engine::Vec2(640, 0.53f * 720));
    // The second picture stands one scaled width to the right, since the content width is measured
    // before the scale of 3.
    EXPECT_EQ(pictures[1]->getPosition().x, 640 + 3 * pictures[0]->getContentSize().width);
    EXPECT_EQ(pictures[0]->getScale(), 3.0f);
    engine::Animation* dying = wizard->getAnimationSet()->getAnimation("dead-down");
    ASSERT_EQ(dying->getFrames().size(), 1u) << "shorter than the Wizard's thirteen frames";
    // The picture has to show the last frame the animation really has, here its single one.
    EXPECT_TRUE(pictures[1]->isFrameDisplayed(dying->getFrames().back().spriteFrame.get()));
    EXPECT_EQ(pictures[1]->numberOfRunningActions(), 1u);
}

TEST_F(PlayerDeathTest, ADeathPictureWithoutFramesStaysAsItIsAndSeveralPlayersShareALine) {
    settings->multiplayerGame = true;
    Player* plain = Player::create();
    plain->setPlayerClass(PlayerClassScoundrel);
    // There are no death frames under this name, so there is nothing to switch to and the frame
    // noted below must stay on display.
    plain->setSprite("nobody", "nobody", "nobody");
    plain->setMapPoint(MapPoint(9, 9));
    map()->setPlayer(plain);
    engine::SpriteFrame* shown = plain->getSprite()->getDisplayFrame();
    PlayerDeath::showDeathSprites(*map(), *player);
    EXPECT_EQ(plain->getSprite()->getDisplayFrame(), shown);
    bool found = false;
    for (const engine::RefPtr<engine::Node>& child :
         engine::Director::getInstance().getRunningScene()->getChildren()) {
        if (auto* text = dynamic_cast<engine::Label*>(child.get())) {
            found = found || text->getString() == "Some more vantrels died";
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
