/*
 * Runs the item definitions and the loot table through the game's own item, buff, skill and loot
 * code, so that a name or word in the data which the code cannot handle fails here. The tests
 * start from the plain list of item names, build items from it, and then look deeper into the
 * effect sacks of each definition and into the loot tables. Random choices are made under fixed
 * seeds, so a failure can be repeated. Log lines written while items are built or loot is read and
 * drawn count as failures too.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "engine/base/Log.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/BuffForName.h"
#include "svn/items/EffectSack.h"
#include "svn/items/LootTableEntry.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/TurnActionModel.h"

namespace {

using contenttest::arrayFor;
using contenttest::dictionaryFor;
using contenttest::textFor;

class ItemContent : public contenttest::ContentTest {};

// Every effect entry of every sack of a definition, with the key path it sits under.
struct SackEffect {
    // Keys joined by slashes, starting with the item's name and ending at the dictionary that
    // holds the sack.
    std::string where;
    // Borrowed from the definition, which has to outlive this entry.
    engine::Dictionary* effect;
};

// Walks nested dictionaries depth first and appends to out without clearing it. With where "Club"
// and a child "Equip Effects" that holds a sack, each effect is filed under "Club/Equip Effects".
// Values that are not dictionaries are not descended into.
void collectEffects(engine::Dictionary* dictionary, const std::string& where, std::vector<SackEffect>& out) {
    for (const auto& [key, value] : *dictionary) {
        auto* child = dynamic_cast<engine::Dictionary*>(value);
        if (child == nullptr) {
            continue;
        }
        if (engine::Array* marbles = arrayFor(child, "Effects in Sack")) {
            for (engine::Ref* marble : *marbles) {
                // A marble that is no dictionary, or has no "Type of Marble" dictionary, is passed
                // over and not recorded.
                if (engine::Dictionary* effect =
                        dictionaryFor(dynamic_cast<engine::Dictionary*>(marble), "Type of Marble")) {
                    out.push_back({where + "/" + key, effect});
                }
            }
        }
        collectEffects(child, where + "/" + key, out);
    }
}

// Pairs each definition with its name, in file order, for tests that need more than the name.
std::vector<std::pair<std::string, engine::RefPtr<engine::Dictionary>>> definitions() {
    std::vector<std::pair<std::string, engine::RefPtr<engine::Dictionary>>> all;
    for (const char* file : {"Armors.plist", "Consumables.plist", "Miscellaneous.plist",
                             "ShieldDefinitions.plist", "Weapons.plist"}) {
        engine::RefPtr<engine::Dictionary> root = contenttest::propertyList(file);
        for (engine::Ref* entry : *arrayFor(root.get(), "Items")) {
            auto* definition = dynamic_cast<engine::Dictionary*>(entry);
            // The file's root goes out of scope before the next file is read, so each definition
            // gets a reference of its own.
            all.emplace_back(textFor(definition, "Name"), engine::RefPtr<engine::Dictionary>(definition));
        }
    }
    return all;
}

TEST_F(ItemContent, EveryDefinitionBuildsWithAndWithoutModsWithoutALogLine) {
    std::vector<std::string> names = contenttest::definedItems();
    // A set keeps one copy of each name: three names with one repeated give 2 against 3.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "a name is defined twice";
    // Begins after the definition files have been read above, so it watches the building of the
    // items.
    engine::LogCapture log;
    for (long seed = 1; seed <= 8; ++seed) {
        // Reseeding before each pass makes the random draws the same on every run, while the eight
        // seeds give different ones.
        srand48(seed);
        for (const std::string& name : names) {
            EXPECT_NE(itemWithName(name.c_str(), true), nullptr) << name;
            EXPECT_NE(itemWithName(name.c_str(), false), nullptr) << name;
        }
        // Empties the pool after each seed instead of letting all eight passes pile up until
        // TearDown.
        engine::AutoreleasePool::getInstance().drain();
    }
    for (const engine::LogLine& line : log.lines()) {
        ADD_FAILURE() << line.text;
    }
}

TEST_F(ItemContent, EveryNameTheGameBuildsOrLooksUpIsDefined) {
    std::vector<std::string> defined = contenttest::definedItems();
    std::set<std::string> names(defined.begin(), defined.end());
    for (const char* name : {"Fist",
                             "Gold",
                             "Dino Normal-Fist",
                             "Dino Super-Fist",
                             "Energy Potion",
                             "Health Potion",
                             "Rotten Food",
                             "Drumstick",
                             "Gingerbread Head",
                             "Heal Meal",
                             "Roasted Food",
                             "Sleepy Dart",
                             "Yellow Potion",
                             "Wand",
                             "Rock",
                             "Dagger",
                             "Rocket",
                             "Scroll of Teleswap",
                             "Arrow",
                             "Dodgeball"}) {
        // The names are matched exactly, including case and spaces.
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

// The rules the game's code reads into item names and pictures.
TEST_F(ItemContent, NamesAndPicturesFollowTheRulesTheGameReadsIntoThem) {
    const std::set<std::string> armourPictures = {"Robes.png", "Leather.png", "Chain.png", "Plate.png"};
    std::vector<std::string> defined = contenttest::definedItems();
    std::set<std::string> names(defined.begin(), defined.end());
    for (const std::string& name : defined) {
        SuperItem* item = itemWithName(name.c_str(), true);
        // An item that was not built ends the test here, because the checks below dereference it.
        ASSERT_NE(item, nullptr) << name;
        const std::vector<int>& classes = item->getClassesAbleToEquip();
        bool listsBruiser = std::count(classes.begin(), classes.end(), PlayerClassBruiser) != 0;
        if (item->isArmor()) {
            EXPECT_EQ(armourPictures.count(item->getEquipSpriteName()), 1u) << name;
            // Comparing the two answers checks both directions: armour listing the Bruiser needs
            // the word in its name, and armour with the word in its name must list him.
            EXPECT_EQ(listsBruiser, name.find("Bruiser") != std::string::npos) << name;
        }
        // This rule runs one way only: heavy arms on an item not listed for the Bruiser are fine.
        if ((item->isWeapon() || item->isShield()) && listsBruiser) {
            EXPECT_TRUE(item->getEquipRequiresHeavyArms()) << name << " is listed for the Bruiser";
        }
        // The picture decides which rule applies; an item named "Wand" with another picture is not
        // held to this one.
        if (item->getEquipSpriteName() == "Wand.png") {
            EXPECT_NE(name.find("Wand"), std::string::npos) << name;
        }
        if (item->getEquipSpriteName() == "Bow.png") {
            EXPECT_NE(name.find("Bow"), std::string::npos) << name;
            // A bow names its ammo by item name, so that name has to be defined as well.
            EXPECT_EQ(names.count(item->getWeaponAmmo()), 1u)
                << name << " shoots '" << item->getWeaponAmmo() << "'";
        }
        // Either the dagger picture or "Knife" in the name brings an item under this rule.
        // "Throwing Knife" then passes, while "Butter Knife" would fail, as it contains neither
        // accepted name.
        if (item->getEquipSpriteName() == "Dagger.png" || name.find("Knife") != std::string::npos) {
            bool marksman =
                name.find("Dagger") != std::string::npos || name.find("Throwing Knife") != std::string::npos;
            EXPECT_TRUE(marksman) << name << " flies like a knife but is not thrown like one";
        }
        if (item->isWeapon() || item->isShield()) {
            EXPECT_FALSE(item->getEquipAnimsName().empty()) << name;
        }
    }
}

TEST_F(ItemContent, EverySackEffectIsABuffTheGameBuildsOrAnActiveSkill) {
    // Each stacking word is accepted with a small or a capital first letter, and in no other
    // spelling.
    const std::set<std::string> stackWords = {"Stack", "stack", "Replace", "replace", "Extend", "extend"};
    for (const auto& [name, definition] : definitions()) {
        std::vector<SackEffect> effects;
        collectEffects(definition.get(), name, effects);
        for (const SackEffect& entry : effects) {
            SCOPED_TRACE(entry.where);
            const std::string& effectName = textFor(entry.effect, "Effect Name");
            const std::string& stack = textFor(entry.effect, "Stack Type");
            // Stops the test before an unknown word can reach stackTypeForString below.
            ASSERT_EQ(stackWords.count(stack), 1u) << stack;
            if (entry.where.find("Equip Effects") != std::string::npos) {
                // Leaving off the first letter catches both "Extend" and "extend".
                EXPECT_EQ(stack.find("xtend"), std::string::npos) << "an equip effect must not extend";
            }
            std::vector<std::string> arguments = contenttest::textsOf(arrayFor(entry.effect, "Arguments"));
            for (const std::string& argument : arguments) {
                // Only arguments that mention "rand" have to parse as a random expression; the
                // others go to the buff as they are.
                if (argument.find("rand") != std::string::npos) {
                    EXPECT_TRUE(parseRand(argument).has_value()) << argument;
                }
            }
            if (textFor(entry.effect, "Effect Type") == "Skill") {
                TurnActionModel* model = TurnActionModel::buildPlayerSkillTaM(effectName.c_str());
                // A model named "Pass" is taken to mean that the name matched no skill.
                EXPECT_NE(model->getName(), "Pass") << effectName << " is no active skill";
            } else {
                // Whatever is not a skill has to say "Buff" exactly, so a misspelt type fails
                // instead of being skipped.
                ASSERT_EQ(textFor(entry.effect, "Effect Type"), "Buff");
                EXPECT_NE(buffForName(effectName.c_str(), arguments,
                                      std::atoi(textFor(entry.effect, "Duration").c_str()),
                                      stackTypeForString(stack.c_str())),
                          nullptr)
                    << effectName << " is no buff the game builds";
            }
        }
    }
}

TEST_F(ItemContent, LootTablesHoldEveryTierOfDefinedItems) {
    std::vector<std::string> defined = contenttest::definedItems();
    std::set<std::string> names(defined.begin(), defined.end());
    // Stays open through both the reading and the draws; the check right after reading tells the
    // two apart.
    engine::LogCapture log;
    readLootTablesFromText(contenttest::readResource("LootTable.vtl"));
    EXPECT_TRUE(log.lines().empty());
    for (const char* table : {"Quabbus", "Treasure-BanditHole", "Treasure-Dungeon", "Treasure-Hell"}) {
        SCOPED_TRACE(table);
        engine::Dictionary* entries = lootTableForName(table);
        ASSERT_NE(entries, nullptr);
        std::set<int> tiers;
        for (const auto& [itemName, value] : *entries) {
            EXPECT_EQ(names.count(itemName), 1u) << itemName;
            tiers.insert(static_cast<LootTableEntry*>(value)->getTier());
        }
        // Comparing whole sets fails on a missing tier as well as on a stray one: tiers 1 and 3
        // alone are not enough.
        EXPECT_EQ(tiers, (std::set<int>{1, 2, 3}));
        // Forty fixed seeds try many draws from each table, and every one has to yield an item.
        for (long seed = 1; seed <= 40; ++seed) {
            srand48(seed);
            EXPECT_NE(createItemFromTable(table), nullptr);
        }
    }
    for (const engine::LogLine& line : log.lines()) {
        ADD_FAILURE() << line.text;
    }
}

}  // namespace
