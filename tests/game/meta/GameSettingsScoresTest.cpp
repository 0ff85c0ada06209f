/*
 * Checks how new settings seed their four score tables and how a finished run is ranked in them.
 * Each table holds ten rows, highest score first, and commitScore returns a place counted from 1,
 * or 0 if the run does not stay. The game mode and the multiplayer flag choose the table. The
 * seeding draws from the shared lrand48 sequence, so each test of the tables sets the seed before
 * it creates settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "svn/meta/GameSettings.h"

namespace {

// Classes from the lowest score up, the order in which the seeding drew them.
std::vector<int> classesFromLowest(const std::vector<HighScoreEntry>& table) {
    std::vector<int> classes;
    // Tables are stored with the highest score first, so walking backwards gives the order wanted.
    for (auto row = table.rbegin(); row != table.rend(); ++row) {
        classes.push_back(row->pc);
    }
    return classes;
}

// Only the given fields and the world are set; the rest keep their defaults. The killer's name
// serves as the mark by which a test finds its row again.
HighScoreEntry finishedRun(int score, const std::string& killer) {
    HighScoreEntry run;
    run.score = score;
    run.killer = killer;
    run.world = 2;
    return run;
}

class GameSettingsScoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        srand48(42);
        settings_ = GameSettings::create();
    }
    void TearDown() override {
        // The fixture's own reference goes first, so that draining the pool can release the last
        // one here and not in a later test.
        settings_ = nullptr;
        engine::AutoreleasePool::getInstance().drain();
    }

    engine::RefPtr<GameSettings> settings_;
};

TEST_F(GameSettingsScoresTest, NewSettingsHaveTheDefaultsAndFourSeededTables) {
    EXPECT_EQ(settings_->difficulty, 1);
    EXPECT_EQ(settings_->gameMode, GameModeEndless);
    EXPECT_FALSE(settings_->multiplayerGame);
    EXPECT_FALSE(settings_->inTutorial);
    EXPECT_FLOAT_EQ(settings_->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(settings_->effectsVolume, 1.0f);
    EXPECT_EQ(settings_->killDictionary->count(), 0u);

    EXPECT_EQ(classesFromLowest(settings_->adventureScoresSingle),
              (std::vector<int>{1, 4, 3, 4, 1, 3, 3, 1, 3, 3}));
    EXPECT_EQ(classesFromLowest(settings_->endlessScoresSingle),
              (std::vector<int>{3, 1, 3, 3, 4, 1, 4, 4, 3, 4}));
    for (const auto* table : {&settings_->adventureScoresSingle, &settings_->adventureScoresMulti,
                              &settings_->endlessScoresSingle, &settings_->endlessScoresMulti}) {
        EXPECT_EQ(scoresOf(*table), kSeededScores);
        EXPECT_EQ(table->back().killer, "Monster");
        EXPECT_EQ(table->back().world, 1);
        EXPECT_EQ(table->front().world, 3);
        EXPECT_EQ(table->front().turnCount, 900);
    }
    // Rows of the multiplayer tables all have class 0 and take no draw. The two single-player
    // tables take one for each of their ten rows, which makes the twenty draws tested below.
    EXPECT_EQ(classesFromLowest(settings_->adventureScoresMulti), std::vector<int>(10, 0));

    // The running game starts with the score, world and turn count of the top seeded row.
    const HighScoreEntry& run = settings_->currentRun;
    EXPECT_EQ(run.score, 12000);
    EXPECT_EQ(run.world, 3);
    EXPECT_EQ(run.level, 9);
    EXPECT_EQ(run.turnCount, 900);
    EXPECT_EQ(run.pc, PlayerClassWizard);
}

// Replays depend on the number of draws: the seeding takes exactly twenty.
TEST_F(GameSettingsScoresTest, SeedingDrawsTwentyTimes) {
    const long afterSettings = lrand48();
    srand48(42);
    for (int draw = 0; draw < 20; ++draw) {
        lrand48();
    }
    // Equal only if this is the twenty-first number of the sequence on both sides.
    EXPECT_EQ(afterSettings, lrand48());
}

TEST_F(GameSettingsScoresTest, CommitRanksTheRunInTheCurrentTable) {
    struct Case {
        int score;
        int rank;
        std::vector<int> scoresAfter;
    };
    // A score of 50 is below the whole table and gets no place. 12000 equals the top row and goes
    // ahead of it, taking place 1. 6000 falls between 7500 and 5000, which is place 6. Whenever
    // the run stays, the last row drops out, so the length remains ten.
    const std::vector<Case> cases = {
        {50, 0, kSeededScores},
        {12000, 1, {12000, 12000, 10000, 9000, 8000, 7500, 5000, 2000, 1000, 500}},
        {100, 10, {12000, 10000, 9000, 8000, 7500, 5000, 2000, 1000, 500, 100}},
        {6000, 6, {12000, 10000, 9000, 8000, 7500, 6000, 5000, 2000, 1000, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // New settings from the same seed for each case, so that one committed run does not shift
        // the places of the next.
        srand48(42);
        engine::RefPtr<GameSettings> settings = GameSettings::create();
        const std::vector<HighScoreEntry> before = settings->endlessScoresSingle;

        EXPECT_EQ(settings->commitScore(finishedRun(c.score, "Bat")), c.rank);

        const std::vector<HighScoreEntry>& after = settings->endlessScoresSingle;
        EXPECT_EQ(scoresOf(after), c.scoresAfter);
        if (c.rank == 0) {
            // Compares whole rows and not just scores. This holds because the seeded scores all
            // differ, so a commit has no equal rows to swap.
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(after[c.rank - 1].killer, "Bat");
        }
    }
}

// Rows of one score trade places at every commit into their table, whether or not the new row stays.
TEST_F(GameSettingsScoresTest, RowsOfEqualScoreSwapAtEveryCommit) {
    // Eight seeded scores are above 700, from 12000 down to 1000, so the two runs land at indexes
    // 8 and 9. B goes in ahead of A and gets place 9. The run of 50 does not stay, yet its commit
    // turns the pair around again.
    settings_->commitScore(finishedRun(700, "A"));
    EXPECT_EQ(settings_->commitScore(finishedRun(700, "B")), 9);
    EXPECT_EQ(settings_->endlessScoresSingle[8].killer, "B");
    EXPECT_EQ(settings_->endlessScoresSingle[9].killer, "A");

    EXPECT_EQ(settings_->commitScore(finishedRun(50, "C")), 0);
    EXPECT_EQ(settings_->endlessScoresSingle[8].killer, "A");
    EXPECT_EQ(settings_->endlessScoresSingle[9].killer, "B");
}

TEST_F(GameSettingsScoresTest, ModeAndPlayerCountPickTheTable) {
    struct Case {
        bool multiplayer;
        _gameMode mode;
        // A pointer to member, so that a case names a table and the loop can read it from the
        // settings object.
        std::vector<HighScoreEntry> GameSettings::*table;
    };
    const std::vector<Case> cases = {
        {false, GameModeAdventure, &GameSettings::adventureScoresSingle},
        {true, GameModeAdventure, &GameSettings::adventureScoresMulti},
        {false, GameModeEndless, &GameSettings::endlessScoresSingle},
        {true, GameModeEndless, &GameSettings::endlessScoresMulti},
    };
    for (const Case& c : cases) {
        settings_->multiplayerGame = c.multiplayer;
        settings_->gameMode = c.mode;
        // Flag and mode together give each case a killer of its own, so a run put into the wrong
        // table cannot pass for the right one.
        const std::string killer = std::to_string(c.multiplayer) + std::to_string(c.mode);
        // 20000 is above the seeded 12000, so the run must come first. Each case uses another
        // table, so these runs never meet and tie.
        EXPECT_EQ(settings_->commitScore(finishedRun(20000, killer)), 1);
        EXPECT_EQ(((*settings_).*(c.table)).front().killer, killer);
    }
}

// The ranking finds the committed row by this equality, so a field it ignores must not hide the row.
TEST(HighScoreEntryTest, EqualityIgnoresOnlyTheClassAndTheSatanFlag) {
    const HighScoreEntry base = finishedRun(700, "A");
    // The lambdas capture nothing and can therefore be held as plain function pointers. Each one
    // gives its field a value different from the one in base.
    const std::vector<std::pair<const char*, void (*)(HighScoreEntry&)>> changes = {
        {"pc", [](HighScoreEntry& e) { e.pc = PlayerClassWizard; }},
        {"killedSatan", [](HighScoreEntry& e) { e.killedSatan = true; }},
        {"score", [](HighScoreEntry& e) { e.score = 701; }},
        {"world", [](HighScoreEntry& e) { e.world = 3; }},
        {"level", [](HighScoreEntry& e) { e.level = 1; }},
        {"killer", [](HighScoreEntry& e) { e.killer = "B"; }},
        {"armorClass", [](HighScoreEntry& e) { e.armorClass = ArmorClassPlate; }},
        {"turnCount", [](HighScoreEntry& e) { e.turnCount = 1; }},
    };
    for (const auto& [field, change] : changes) {
        // Starts from base again each time, so exactly one field differs in every comparison.
        HighScoreEntry changed = base;
        change(changed);
        const bool ignored = std::string(field) == "pc" || std::string(field) == "killedSatan";
        EXPECT_EQ(changed == base, ignored) << field;
    }
}

}  // namespace
