/*
 * Writes the game settings to real files and loads them again, checking the text saved, the values
 * restored and the treatment of files that cannot be used. A damaged file is moved to a numbered
 * copy and defaults take its place, a file that fails to be read is left alone and blocks saving,
 * and a file with values out of range is mended and used. New settings fill their score tables
 * with random draws, so tests that depend on those draws seed the generator before the settings
 * are first created.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "engine/base/Log.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"

namespace {

TEST_F(SettingsFileTest, FreshSettingsSaveTheSeededGraphByteForByte) {
    // The seed has to come before the settings exist, because the drawn classes end up in the file
    // and the fixture is compared byte for byte.
    srand48(42);
    getGameSettings();
    // Creating settings writes nothing; the file appears only with a save.
    EXPECT_FALSE(std::filesystem::exists(pathOf(kGameSettingsFileName)));

    ASSERT_TRUE(saveGameSettings());
    const std::string first = fileText(kGameSettingsFileName);
    EXPECT_EQ(first, settingsFixture("fresh.vtl"));

    // A second save must give the same bytes, which shows that saving does not alter the settings
    // or draw new numbers.
    ASSERT_TRUE(saveGameSettings());
    EXPECT_EQ(fileText(kGameSettingsFileName), first);
}

TEST_F(SettingsFileTest, EverySavedFieldComesBackAndTheTutorialFlagDoesNot) {
    srand48(42);
    GameSettings* settings = getGameSettings();
    settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Bat", 3, 10), "Bat");
    settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Beetle", 2, 50), "Beetle");
    settings->musicVolume = 0.7f;
    // Zero is the telling value here: it is left out of the file, and a missing key must come back
    // as 0 and not as the default volume of 1.
    settings->effectsVolume = 0.0f;
    settings->inTutorial = true;
    settings->noAnimationToggled = true;
    settings->killedSatan = true;
    // Together with the default endless mode this sends the score committed below to
    // endlessScoresMulti.
    settings->multiplayerGame = true;
    settings->difficulty = 2;
    settings->pcMap = {PlayerClassCrusader, NoPlayerClass, PlayerClassWizard, NoPlayerClass};
    settings->currentRun.killer = "Imp";
    settings->currentRun.armorClass = ArmorClassChain;
    settings->currentRun.level = 3;
    settings->commitScore(settings->currentRun);
    // A copy by value, to be compared with the table that the reload builds.
    const std::vector<HighScoreEntry> endlessMulti = settings->endlessScoresMulti;

    ASSERT_TRUE(saveGameSettings());
    const std::string text = fileText(kGameSettingsFileName);
    EXPECT_NE(text.find("#musicVolume:0.700000\n"), std::string::npos);
    EXPECT_EQ(text.find("#effectsVolume"), std::string::npos);
    const std::vector<std::string> ordered = {"#gameMode:1\n", "#multiplayerGame:1\n",
                                              "#killDict1:Bat:3|10\n", "#killDict2:Beetle:2|50\n",
                                              "#score>2\n"};
    // Each line is searched from the start of the text and must lie beyond the one before it,
    // which fixes the order of the keys and not just their presence.
    std::size_t previous = 0;
    for (const std::string& line : ordered) {
        const std::size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_GT(at, previous) << line;
        previous = at;
    }

    GameSettings* reloaded = reloadSettings();
    // The file numbers its kill entries, so the names used as keys have to be rebuilt from the
    // entries themselves.
    EXPECT_EQ(reloaded->killDictionary->allKeys(), (std::vector<std::string>{"Bat", "Beetle"}));
    auto* beetle = reloaded->killDictionary->objectForKeyAs<MonsterKillDictionaryEntry>("Beetle");
    ASSERT_NE(beetle, nullptr);
    EXPECT_EQ(beetle->monsterName, "Beetle");
    EXPECT_EQ(beetle->killCount, 2);
    EXPECT_EQ(beetle->xpYield, 50);
    EXPECT_FALSE(reloaded->inTutorial);
    EXPECT_FLOAT_EQ(reloaded->musicVolume, 0.7f);
    EXPECT_EQ(reloaded->effectsVolume, 0.0f);
    EXPECT_TRUE(reloaded->noAnimationToggled);
    EXPECT_TRUE(reloaded->killedSatan);
    EXPECT_TRUE(reloaded->multiplayerGame);
    EXPECT_EQ(reloaded->difficulty, 2);
    EXPECT_EQ(reloaded->gameMode, GameModeEndless);
    EXPECT_EQ(reloaded->pcMap[0], PlayerClassCrusader);
    EXPECT_EQ(reloaded->pcMap[2], PlayerClassWizard);
    EXPECT_EQ(reloaded->currentRun.killer, "Imp");
    EXPECT_EQ(reloaded->currentRun.armorClass, ArmorClassChain);
    EXPECT_EQ(reloaded->currentRun.score, 12000);
    EXPECT_EQ(reloaded->currentRun.level, 0);
    // The level is not saved, so the restored rows differ from the saved ones only there.
    ASSERT_EQ(reloaded->endlessScoresMulti.size(), endlessMulti.size());
    // This compares the score numbers alone, so the killer and the class are looked at separately
    // below.
    EXPECT_EQ(scoresOf(reloaded->endlessScoresMulti), scoresOf(endlessMulti));
    EXPECT_EQ(reloaded->endlessScoresMulti[0].killer, "Imp");
    EXPECT_EQ(reloaded->endlessScoresSingle[0].pc, PlayerClassWizard);

    // Saving the restored settings must reproduce the first text, so nothing is lost or reordered
    // on the way through a load.
    ASSERT_TRUE(saveGameSettings());
    EXPECT_EQ(fileText(kGameSettingsFileName), text);
}

// A file that does not restore is kept aside under a name of its own, and play goes on with defaults;
// the newest three damaged copies stay.
TEST_F(SettingsFileTest, AFileThatDoesNotRestoreIsSetAsideAndDefaultsAreUsed) {
    const std::vector<std::string> fixtures{"cut_off.vtl", "level_root.vtl", "wrong_root.vtl", "cycle.vtl",
                                            "random_bytes.vtl"};
    const std::string copy = std::string(kGameSettingsFileName) + ".bad-";
    // No copy is cleared away by the test between turns, so the numbers run on: the first fixture
    // becomes .bad-1 and the fifth .bad-5.
    for (std::size_t index = 0; index < fixtures.size(); ++index) {
        SCOPED_TRACE(fixtures[index]);
        const std::string bytes = settingsFixture(fixtures[index]);
        ASSERT_FALSE(bytes.empty());
        writeFile(kGameSettingsFileName, bytes);
        // A new capture for each fixture, so a message from an earlier turn cannot satisfy the
        // check.
        engine::LogCapture log;

        GameSettings* settings = reloadSettings();

        EXPECT_EQ(settings->difficulty, 1);
        EXPECT_EQ(scoresOf(settings->adventureScoresSingle), kSeededScores);
        const std::string name = copy + std::to_string(index + 1);
        // The copy holds the damaged bytes unchanged. It is checked in its own turn, since later
        // turns remove the oldest ones.
        EXPECT_EQ(fileText(name), bytes);
        EXPECT_FALSE(std::filesystem::exists(pathOf(kGameSettingsFileName)));
        EXPECT_TRUE(log.contains("kept as '" + pathOf(name).string() + "'"));

        // Setting the file aside leaves saving enabled: a new file is written, loads normally and
        // does not touch the copy.
        ASSERT_TRUE(saveGameSettings());
        EXPECT_EQ(fileText(name), bytes);
        EXPECT_EQ(reloadSettings()->difficulty, 1);
        std::filesystem::remove(pathOf(kGameSettingsFileName));
    }
    // Five copies were made and three stay, so 1 and 2 are gone while 3, 4 and 5 remain. Numbers
    // freed by removal are not used again, which keeps the highest number the newest.
    for (std::size_t number = 1; number <= fixtures.size(); ++number) {
        EXPECT_EQ(std::filesystem::exists(pathOf(copy + std::to_string(number))), number > 2) << number;
    }
    EXPECT_EQ(fileText(copy + "5"), settingsFixture("random_bytes.vtl"));
}

// An older build's single copy counts as the oldest one.
TEST_F(SettingsFileTest, AnOlderSingleDamagedCopyIsTheFirstToGo) {
    const std::string older = std::string(kGameSettingsFileName) + ".bad";
    writeFile(older, "an older damaged file");
    // The unnumbered copy and the new ones make two files after the first turn, three after the
    // second and four after the third. Only then is the limit of three passed, so the removal is
    // logged in turn 2, counted from 0.
    for (int damaged = 0; damaged < 3; ++damaged) {
        writeFile(kGameSettingsFileName, settingsFixture("cycle.vtl"));
        engine::LogCapture log;
        reloadSettings();
        EXPECT_EQ(log.contains("the oldest damaged copy '" + pathOf(older).string() + "' is removed"),
                  damaged == 2);
    }
    EXPECT_FALSE(std::filesystem::exists(pathOf(older)));
}

// A read error is no sign of damage: the file stays, and nothing is saved over it this run.
TEST_F(SettingsFileTest, AFileThatCannotBeReadIsKeptAndNotSavedOver) {
    // Reading a process's memory from its start fails with an I/O error.
    std::filesystem::create_symlink("/proc/self/mem", pathOf(kGameSettingsFileName));
    engine::LogCapture log;

    GameSettings* settings = getGameSettings();

    EXPECT_EQ(scoresOf(settings->adventureScoresSingle), kSeededScores);
    EXPECT_TRUE(log.contains("could not be read, so it is kept as it is"));
    // The refusal holds for the settings in memory too: defaults are in use, and writing them
    // would replace a file that may still be good.
    EXPECT_FALSE(saveGameSettings());
    EXPECT_TRUE(log.contains("settings not saved"));
    // This asks about the link itself, so it fails if a save or a move had put a plain file in its
    // place.
    EXPECT_TRUE(std::filesystem::is_symlink(pathOf(kGameSettingsFileName)));
    EXPECT_FALSE(std::filesystem::exists(pathOf(std::string(kGameSettingsFileName) + ".bad-1")));
}

// Files too large or of too many records are refused without building anything, as damaged ones.
TEST_F(SettingsFileTest, FilesBeyondTheLimitsAreRefusedAndSetAside) {
    const std::string fresh = settingsFixture("fresh.vtl");
    std::string manyRows;
    // Ids 2 to 43 make 42 records, and record 1, added in the case below, brings them to 43, one
    // over the limit.
    for (int id = 2; id <= 43; ++id) {
        manyRows += std::to_string(id) + ":24{\n},\n";
    }
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    // The large file begins with the text of a good one and is padded with newlines, so its size
    // alone can be the reason for the refusal. The expected log text differs between the cases,
    // which shows that each limit is the one that was hit.
    const std::vector<Case> cases{
        {"a file over 16 MB", fresh + std::string(ArchivePolicy::kSettingsMaxBytes, '\n'),
         "bytes, more than the 16777216"},
        {"43 records", manyRows + "1:19{\n},\n", "more than the 42 records"},
    };
    for (const Case& beyond : cases) {
        SCOPED_TRACE(beyond.what);
        writeFile(kGameSettingsFileName, beyond.bytes);
        engine::LogCapture log;
        GameSettings* settings = reloadSettings();
        EXPECT_EQ(scoresOf(settings->adventureScoresSingle), kSeededScores);
        EXPECT_TRUE(log.contains(beyond.logged));
        EXPECT_FALSE(std::filesystem::exists(pathOf(kGameSettingsFileName)));
    }
}

TEST_F(SettingsFileTest, ValuesThatWouldIndexTablesAreMendedOnLoad) {
    writeFile(kGameSettingsFileName, settingsFixture("out_of_range.vtl"));
    engine::LogCapture log;
    // Seeded right before the load, so that the draws made during it can be counted at the end.
    srand48(7);

    GameSettings* settings = reloadSettings();

    EXPECT_EQ(settings->difficulty, 1);
    EXPECT_EQ(settings->gameMode, GameModeEndless);
    // Slots with an unusable class become empty one by one; the wizard in the third slot keeps its
    // place.
    EXPECT_EQ(settings->pcMap,
              (std::array<PlayerClass, 4>{NoPlayerClass, NoPlayerClass, PlayerClassWizard, NoPlayerClass}));
    EXPECT_FLOAT_EQ(settings->musicVolume, 0.5f);

    // Bad kill entries are dropped singly. Numbers 2 and 3 are skipped, and reading does not stop
    // there, so the Imp listed after them is still restored.
    EXPECT_EQ(settings->killDictionary->allKeys(), (std::vector<std::string>{"Bat", "Imp"}));
    auto* imp = settings->killDictionary->objectForKeyAs<MonsterKillDictionaryEntry>("Imp");
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->killCount, 1);
    EXPECT_EQ(imp->xpYield, 4);
    EXPECT_TRUE(log.contains("killDict2 skipped"));
    EXPECT_TRUE(log.contains("killDict3 skipped"));

    // Twelve rows in the file; the first ten stay, in file order, with their pictures' indexes mended.
    EXPECT_EQ(scoresOf(settings->adventureScoresSingle),
              (std::vector<int>{1200, 1100, 1000, 900, 800, 700, 600, 500, 400, 300}));
    EXPECT_EQ(settings->adventureScoresSingle[0].pc, NoPlayerClass);
    EXPECT_EQ(settings->adventureScoresSingle[0].armorClass, ArmorClassRobes);
    EXPECT_EQ(settings->adventureScoresSingle[1].pc, PlayerClassCrusader);
    // Missing keys leave the other tables empty and the running game blank.
    EXPECT_TRUE(settings->endlessScoresSingle.empty());
    EXPECT_EQ(settings->currentRun.score, 0);
    EXPECT_EQ(settings->currentRun.killer, "");
    // Mended values do not make a file a damaged one, so no copy is set aside.
    EXPECT_FALSE(std::filesystem::exists(pathOf(std::string(kGameSettingsFileName) + ".bad-1")));

    // The restored object was built like a new one, seeding included, before the file replaced it.
    const long afterLoad = lrand48();
    srand48(7);
    for (int draw = 0; draw < 20; ++draw) {
        lrand48();
    }
    EXPECT_EQ(afterLoad, lrand48());
}

}  // namespace
