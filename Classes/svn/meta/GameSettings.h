#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "svn/Types.h"
#include "svn/core/DescribedObject.h"
#include "svn/meta/HighScoreEntry.h"

// Picks the score table a finished game goes into.
enum _gameMode : std::int32_t {
    GameModeAdventure = 0,
    GameModeEndless = 1,
};

// The player's settings, the classes chosen per controller slot, the running game's record and kill
// tally, and the four top-10 score tables. One process-wide object (getGameSettings), kept in
// "gameSettings.vtl" in the writable directory.
class GameSettings : public engine::Ref, public DescribedObject {
public:
    static constexpr int kSerializeableType = 19;
    static constexpr std::size_t kTableSize = 10;
    static constexpr int kControllerSlots = 4;

    // A new autoreleased object with the defaults and freshly seeded score tables.
    static GameSettings* create();

    // Sets the defaults and seeds the four tables; the seeding draws randomInt(0, 4) twenty times.
    GameSettings();

    int getSerializeableType() const override { return kSerializeableType; }

    // Puts a finished game into the table of the current mode and player count. Gives its 1-based
    // rank, or 0 when it did not make the top 10.
    int commitScore(HighScoreEntry entry);
    // The table that commitScore uses for the current mode and player count.
    std::vector<HighScoreEntry>& currentScoreTable();
    // Marks the whole graph as not yet written (archive ids back to -1).
    void resetArchiveIds();

    // 0 Beginner, 1 Normal, 2 Vantrel.
    int difficulty;
    _gameMode gameMode;
    // The game being built or played is the tutorial; never saved.
    bool inTutorial;
    // Fast play: actions and effects skip their animations.
    bool noAnimationToggled;
    bool multiplayerGame;
    // Monster name to MonsterKillDictionaryEntry, in the order the kinds were first killed.
    engine::RefPtr<engine::Dictionary> killDictionary;
    std::vector<HighScoreEntry> adventureScoresSingle;
    std::vector<HighScoreEntry> adventureScoresMulti;
    std::vector<HighScoreEntry> endlessScoresSingle;
    std::vector<HighScoreEntry> endlessScoresMulti;
    HighScoreEntry currentRun;
    float musicVolume;
    float effectsVolume;
    // The class chosen for controller slots 1 to 4; NoPlayerClass for an empty slot.
    std::array<PlayerClass, kControllerSlots> pcMap;
    bool killedSatan;

protected:
    // A restore replaces every saved field, the seeded tables included. Values that would index a table
    // (difficulty, game mode, classes) fall back to safe ones when out of range.
    void describe(RecordArchive& archive) override;

private:
    void seedScoreTables();
    void fillSeededRun(int row);
    std::vector<std::string> killTexts() const;
    void restoreKills(const std::vector<std::string>& texts);
};

// The name of the settings file in the writable directory.
extern const char* const kGameSettingsFileName;

// The process-wide settings, never none. The first call restores "gameSettings.vtl" when it exists. A
// file that does not restore is set aside as "gameSettings.vtl.bad-N" (the newest three such copies are
// kept) and the defaults are used; a file that cannot be read at all stays where it is, and the
// defaults are used without saving over it.
GameSettings* getGameSettings();
// Writes the whole settings graph to "gameSettings.vtl", replacing the file only once the new one is
// complete. False, with a log line, when the file could not be written, or was kept unread at start.
bool saveGameSettings();
// Forgets the process-wide settings, so that the next getGameSettings() loads or builds them afresh
// (tests, and a clean end of the process).
void resetGameSettings();
