/*
 * Checks the player class file in two ways: by reading its entries directly, and by starting real
 * players from it. Set-up loads the file anew for each test and keeps its list of classes. The
 * direct tests compare stats, skill trees and starting equipment with what the game's lookups
 * accept. The start test then runs the player set-up for each class, difficulty and tutorial
 * setting, and allows a single kind of log line. Settings are global, so that test resets them
 * before and after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "engine/base/Log.h"
#include "svn/Types.h"
#include "svn/core/SkillLookups.h"
#include "svn/effects/PassiveStatSkills.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"

namespace {

using contenttest::arrayFor;
using contenttest::dictionaryFor;
using contenttest::textFor;

class ClassContent : public contenttest::ContentTest {
protected:
    // The base set-up runs first. A failed assertion here stops the test before its body can use a
    // null list.
    void SetUp() override {
        ContentTest::SetUp();
        root_ = contenttest::propertyList("PlayerClasses.plist");
        ASSERT_NE(root_, nullptr);
        classes_ = arrayFor(root_.get(), "Player Classes");
        ASSERT_NE(classes_, nullptr);
    }

    // Searches in file order and returns null when no entry has the name, which callers assert or
    // pass on to the next lookup.
    engine::Dictionary* classNamed(const std::string& name) const {
        for (engine::Ref* entry : *classes_) {
            auto* dictionary = dynamic_cast<engine::Dictionary*>(entry);
            if (textFor(dictionary, "Name") == name) {
                return dictionary;
            }
        }
        return nullptr;
    }

    engine::RefPtr<engine::Dictionary> root_;
    // Points into the tree that root_ keeps alive, so it is valid only as long as root_ is.
    engine::Array* classes_ = nullptr;
};

constexpr PlayerClass kClasses[] = {PlayerClassBruiser, PlayerClassCrusader, PlayerClassScoundrel,
                                    PlayerClassWizard};

// The slot words of the nine-slot skill tree.
const std::set<std::string> kSlots = {"TopLeft1",     "TopLeft2",         "TopLeft3",
                                      "TopRightRoot", "TopRightLeafLeft", "TopRightLeafRight",
                                      "BottomRight1", "BottomRight2",     "Stat1"};

// A passive skill name is one the game builds an effect for, or can register one for; an empty creator
// for a name without one registers nothing.
bool isPassiveSkillName(const std::string& name) {
    // The second call is made only when the first finds nothing. Both return a plain yes or no
    // here, so a misspelt name fails both.
    return passiveSkillBuffModelForName(name.c_str()) != nullptr ||
           registerPassiveSkillCreator(name.c_str(), PassiveSkillCreator());
}

// The line the class set-up writes for a passive skill whose effect the game does not build yet: a gap of
// the code, not of the class file, as long as the name is a passive skill's.
bool isUnbuiltPassiveEffect(const std::string& line) {
    // The text ends with an opening quote, so what follows it is the name and the closing quote.
    const std::string lead = "PlayerClasses.plist: no passive effect \"";
    if (!line.starts_with(lead) || !line.ends_with("\"")) {
        return false;
    }
    // Cuts off the lead and the closing quote: if 5 characters follow the lead, the name is the
    // first 4.
    const std::string name = line.substr(lead.size(), line.size() - lead.size() - 1);
    // Both halves matter. A skill that already has an effect must not cause the message, and an
    // unknown name is a mistake in the file, not a gap in the code.
    return passiveSkillBuffModelForName(name.c_str()) == nullptr && isPassiveSkillName(name);
}

TEST_F(ClassContent, EveryClassHasItsStatsForEachDifficulty) {
    ASSERT_EQ(classes_->count(), 4u);
    for (PlayerClass playerClass : kClasses) {
        const std::string name = stringForPlayerClass(playerClass);
        engine::Dictionary* entry = classNamed(name);
        ASSERT_NE(entry, nullptr) << name;
        for (const char* difficulty : {"Easy Mode Stats", "Normal Mode Stats", "Vantrel Mode Stats"}) {
            SCOPED_TRACE(name + " " + difficulty);
            engine::Dictionary* stats = dictionaryFor(entry, difficulty);
            ASSERT_NE(stats, nullptr);
            for (const char* key : {"Energy", "Energy Regen Turn Counter", "Health",
                                    "Health Regen Turn Counter", "Hunger Counter"}) {
                // atoi gives 0 for empty or non-numeric text, so such a value fails just like a
                // zero.
                EXPECT_GT(std::atoi(textFor(stats, key).c_str()), 0) << key;
            }
            // Read as fractions, since a share such as 0.5 would become 0 as a whole number.
            for (const char* key : {"Energy Regen Percent", "Health Regen Percent", "Strength"}) {
                EXPECT_GT(std::atof(textFor(stats, key).c_str()), 0.0) << key;
            }
        }
        // A harder difficulty never gives more health.
        auto health = [entry](const char* difficulty) {
            return std::atoi(textFor(dictionaryFor(entry, difficulty), "Health").c_str());
        };
        // Equal values pass, so neighbouring difficulties may share a figure.
        EXPECT_GE(health("Easy Mode Stats"), health("Normal Mode Stats")) << name;
        EXPECT_GE(health("Normal Mode Stats"), health("Vantrel Mode Stats")) << name;
    }
}

TEST_F(ClassContent, EachTreeFillsItsNineSlotsWithSkillsTheGameKnows) {
    for (PlayerClass playerClass : kClasses) {
        const std::string className = stringForPlayerClass(playerClass);
        engine::Array* skills = arrayFor(classNamed(className), "Possible Skills");
        ASSERT_NE(skills, nullptr) << className;
        // Both sets start empty for each class: two classes may use the same slot or wheel index,
        // one class may not use it twice.
        std::set<std::string> slots;
        std::set<int> wheelSlots;
        for (engine::Ref* entry : *skills) {
            auto* skill = dynamic_cast<engine::Dictionary*>(entry);
            const std::string& name = textFor(skill, "Name");
            SCOPED_TRACE(className + " " + name);
            EXPECT_EQ(kSlots.count(textFor(skill, "Skill Tree Position")), 1u);
            // insert reports false in second when the value was already there, so one call both
            // collects the slot and detects the duplicate.
            EXPECT_TRUE(slots.insert(textFor(skill, "Skill Tree Position")).second)
                << "a slot is taken twice";
            EXPECT_FALSE(textFor(skill, "Description").empty());
            const int maxLevel = std::atoi(textFor(skill, "Max Level").c_str());
            if (textFor(skill, "Type") == "Active") {
                // A model named "Pass" counts as a skill name that leads to no action of its own.
                EXPECT_NE(TurnActionModel::buildPlayerSkillTaM(name.c_str())->getName(), "Pass");
                // The wheel hides a skill of level 0, so an active skill needs levels to buy.
                EXPECT_GT(maxLevel, 0);
                // Each wheel slot answers one controller button.
                EXPECT_TRUE(wheelSlots.insert(radialIconIndexForSkillName(name.c_str())).second);
            } else {
                // Anything that is not active has to be passive; a third type or a misspelling
                // stops the test here.
                ASSERT_EQ(textFor(skill, "Type"), "Passive");
                EXPECT_TRUE(isPassiveSkillName(name));
                // Passive skills are held to a weaker rule than active ones: a negative maximum
                // passes, zero does not.
                EXPECT_NE(maxLevel, 0);
            }
        }
        // Together with the duplicate check, this means exactly nine skills, one for each slot.
        EXPECT_EQ(slots, kSlots) << className;
    }
}

TEST_F(ClassContent, StartingEquipmentIsDefinedAndWearableByItsClass) {
    for (PlayerClass playerClass : kClasses) {
        const std::string className = stringForPlayerClass(playerClass);
        engine::Dictionary* equipment = dictionaryFor(classNamed(className), "Starting Equipment");
        ASSERT_NE(equipment, nullptr) << className;
        // Armour is the one required piece. The other four places may be empty and are skipped in
        // the loop.
        EXPECT_FALSE(textFor(equipment, "Armor").empty()) << className << " starts without armour";
        for (const char* key : {"Armor", "Left Hand", "Right Hand", "Left Finger", "Right Finger"}) {
            const std::string& itemName = textFor(equipment, key);
            if (itemName.empty()) {
                continue;
            }
            SCOPED_TRACE(className + " " + itemName);
            // The name must lead to a defined item before its rules can be asked; a null result
            // ends the test.
            SuperItem* item = itemWithName(itemName.c_str(), true);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->playerClassCanEquip(playerClass));
            // Only the Bruiser starts with the heavy arms to carry such an item.
            EXPECT_TRUE(!item->getEquipRequiresHeavyArms() || playerClass == PlayerClassBruiser);
        }
    }
}

TEST_F(ClassContent, EveryClassStartsAtEveryDifficultyThroughThePlayerSetUp) {
    // Comes before any player is created, so that stat skills already have their effects and do
    // not show up as log lines.
    registerPassiveStatSkills();
    resetGameSettings();
    GameSettings* settings = getGameSettings();
    // Two tutorial settings, three difficulties and four classes make 24 starts.
    for (bool tutorial : {false, true}) {
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            // Set before the player is initialised, because the set-up depends on them: the
            // starting food, for one, differs in the tutorial.
            settings->inTutorial = tutorial;
            settings->difficulty = difficulty;
            for (PlayerClass playerClass : kClasses) {
                const std::string name = stringForPlayerClass(playerClass);
                SCOPED_TRACE(name + " at difficulty " + std::to_string(difficulty) +
                             (tutorial ? " in the tutorial" : ""));
                // A new capture for each start ties a log line to the class and difficulty named
                // in the trace.
                engine::LogCapture log;
                Player* player = Player::create();
                player->initWithPlayerClass(playerClass);
                for (const engine::LogLine& line : log.lines()) {
                    EXPECT_TRUE(isUnbuiltPassiveEffect(line.text)) << line.text;
                }
                engine::Dictionary* entry = classNamed(name);
                // No skill of the file may be lost on the way to the player, even one whose effect
                // is not built yet.
                EXPECT_EQ(player->getSkills()->count(), arrayFor(entry, "Possible Skills")->count());
                ASSERT_NE(player->getArmorItem(), nullptr);
                EXPECT_EQ(player->getArmorItem()->getName(),
                          textFor(dictionaryFor(entry, "Starting Equipment"), "Armor"));
                EXPECT_EQ(player->getInventory()->count(), tutorial ? 0u : 2u) << "the starting food";
            }
        }
    }
    // The settings object is shared by the whole process, so later tests must not find the values
    // of the last pass.
    settings->inTutorial = false;
    resetGameSettings();
}

// A plain name search that stops comparing once the skill is found. It guards the link between the
// tutorial and this one entry of the class file.
TEST_F(ClassContent, TheTutorialWizardCanLearnTeleport) {
    bool teleport = false;
    for (engine::Ref* entry : *arrayFor(classNamed("Wizard"), "Possible Skills")) {
        teleport = teleport || textFor(dynamic_cast<engine::Dictionary*>(entry), "Name") == "Teleport";
    }
    EXPECT_TRUE(teleport);
}

}  // namespace
