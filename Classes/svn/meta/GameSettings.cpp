#include "svn/meta/GameSettings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/Random.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"

const char* const kGameSettingsFileName = "gameSettings.vtl";

namespace {

constexpr int kSeededScores[GameSettings::kTableSize] = {100,  500,  1000, 2000,  5000,
                                                         7500, 8000, 9000, 10000, 12000};

// The seeded single-player rows show no Crusader: a draw of 0 to 4 picks one of the other three.
PlayerClass seededPlayerClass(int draw) {
    switch (draw) {
        case 1:
            return PlayerClassWizard;
        case 3:
        case 4:
            return PlayerClassBruiser;
        default:
            return PlayerClassScoundrel;
    }
}

int seededWorld(int row) {
    if (row <= 3) {
        return 1;
    }
    return row <= 6 ? 2 : 3;
}

std::string numberedKey(const char* key, int number) {
    return key + std::to_string(number);
}

// A decimal number in a kill string, clamped to the int range; no digits gives 0.
int killNumber(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// How many damaged settings files are kept; the oldest goes when another comes.
constexpr std::size_t kDamagedCopiesKept = 3;

// The number of a damaged copy "<file>.bad-N" (an older build's "<file>.bad" counts as 0), or none for
// any other name.
std::optional<unsigned long> damagedCopyNumber(const std::string& name, const std::string& file) {
    const std::string stem = file + ".bad";
    if (name == stem) {
        return 0;
    }
    const std::string prefix = stem + "-";
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char character) { return character >= '0' && character <= '9'; })) {
        return std::nullopt;
    }
    return std::stoul(name.substr(prefix.size()));
}

