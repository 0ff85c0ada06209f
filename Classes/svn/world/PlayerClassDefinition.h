#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "svn/Types.h"

// One entry of a class's "Possible Skills", as the class file gives it.
struct PlayerSkillEntry {
    std::string name;
    std::string description;
    int maxLevel = 0;
    std::string treePosition;
    bool tinyIcon = false;
    std::string type;
};

// What "PlayerClasses.plist" says about one class: its stats per difficulty, the skills it offers
// and its starting equipment. The file is outside input: an entry of the wrong kind (a class that is
// not a dictionary, skills that are not an array, a value that is not text) reads as absent with a
// log line, so the set-up built on it never fails; a missing key reads as 0 or "".
class PlayerClassDefinition {
public:
    static constexpr const char* kFileName = "PlayerClasses.plist";

    // The file's root from the resource root; none, with a log line, when it is missing or unreadable.
    static engine::Ref* readClassFile();

    // The first class dictionary whose "Name" is the class's text. When there is none the root
    // dictionary answers in its place, with a log line.
    PlayerClassDefinition(engine::Ref* fileRoot, PlayerClass playerClass);

    // "Easy Mode Stats" for 0, "Vantrel Mode Stats" for 2, "Normal Mode Stats" for any other value;
    // none when absent.
    engine::Dictionary* statsForDifficulty(int difficulty) const;
    // A stat as a whole number, read as strtol reads it and clamped to the int range.
    static int integerStat(engine::Dictionary* stats, const char* key);
    // A stat as a decimal number, read in the C locale.
    static float decimalStat(engine::Dictionary* stats, const char* key);

    // The entries of "Possible Skills" that are dictionaries, in order.
    std::vector<PlayerSkillEntry> possibleSkills() const;
    // The item name under a key of "Starting Equipment"; "" for nothing.
    std::string startingEquipment(const char* key) const;

private:
    static std::string textFor(engine::Dictionary* dictionary, const char* key);
    static engine::Dictionary* dictionaryFor(engine::Dictionary* dictionary, const char* key);
    static engine::Array* arrayFor(engine::Dictionary* dictionary, const char* key);
    void findClass(engine::Dictionary* root, PlayerClass playerClass);

    engine::RefPtr<engine::Dictionary> classEntry_;
};
