/*
 * Reads loot tables from a text file, caches them by name and draws random items from them. A
 * table is a block of lines, its name first and then one "name|tier" line per entry. A draw looks
 * the table up, rolls a tier, picks one name of that tier and has the item catalogue build the
 * item. The cache is a static dictionary filled when a lookup misses, so the file is not read
 * before a table is wanted.
 */
#include "svn/items/LootTables.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "svn/core/Random.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/LootTableEntry.h"

namespace {

constexpr const char* kLootFileName = "LootTable.vtl";
constexpr int kLowestTier = 1;
constexpr int kHighestTier = 3;

engine::RefPtr<engine::Dictionary>& lootCache() {
    static engine::RefPtr<engine::Dictionary> tables;
    return tables;
}

engine::Dictionary* cachedTables() {
    if (!lootCache()) {
        lootCache() = engine::Dictionary::create();
    }
    return lootCache().get();
}

// Builds the table line by line; an empty line or the end of the text stores it.
class LootFileReader {
public:
    // The carriage return is removed first, so that a blank line ending in "\r\n" still counts as
    // empty and closes the table. Whether a table is open decides how any other line is read: as a
    // table name or as an entry.
    void readLine(std::string_view line) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            closeTable();
        } else if (!table_) {
            tableName_ = std::string(line);
            table_ = engine::Dictionary::create();
        } else {
            addEntry(line);
        }
    }

    // Does nothing when no table is open, so several blank lines in a row are harmless. A table
    // with a name already cached replaces the older one.
    void closeTable() {
        if (table_) {
            cachedTables()->setObject(table_.get(), tableName_);
            table_ = nullptr;
        }
    }

private:
    void addEntry(std::string_view line) {
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            engine::log("Loot table %s: the line \"%.*s\" has no \"|\" and is skipped", tableName_.c_str(),
                        static_cast<int>(line.size()), line.data());
            return;
        }
        const std::string name(line.substr(0, bar));
        // Only the one character after the bar counts: "Sword|2" gives tier 2 and "Sword|12" tier
        // 1. A missing or non-digit character gives tier 0, which no draw asks for.
        const char tierCharacter = bar + 1 < line.size() ? line[bar + 1] : '\0';
        const int tier = tierCharacter >= '0' && tierCharacter <= '9' ? tierCharacter - '0' : 0;
        // Keyed by item name, so a name repeated within a table keeps only its last tier.
        table_->setObject(LootTableEntry::createLootTableEntry(name.c_str(), tier), name);
    }

    std::string tableName_;
    engine::RefPtr<engine::Dictionary> table_;
};

void readLootFile() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(kLootFileName);
    if (path.empty()) {
        return;
    }
    if (std::optional<std::string> text = files.getFileData(path)) {
        readLootTablesFromText(*text);
    }
}

std::vector<std::string> namesOfTier(engine::Dictionary* table, int tier) {
    std::vector<std::string> names;
    for (const auto& [name, object] : *table) {
        auto* entry = dynamic_cast<LootTableEntry*>(object);
        if (entry != nullptr && entry->getTier() == tier) {
            names.push_back(entry->getName());
        }
    }
    return names;
}

}  // namespace

// The lines are views into the caller's text, but names are copied when stored, so the text may go
// away afterwards.
void readLootTablesFromText(std::string_view text) {
    LootFileReader reader;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        reader.readLine(text.substr(start, end - start));
        start = end + 1;
    }
    reader.closeTable();
}

// A miss reads the whole file again and replaces cached tables of the same names, so a returned
// table should not be kept across later lookups without a reference of its own. Misses are not
// remembered: an unknown name costs a file read on each call.
engine::Dictionary* lootTableForName(const char* tableName) {
    const std::string name = tableName != nullptr ? tableName : "";
    if (auto* table = cachedTables()->objectForKeyAs<engine::Dictionary>(name)) {
        return table;
    }
    readLootFile();
    auto* table = cachedTables()->objectForKeyAs<engine::Dictionary>(name);
    if (table == nullptr) {
        engine::log("No loot table is named %s", name.c_str());
    }
    return table;
}

void resetLootTables() {
    lootCache() = nullptr;
}

// For a roll from 1 to 100 this gives tier 1 for 54 rolls, tier 2 for 30 (55 to 84) and tier 3 for
// 16 (85 to 100).
int lootTierForRoll(int roll) {
    if (roll <= 54) {
        return 1;
    }
    return roll <= 84 ? 2 : 3;
}

std::vector<std::string> lootNamesForRoll(engine::Dictionary* table, int roll) {
    if (table == nullptr) {
        return {};
    }
    int tier = lootTierForRoll(roll);
    // The counter only limits the search to three tiers. The tier itself starts at the rolled one
    // and wraps: a roll of 90 tries 3, then 1, then 2.
    for (int tried = kLowestTier; tried <= kHighestTier; ++tried) {
        std::vector<std::string> names = namesOfTier(table, tier);
        if (!names.empty()) {
            return names;
        }
        tier = tier == kHighestTier ? kLowestTier : tier + 1;
    }
    return {};
}

SuperItem* createItemFromTable(const char* tableName) {
    engine::Dictionary* table = lootTableForName(tableName);
    if (table == nullptr) {
        return nullptr;
    }
    // The first draw settles the tier, the second picks evenly among the names of that tier.
    const std::vector<std::string> names = lootNamesForRoll(table, randomInt(1, 100));
    if (names.empty()) {
        engine::log("Loot table %s has no entry of tier 1 to 3", tableName);
        return nullptr;
    }
    // The names are known not to be empty here, so the upper bound is at least 0 and stays a valid
    // index.
    const std::string& name =
        names[static_cast<std::size_t>(randomInt(0, static_cast<int>(names.size()) - 1))];
    return itemWithName(name.c_str(), false);
}
