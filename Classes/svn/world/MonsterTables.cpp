/*
 * Turns the text of a monster table into weighted mobs and single names for one level. mobsInLevel
 * picks the file from the shared level's world and the stored difficulty, then hands its text to
 * readMonsterTable, which walks the lines and keeps what belongs to the requested block. Names
 * pass through preloadMonster on the way, so one without a readable definition is dropped before
 * it reaches the arrays. Results are appended; the caller's arrays are not cleared first.
 */
#include "svn/world/MonsterTables.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "svn/items/DefinitionText.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Mob.h"
#include "svn/world/Monster.h"
#include "svn/world/MonsterDefinitions.h"
#include "svn/world/VTLMap.h"

namespace {

// Builds the monster once so that its definition and art are loaded before play; whether the
// definition could be read decides whether the name is kept.
bool preloadMonster(const std::string& name) {
    Monster::createMonsterWithName(name);
    return hasMonsterDefinition(name);
}

// Empty parts are kept so that counts and names stay paired: "2||Rat" gives "2", "" and "Rat", and
// empty text gives one empty part. The parts are views and last no longer than the text's storage.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

int leadingNumber(std::string_view text) {
    return intForText(std::string(text));
}

// For example "5:2|Rat|1|Bat**" becomes a unique mob of weight 5 that holds Rat twice and Bat
// once, provided both definitions can be read.
Mob* readMobLine(std::string_view line) {
    Mob* mob = Mob::create();
    // The mark is cut off before the split, since it would otherwise stay attached to the last
    // name.
    const bool unique = line.size() >= 2 && line.substr(line.size() - 2) == "**";
    if (unique) {
        line.remove_suffix(2);
    }
    const std::size_t colon = line.find(':');
    // Without a colon the whole line is taken as the weight and the mob gets no names.
    mob->setWeight(leadingNumber(line.substr(0, colon)));
    const std::vector<std::string_view> pairs = colon == std::string_view::npos
                                                    ? std::vector<std::string_view>{}
                                                    : splitAt(line.substr(colon + 1), '|');
    // A count left without a name at the end is ignored: "2|Rat|3" yields the two Rats.
    for (std::size_t index = 0; index + 1 < pairs.size(); index += 2) {
        const std::string name(pairs[index + 1]);
        int count = leadingNumber(pairs[index]);
        if (!preloadMonster(name)) {
            continue;
        }
        if (count > kMaxMobNameCount) {
            engine::log("Monster table: %d of %s held to %d", count, name.c_str(), kMaxMobNameCount);
            count = kMaxMobNameCount;
        }
        // A count of zero or less adds no copies, though the name has been preloaded by then.
        for (int copy = 0; copy < count; ++copy) {
            mob->addMonster(name);
        }
    }
    mob->setUnique(unique);
    return mob;
}

const char* worldName(int world) {
    switch (world) {
        case 1:
            return "Bandit Hole";
        case 2:
            return "Dungeon";
        case 3:
            return "Hell";
        default:
            return nullptr;
    }
}

const char* difficultyName(int difficulty) {
    switch (difficulty) {
        case 0:
            return "Easy";
        case 1:
            return "Normal";
        case 2:
            return "Vantrel";
        default:
            return nullptr;
    }
}

}  // namespace

std::optional<std::string> monsterTableFileName(int world, int difficulty) {
    const char* worldText = worldName(world);
    const char* difficultyText = difficultyName(difficulty);
    if (worldText == nullptr || difficultyText == nullptr) {
        return std::nullopt;
    }
    return std::string(worldText) + " " + difficultyText + ".world";
}

// Markers must match a whole line, so "level" with a trailing space is ordinary text. Blocks other
// than the requested one are still walked to keep the block number right; a level below 1 or past
// the last block adds nothing.
void readMonsterTable(std::string_view text, int level, engine::Array* mobs, engine::Array* names) {
    int block = 0;
    bool readingNames = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Moves on before the line is examined, so that the early continue cannot read the same
        // line again.
        start = end == std::string_view::npos ? text.size() : end + 1;
        if (line == "END") {
            return;
        }
        if (line == "level") {
            ++block;
            readingNames = true;
        } else if (block == 0) {
            continue;
        } else if (line.empty() && readingNames) {
            // Tested before the name branch, which would otherwise take the separator for a name.
            readingNames = false;
        } else if (block == level && readingNames) {
            const std::string name(line);
            if (preloadMonster(name)) {
                names->addObject(engine::String::create(name));
            }
        } else if (block == level) {
            mobs->addObject(readMobLine(line));
        }
    }
}

void mobsInLevel(engine::Array* mobs, engine::Array* names, int level) {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        engine::log("Monster table: no level to read the table for");
        return;
    }
    const int difficulty = getGameSettings()->difficulty;
    const std::optional<std::string> fileName = monsterTableFileName(map->getWorldNum(), difficulty);
    if (!fileName) {
        engine::log("Monster table: world %d and difficulty %d have no table; no monsters",
                    map->getWorldNum(), difficulty);
        return;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(*fileName);
    // An empty path skips the read and ends in the same log line as an unreadable file.
    const std::optional<std::string> text = path.empty() ? std::nullopt : files.getFileData(path);
    if (!text) {
        engine::log("Monster table: %s cannot be read; no monsters", fileName->c_str());
        return;
    }
    readMonsterTable(*text, level, mobs, names);
}
