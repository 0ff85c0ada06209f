/*
 * Reads the property list of player classes and answers for the one class chosen at construction.
 * The constructor stores that class's dictionary in classEntry_, and the later queries start from
 * it. Every lookup goes through textFor, dictionaryFor or arrayFor, which accept a null
 * dictionary, so an absent table can be passed straight into the next lookup and comes out as no
 * object or empty text.
 */
#include "svn/world/PlayerClassDefinition.h"

#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "engine/data/PropertyList.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchiveText.h"

namespace {

// An unexpected difficulty still gets a usable key: 1 and 7 both fall to the default and read the
// normal stats.
const char* difficultyStatsKey(int difficulty) {
    switch (difficulty) {
        case 0:
            return "Easy Mode Stats";
        case 2:
            return "Vantrel Mode Stats";
        default:
            return "Normal Mode Stats";
    }
}

}  // namespace

engine::Ref* PlayerClassDefinition::readClassFile() {
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(kFileName);
    if (path.empty()) {
        engine::log("%s is missing: every class starts from nothing", kFileName);
        return nullptr;
    }
    return engine::PropertyList::readFile(path);
}

PlayerClassDefinition::PlayerClassDefinition(engine::Ref* fileRoot, PlayerClass playerClass) {
    // The cast of a null root is null as well, so only a root of another kind is logged here. In
    // both cases the search goes on with a null root.
    auto* root = dynamic_cast<engine::Dictionary*>(fileRoot);
    if (fileRoot != nullptr && root == nullptr) {
        engine::log("%s: the root is not a dictionary", kFileName);
    }
    findClass(root, playerClass);
}

void PlayerClassDefinition::findClass(engine::Dictionary* root, PlayerClass playerClass) {
    const std::string className = stringForPlayerClass(playerClass);
    if (engine::Array* classes = arrayFor(root, "Player Classes")) {
        for (engine::Ref* entry : *classes) {
            auto* candidate = dynamic_cast<engine::Dictionary*>(entry);
            if (candidate == nullptr) {
                engine::log("%s: a class entry that is not a dictionary is skipped", kFileName);
                continue;
            }
            // The match is exact, case included, and the first one ends the search, so a later
            // entry with the same name has no effect.
            if (textFor(candidate, "Name") == className) {
                classEntry_ = candidate;
                return;
            }
        }
    }
    engine::log("%s: no class %s; its values are read from the root", kFileName, className.c_str());
    // The root may be null here; classEntry_ is then empty, and the queries answer with null, an
    // empty list or empty text.
    classEntry_ = root;
}

engine::Dictionary* PlayerClassDefinition::statsForDifficulty(int difficulty) const {
    return dictionaryFor(classEntry_.get(), difficultyStatsKey(difficulty));
}

int PlayerClassDefinition::integerStat(engine::Dictionary* stats, const char* key) {
    return parseArchiveInt(textFor(stats, key));
}

float PlayerClassDefinition::decimalStat(engine::Dictionary* stats, const char* key) {
    return parseArchiveFloat(textFor(stats, key));
}

std::vector<PlayerSkillEntry> PlayerClassDefinition::possibleSkills() const {
    std::vector<PlayerSkillEntry> skills;
    engine::Array* entries = arrayFor(classEntry_.get(), "Possible Skills");
    if (entries == nullptr) {
        return skills;
    }
    for (engine::Ref* element : *entries) {
        auto* entry = dynamic_cast<engine::Dictionary*>(element);
        if (entry == nullptr) {
            engine::log("%s: a skill entry that is not a dictionary is skipped", kFileName);
            continue;
        }
        // A fresh entry is built in each round because the previous one was moved into the list.
        // Missing keys leave an entry in the list with empty or zero values instead of dropping
        // it.
        PlayerSkillEntry skill;
        skill.name = textFor(entry, "Name");
        skill.description = textFor(entry, "Description");
        skill.maxLevel = integerStat(entry, "Max Level");
        skill.treePosition = textFor(entry, "Skill Tree Position");
        // The flag is stored as a number in text: "0" gives false, while "1" or "2" gives true.
        skill.tinyIcon = integerStat(entry, "Tiny Icon") != 0;
        skill.type = textFor(entry, "Type");
        skills.push_back(std::move(skill));
    }
    return skills;
}

std::string PlayerClassDefinition::startingEquipment(const char* key) const {
    // Two lookups are chained: without a "Starting Equipment" table the inner one gives null,
    // which textFor turns into empty text.
    return textFor(dictionaryFor(classEntry_.get(), "Starting Equipment"), key);
}

std::string PlayerClassDefinition::textFor(engine::Dictionary* dictionary, const char* key) {
    engine::Ref* entry = dictionary != nullptr ? dictionary->objectForKey(key) : nullptr;
    // A missing key is normal and stays silent; only an entry of the wrong kind is logged below.
    if (entry == nullptr) {
        return "";
    }
    auto* text = dynamic_cast<engine::String*>(entry);
    if (text == nullptr) {
        engine::log("%s: \"%s\" is not text and reads as empty", kFileName, key);
        return "";
    }
    return text->getString();
}

engine::Dictionary* PlayerClassDefinition::dictionaryFor(engine::Dictionary* dictionary, const char* key) {
    engine::Ref* entry = dictionary != nullptr ? dictionary->objectForKey(key) : nullptr;
    auto* found = dynamic_cast<engine::Dictionary*>(entry);
    // The entry is kept apart from its cast so that a missing key, which is silent, can be told
    // from a value of the wrong kind.
    if (entry != nullptr && found == nullptr) {
        engine::log("%s: \"%s\" is not a dictionary and reads as absent", kFileName, key);
    }
    return found;
}

engine::Array* PlayerClassDefinition::arrayFor(engine::Dictionary* dictionary, const char* key) {
    engine::Ref* entry = dictionary != nullptr ? dictionary->objectForKey(key) : nullptr;
    auto* found = dynamic_cast<engine::Array*>(entry);
    if (entry != nullptr && found == nullptr) {
        engine::log("%s: \"%s\" is not an array and reads as absent", kFileName, key);
    }
    return found;
}