// The damaged copies of the settings file in the folder, oldest first.
std::vector<std::pair<unsigned long, std::filesystem::path>> damagedCopies(
    const std::filesystem::path& folder) {
    std::vector<std::pair<unsigned long, std::filesystem::path>> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (std::optional<unsigned long> number =
                damagedCopyNumber(entry.path().filename().string(), kGameSettingsFileName)) {
            copies.emplace_back(*number, entry.path());
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Keeps a file that did not restore out of the way of the next save, so its bytes are not lost: it
// becomes the newest damaged copy under a name of its own, and the oldest copies beyond the last three
// are removed.
void setAsideDamagedFile(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::vector<std::pair<unsigned long, std::filesystem::path>> copies = damagedCopies(folder);
    const unsigned long number = copies.empty() ? 1 : copies.back().first + 1;
    const std::string setAside = path + ".bad-" + std::to_string(number);
    if (std::rename(path.c_str(), setAside.c_str()) != 0) {
        engine::log("GameSettings::'%s' could not be restored nor set aside (%s); playing on defaults",
                    path.c_str(), std::strerror(errno));
        return;
    }
    engine::log("GameSettings::'%s' could not be restored; kept as '%s', playing on defaults", path.c_str(),
                setAside.c_str());
    copies.emplace_back(number, setAside);
    for (std::size_t index = 0; index + kDamagedCopiesKept < copies.size(); ++index) {
        const std::string oldest = copies[index].second.string();
        if (engine::FileUtils::getInstance().removeFile(oldest)) {
            engine::log("GameSettings::the oldest damaged copy '%s' is removed", oldest.c_str());
        }
    }
}

// Set when the settings file could not be read: the file may be good, so nothing is saved over it.
bool& settingsFileKeptUnread() {
    static bool kept = false;
    return kept;
}

GameSettings* loadOrCreateGameSettings() {
    registerMetaSerializeableTypes();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string path = files.getWritablePath() + kGameSettingsFileName;
    if (!files.isFileExist(path)) {
        return GameSettings::create();
    }
    const ArchiveRead read = readArchiveFile(kGameSettingsFileName, ArchivePolicy::forSettings());
    if (auto* restored = dynamic_cast<GameSettings*>(read.root)) {
        return restored;
    }
    if (read.outcome == ArchiveReadOutcome::Unreadable) {
        settingsFileKeptUnread() = true;
        engine::log(
            "GameSettings::'%s' could not be read, so it is kept as it is: playing on defaults and "
            "saving no settings until the next start",
            path.c_str());
    } else if (read.outcome == ArchiveReadOutcome::Refused) {
        setAsideDamagedFile(path);
    }
    return GameSettings::create();
}

engine::RefPtr<GameSettings>& sharedGameSettings() {
    static engine::RefPtr<GameSettings> settings;
    return settings;
}

}  // namespace

GameSettings* GameSettings::create() {
    auto* settings = new GameSettings();
    settings->autorelease();
    return settings;
}

GameSettings::GameSettings()
    : difficulty(1),
      gameMode(GameModeEndless),
      inTutorial(false),
      noAnimationToggled(false),
      multiplayerGame(false),
      musicVolume(1.0f),
      effectsVolume(1.0f),
      pcMap{NoPlayerClass, NoPlayerClass, NoPlayerClass, NoPlayerClass},
      killedSatan(false) {
    engine::log("GameSettings::Creating settings");
    engine::log("GameSettings::Initialized some crap");
    engine::log("GameSettings::Initialized some more crap");
    seedScoreTables();
    killDictionary = engine::Dictionary::create();
}

// Multiplayer tables first, then single player; within each, Adventure then Endless. The single-player
// rows draw their class as they go, so the order fixes which classes a seed gives.
void GameSettings::seedScoreTables() {
    for (bool multiplayer : {true, false}) {
        multiplayerGame = multiplayer;
        for (_gameMode mode : {GameModeAdventure, GameModeEndless}) {
            gameMode = mode;
            for (int row = 0; row < static_cast<int>(kTableSize); ++row) {
                fillSeededRun(row);
                commitScore(currentRun);
            }
        }
    }
    multiplayerGame = false;
}

void GameSettings::fillSeededRun(int row) {
    currentRun.pc = multiplayerGame ? NoPlayerClass : seededPlayerClass(randomInt(0, 4));
    currentRun.score = kSeededScores[row];
    currentRun.world = seededWorld(row);
    currentRun.level = row;
    currentRun.killer = "Monster";
    currentRun.armorClass = ArmorClassRobes;
    currentRun.turnCount = 100 * row;
    currentRun.killedSatan = false;
}

std::vector<HighScoreEntry>& GameSettings::currentScoreTable() {
    if (multiplayerGame) {
        return gameMode == GameModeAdventure ? adventureScoresMulti : endlessScoresMulti;
    }
    return gameMode == GameModeAdventure ? adventureScoresSingle : endlessScoresSingle;
}

// The sort is stable and ascending and the table is then reversed, so the new row lands above older
// rows of the same score, and older rows of one score trade places at every commit.
int GameSettings::commitScore(HighScoreEntry entry) {
    std::vector<HighScoreEntry>& table = currentScoreTable();
    table.push_back(entry);
    std::stable_sort(table.begin(), table.end(), compareHighScores);
    std::reverse(table.begin(), table.end());
    if (table.size() > kTableSize) {
        table.resize(kTableSize);
    }
    const auto found = std::find(table.begin(), table.end(), entry);
    return found == table.end() ? 0 : static_cast<int>(found - table.begin()) + 1;
}

void GameSettings::resetArchiveIds() {
    setArchiveId(-1);
    currentRun.setArchiveId(-1);
    for (auto* table :
         {&adventureScoresSingle, &adventureScoresMulti, &endlessScoresSingle, &endlessScoresMulti}) {
        for (HighScoreEntry& row : *table) {
            row.setArchiveId(-1);
        }
    }
}

void GameSettings::describe(RecordArchive& archive) {
    archive.field("noAnimationToggled", noAnimationToggled);
    archive.field("difficulty", difficulty, within(0, 2, 1));
    archive.field("musicVolume", musicVolume);
    archive.field("effectsVolume", effectsVolume);
    archive.field("killedSatan", killedSatan);
    for (int slot = 0; slot < kControllerSlots; ++slot) {
        archive.field(numberedKey("pcMap", slot), pcMap[static_cast<std::size_t>(slot)],
                      within(NoPlayerClass, PlayerClassWizard, NoPlayerClass));
    }
    archive.field("gameMode", gameMode, within(GameModeAdventure, GameModeEndless, GameModeEndless));
    archive.field("multiplayerGame", multiplayerGame);
    archive.computed(
        "killDict", [this] { return killTexts(); },
        [this](const std::vector<std::string>& texts) { restoreKills(texts); });
    archive.field("score", currentRun);
    if (archive.isReading()) {
        engine::log("GameSettings::Init with archive::scores");
    }
    auto scoreTable = [&archive](const char* key, std::vector<HighScoreEntry>& table) {
        archive.field(key, table);
        if (archive.isReading() && table.size() > kTableSize) {
            engine::log("GameSettings::%s holds %zu rows; the top %zu are kept", key, table.size(),
                        kTableSize);
            table.resize(kTableSize);
        }
    };
    scoreTable("adventureScoresSingle", adventureScoresSingle);
    scoreTable("adventureScoresMulti", adventureScoresMulti);
    scoreTable("endlessScoresSingle", endlessScoresSingle);
    scoreTable("endlessScoresMulti", endlessScoresMulti);
}

// One text per kind, "name:kills|points", in the dictionary's order.
std::vector<std::string> GameSettings::killTexts() const {
    std::vector<std::string> texts;
    for (auto [name, object] : *killDictionary) {
        auto* entry = dynamic_cast<MonsterKillDictionaryEntry*>(object);
        if (entry == nullptr) {
            continue;
        }
        char counts[32];
        std::snprintf(counts, sizeof counts, "%i|%i", entry->killCount, entry->xpYield);
        texts.push_back(entry->monsterName + ":" + counts);
    }
    return texts;
}

// Reads the kill texts up to the first empty one. A text that is not of the form "name:kills|points"
// is skipped.
void GameSettings::restoreKills(const std::vector<std::string>& texts) {
    killDictionary->removeAllObjects();
    for (std::size_t index = 0; index < texts.size() && !texts[index].empty(); ++index) {
        const std::string& text = texts[index];
        const std::size_t colon = text.find(':');
        const std::size_t bar = colon == std::string::npos ? std::string::npos : text.find('|', colon + 1);
        if (bar == std::string::npos) {
            engine::log("GameSettings::%s skipped: '%s' is not name:kills|points",
                        numberedKey("killDict", static_cast<int>(index) + 1).c_str(), text.c_str());
            continue;
        }
        std::string name = text.substr(0, colon);
        const int kills = killNumber(text.substr(colon + 1, bar - colon - 1));
        const int points = killNumber(text.substr(bar + 1));
        killDictionary->setObject(MonsterKillDictionaryEntry::create(name, kills, points), name);
    }
}

GameSettings* getGameSettings() {
    engine::RefPtr<GameSettings>& settings = sharedGameSettings();
    if (!settings) {
        settings = loadOrCreateGameSettings();
    }
    return settings.get();
}

bool saveGameSettings() {
    GameSettings* settings = getGameSettings();
    if (settingsFileKeptUnread()) {
        engine::log("GameSettings::settings not saved: '%s' could not be read at start and is kept as it is",
                    kGameSettingsFileName);
        return false;
    }
    settings->resetArchiveIds();
    return serializeObjectToFile(settings, kGameSettingsFileName);
}

void resetGameSettings() {
    sharedGameSettings().reset();
    settingsFileKeptUnread() = false;
}
