#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "svn/core/GameArtPool.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/LootTables.h"

namespace contenttest {

namespace fs = std::filesystem;

// The build's resource folder: the committed content beside the art and layouts the build makes.
inline const std::string kBuiltResources = VTL_BUILD_RESOURCES_DIR;
inline const std::string kCommittedResources = std::string(VTL_SOURCE_DIR) + "/Resources";

inline std::string readResource(const std::string& name) {
    std::ifstream file(fs::path(kBuiltResources) / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline const std::string& textFor(engine::Dictionary* dictionary, const char* key) {
    static const std::string kEmpty;
    auto* text = dictionary != nullptr ? dictionary->objectForKeyAs<engine::String>(key) : nullptr;
    return text != nullptr ? text->getString() : kEmpty;
}

inline engine::Dictionary* dictionaryFor(engine::Dictionary* dictionary, const char* key) {
    return dictionary != nullptr ? dictionary->objectForKeyAs<engine::Dictionary>(key) : nullptr;
}

inline engine::Array* arrayFor(engine::Dictionary* dictionary, const char* key) {
    return dictionary != nullptr ? dictionary->objectForKeyAs<engine::Array>(key) : nullptr;
}

inline std::vector<std::string> textsOf(engine::Array* array) {
    std::vector<std::string> texts;
    if (array != nullptr) {
        for (engine::Ref* entry : *array) {
            auto* text = dynamic_cast<engine::String*>(entry);
            texts.push_back(text != nullptr ? text->getString() : "");
        }
    }
    return texts;
}

// The dictionaries of an array, none for a missing array.
inline std::vector<engine::Dictionary*> dictionariesOf(engine::Array* array) {
    std::vector<engine::Dictionary*> dictionaries;
    if (array != nullptr) {
        for (engine::Ref* entry : *array) {
            dictionaries.push_back(dynamic_cast<engine::Dictionary*>(entry));
        }
    }
    return dictionaries;
}

// A committed property list read with the engine's reader, kept alive for the test.
inline engine::RefPtr<engine::Dictionary> propertyList(const std::string& name) {
    return engine::RefPtr<engine::Dictionary>(
        engine::Dictionary::createWithContentsOfFile((fs::path(kBuiltResources) / name).string()));
}

// The monster kinds that have a definition file, by the file names.
inline std::set<std::string> definedMonsters() {
    std::set<std::string> names;
    const std::string suffix = " Def.plist";
    for (const auto& entry : fs::directory_iterator(kCommittedResources)) {
        std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            names.insert(name.substr(0, name.size() - suffix.size()));
        }
    }
    return names;
}

// Every item name of the five definition files, in file order.
inline std::vector<std::string> definedItems() {
    std::vector<std::string> names;
    for (const char* file : {"Armors.plist", "Consumables.plist", "Miscellaneous.plist",
                             "ShieldDefinitions.plist", "Weapons.plist"}) {
        engine::RefPtr<engine::Dictionary> root = propertyList(file);
        engine::Array* items = arrayFor(root.get(), "Items");
        EXPECT_NE(items, nullptr) << file;
        if (items == nullptr) {
            continue;
        }
        for (engine::Ref* entry : *items) {
            names.push_back(textFor(dynamic_cast<engine::Dictionary*>(entry), "Name"));
        }
    }
    return names;
}

// The game reads everything from the build's resource folder, with the sprite sheets in the frame cache
// and the item and loot files read afresh.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(kBuiltResources);
        initializeGameArtPool();
        resetItemDict();
        resetLootTables();
    }
    void TearDown() override {
        resetItemDict();
        resetLootTables();
        engine::AutoreleasePool::getInstance().drain();
    }
};

// One level block of a monster table: the respawn names and the weighted groups.
struct MobLine {
    std::string text;
    int weight = 0;
    std::vector<std::string> names;
    bool unique = false;
};
struct LevelBlock {
    std::vector<std::string> singles;
    std::vector<MobLine> mobs;
};

// A monster table read by its format: blocks after each "level", single names up to the first empty
// line, then mob lines "weight:count|name|count|name", a trailing "**" marking a unique group, up to the
// next "level" or "END".
inline std::vector<LevelBlock> readMonsterTable(const std::string& text) {
    std::vector<LevelBlock> blocks;
    std::istringstream lines(text);
    std::string line;
    bool singles = false;
    while (std::getline(lines, line) && line != "END") {
        if (line == "level") {
            blocks.emplace_back();
            singles = true;
        } else if (blocks.empty()) {
            continue;
        } else if (singles) {
            if (line.empty()) {
                singles = false;
            } else {
                blocks.back().singles.push_back(line);
            }
        } else {
            MobLine mob;
            mob.text = line;
            std::string body = line;
            if (body.ends_with("**")) {
                mob.unique = true;
                body.resize(body.size() - 2);
            }
            std::size_t colon = body.find(':');
            mob.weight = colon == std::string::npos ? 0 : std::atoi(body.c_str());
            std::istringstream pairs(colon == std::string::npos ? "" : body.substr(colon + 1));
            std::string count;
            std::string name;
            while (std::getline(pairs, count, '|') && std::getline(pairs, name, '|')) {
                for (int i = 0; i < std::atoi(count.c_str()); ++i) {
                    mob.names.push_back(name);
                }
            }
            blocks.back().mobs.push_back(mob);
        }
    }
    return blocks;
}

inline const std::vector<std::string>& worldNames() {
    static const std::vector<std::string> kWorlds = {"Bandit Hole", "Dungeon", "Hell"};
    return kWorlds;
}

inline const std::vector<std::string>& difficultyNames() {
    static const std::vector<std::string> kDifficulties = {"Easy", "Normal", "Vantrel"};
    return kDifficulties;
}

}  // namespace contenttest
