/*
 * Reads the monster table of each world and difficulty and checks it against the defined monsters
 * and their property lists. One test checks the form of the tables and the spelling of their
 * names, and one checks that the average experience of a picked group doesn't fall as levels,
 * difficulties and worlds go on. The last gathers the names used by tables and summoning abilities
 * and looks for definitions left over. The tests share no state and each reads its files again.
 * The order of the world and difficulty names matters, because the comparisons run along it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"

namespace {

using contenttest::arrayFor;
using contenttest::LevelBlock;
using contenttest::MobLine;
using contenttest::textFor;

class WorldTableContent : public contenttest::ContentTest {
protected:
    static std::string tableName(const std::string& world, const std::string& difficulty) {
        return world + " " + difficulty + ".world";
    }

    // The property list is found by the monster's name, so a kind called X needs "X Def.plist".
    // Text that does not start with a number becomes 0 through atoi and lowers the averages
    // instead of raising an error.
    static std::map<std::string, int> experienceByKind() {
        std::map<std::string, int> experience;
        for (const std::string& name : contenttest::definedMonsters()) {
            engine::RefPtr<engine::Dictionary> definition = contenttest::propertyList(name + " Def.plist");
            experience[name] = std::atoi(textFor(definition.get(), "Experience Points").c_str());
        }
        return experience;
    }

    // What a group picked from the block is worth on average, each group counted by its weight.
    static double groupExperience(const LevelBlock& block, const std::map<std::string, int>& experience) {
        // With weight 3 on kinds worth 10 and 20, and weight 1 on a kind worth 40, the result is
        // (3 * 15 + 1 * 40) / 4 = 21.25. The block needs at least one group and each group at
        // least one name. Otherwise 0 is divided by 0, and the NaN fails the comparisons in the
        // test.
        double total = 0;
        int weights = 0;
        for (const MobLine& mob : block.mobs) {
            double sum = 0;
            for (const std::string& name : mob.names) {
                // A name without a definition makes at() throw, which fails the test instead of
                // counting the kind as worth nothing.
                sum += experience.at(name);
            }
            // The kinds of a group are averaged, not added up, so a long list of names does not by
            // itself make a group worth more.
            total += mob.weight * sum / static_cast<double>(mob.names.size());
            weights += mob.weight;
        }
        return total / weights;
    }
};

TEST_F(WorldTableContent, NineTablesEachWithThreeLevelsOfDefinedKinds) {
    std::set<std::string> monsters = contenttest::definedMonsters();
    for (const std::string& world : contenttest::worldNames()) {
        for (const std::string& difficulty : contenttest::difficultyNames()) {
            const std::string name = tableName(world, difficulty);
            SCOPED_TRACE(name);
            std::string text = contenttest::readResource(name);
            // The parser's result means nothing for an empty text, so the test stops here, while
            // the softer checks below go on and report further mistakes.
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.find('\r'), std::string::npos);
            // The leading line break makes sure that END stands alone on the last line, and the
            // trailing one that this line is finished.
            EXPECT_TRUE(text.ends_with("\nEND\n"));
            std::vector<LevelBlock> blocks = contenttest::readMonsterTable(text);
            ASSERT_EQ(blocks.size(), 3u);
            for (const LevelBlock& block : blocks) {
                EXPECT_FALSE(block.singles.empty()) << "levels 1 and 2 respawn from these names";
                EXPECT_FALSE(block.mobs.empty());
                for (const std::string& single : block.singles) {
                    // Names must match exactly, including case and spaces, since they are looked
                    // up as they stand.
                    EXPECT_EQ(monsters.count(single), 1u) << single;
                }
                for (const MobLine& mob : block.mobs) {
                    // A weight of 0 would still be picked by a draw of 0.
                    EXPECT_GT(mob.weight, 0) << "'" << mob.text << "'";
                    EXPECT_FALSE(mob.names.empty()) << "'" << mob.text << "'";
                    for (const std::string& kind : mob.names) {
                        EXPECT_EQ(monsters.count(kind), 1u) << kind << " in '" << mob.text << "'";
                    }
                }
            }
        }
    }
}

TEST_F(WorldTableContent, KindsGrowHarderDeeperAndOnHarderDifficulties) {
    std::map<std::string, int> experience = experienceByKind();
    // Starting from 0 lets the first world pass with any worth that is not negative.
    double previousWorld = 0;
    for (const std::string& world : contenttest::worldNames()) {
        // One slot for each of the three levels, renewed for each world, so a difficulty is
        // compared with the one before it in the same world.
        std::vector<double> easier(3, 0.0);
        for (const std::string& difficulty : contenttest::difficultyNames()) {
            SCOPED_TRACE(tableName(world, difficulty));
            std::vector<LevelBlock> blocks =
                contenttest::readMonsterTable(contenttest::readResource(tableName(world, difficulty)));
            ASSERT_EQ(blocks.size(), 3u);
            double previousLevel = 0;
            for (std::size_t level = 0; level < blocks.size(); ++level) {
                double worth = groupExperience(blocks[level], experience);
                // Equal worths pass: 10, 12, 12 is accepted, while 10, 12, 11 fails at level 3.
                EXPECT_GE(worth, previousLevel) << "level " << level + 1;
                EXPECT_GE(worth, easier[level]) << "level " << level + 1;
                // The worth is stored even after a failed check, so the next level is measured
                // against its direct neighbour and not against the highest so far.
                previousLevel = worth;
                easier[level] = worth;
            }
        }
        // Worlds are compared by their first Easy level alone. The later levels of one world may
        // therefore be worth more than the start of the next.
        double firstLevel = groupExperience(
            contenttest::readMonsterTable(contenttest::readResource(tableName(world, "Easy"))).front(),
            experience);
        EXPECT_GE(firstLevel, previousWorld) << world;
        previousWorld = firstLevel;
    }
}

// Every kind has a use: a table, a summoner, or a scripted level that places it by name.
TEST_F(WorldTableContent, EveryDefinedKindAppearsSomewhere) {
    // These names count as used without any proof from the tables. A name listed here that has no
    // definition does no harm, because the final loop goes from definitions to uses.
    std::set<std::string> used = {"Genie",
                                  "Lamp",
                                  "Golden Beetle",
                                  "Peace Beetle",
                                  "Love Beetle",
                                  "Dark Pope",
                                  "Acolyte Spawner",
                                  "Dark Pope Spawner",
                                  "Satan",
                                  "Satan Vampire Bat",
                                  "Necromancer",
                                  "Bandit",
                                  "Bat",
                                  "Fortuneteller",
                                  "Beetle",
                                  "Crystal Ball"};
    for (const std::string& world : contenttest::worldNames()) {
        for (const std::string& difficulty : contenttest::difficultyNames()) {
            for (const LevelBlock& block :
                 contenttest::readMonsterTable(contenttest::readResource(tableName(world, difficulty)))) {
                used.insert(block.singles.begin(), block.singles.end());
                for (const MobLine& mob : block.mobs) {
                    used.insert(mob.names.begin(), mob.names.end());
                }
            }
        }
    }
    // Each definition is searched, whether or not its monster is placed. If A summons B, B counts
    // as used, but A still needs a use of its own.
    for (const std::string& name : contenttest::definedMonsters()) {
        engine::RefPtr<engine::Dictionary> definition = contenttest::propertyList(name + " Def.plist");
        for (engine::Dictionary* ability :
             contenttest::dictionariesOf(arrayFor(definition.get(), "Abilities"))) {
            engine::Array* parameters = arrayFor(ability, "Parameters");
            // The null and count checks must come before the first parameter is fetched.
            if (textFor(ability, "Name") == "SpawnMonster" && parameters != nullptr &&
                parameters->count() > 0) {
                // The keys of the first parameter are the summoned kinds. Their counts play no
                // part here.
                for (const auto& [kind, count] : *parameters->objectAtIndexAs<engine::Dictionary>(0)) {
                    used.insert(kind);
                }
            }
        }
    }
    for (const std::string& name : contenttest::definedMonsters()) {
        EXPECT_EQ(used.count(name), 1u) << name << " is defined but never placed";
    }
}

}  // namespace
