/*
 * Checks how loot tables are parsed from text, kept by name and rolled into items. Each test
 * starts with the resource root at the fixtures and with the item and loot tables reset, so a
 * table comes either from text passed to readLootTablesFromText or from the fixture file.
 * entriesOf flattens a table to strings for comparison; later tests go on to tiers, to the names a
 * roll can give and to whole items.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/LootTableEntry.h"
#include "svn/items/LootTables.h"
#include "svn/items/SuperItem.h"

namespace {

class LootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
        resetItemDict();
        resetLootTables();
    }
    // Tables read from a test's own text would otherwise stay in place for whatever runs next.
    void TearDown() override { resetLootTables(); }

    // "name:tier" for each entry, in table order.
    static std::vector<std::string> entriesOf(const char* tableName) {
        std::vector<std::string> entries;
        engine::Dictionary* table = lootTableForName(tableName);
        if (table == nullptr) {
            return entries;
        }
        for (const auto& [name, object] : *table) {
            auto* entry = dynamic_cast<LootTableEntry*>(object);
            // -1 marks an object that is not a LootTableEntry, so a wrong type shows as a mismatch
            // in the comparison.
            entries.push_back(name + ":" + std::to_string(entry != nullptr ? entry->getTier() : -1));
        }
        return entries;
    }
};

TEST_F(LootTest, TablesSplitAtEmptyLinesAndTheUnendedLastLineIsLost) {
    // Only the first character after the bar counts as the tier: "2x" gives 2 and "10" gives 1.
    // "B|2" has no newline behind it and is dropped.
    readLootTablesFromText("Quabbus\nHealing Potion|2x\nScroll|10\n\nOther\nA|3\nB|2");
    EXPECT_EQ(entriesOf("Quabbus"), (std::vector<std::string>{"Healing Potion:2", "Scroll:1"}));
    EXPECT_EQ(entriesOf("Other"), (std::vector<std::string>{"A:3"}));
}

TEST_F(LootTest, LaterLineOfAnItemReplacesTheEarlier) {
    readLootTablesFromText("T\nA|1\nB|2\nA|3\n");
    EXPECT_EQ(entriesOf("T"), (std::vector<std::string>{"A:3", "B:2"}));
}

TEST_F(LootTest, CarriageReturnsAreDroppedAndLinesWithoutBarSkipped) {
    engine::LogCapture log;
    // "\r\n\r\n" still counts as an empty line once the carriage returns are gone, so U begins a
    // table. "B|" has nothing after its bar and reads as tier 0.
    readLootTablesFromText("T\r\nno bar here\r\nA|2\r\n\r\nU\nB|\n");
    EXPECT_EQ(entriesOf("T"), (std::vector<std::string>{"A:2"}));
    EXPECT_TRUE(log.contains("no bar here"));
    EXPECT_EQ(entriesOf("U"), (std::vector<std::string>{"B:0"}));
}

TEST_F(LootTest, TheFileIsReadForATableTheCacheLacks) {
    readLootTablesFromText("Quabbus\nOnly Thing|1\n\n");
    // This lookup has to come before the one for Treasure-Hell, which brings in the file and its
    // own Quabbus.
    EXPECT_EQ(entriesOf("Quabbus"), (std::vector<std::string>{"Only Thing:1"}));
    // Reading the file for the missing table replaces every cached table it holds.
    EXPECT_EQ(entriesOf("Treasure-Hell"),
              (std::vector<std::string>{"Gold:1", "Throwing Knife:2", "Bruiser Hide:3"}));
    EXPECT_EQ(entriesOf("Quabbus").size(), 5u);
    EXPECT_EQ(entriesOf("Carriage Returns"), (std::vector<std::string>{"Arrow:2"}));
    EXPECT_EQ(entriesOf("Tail"), (std::vector<std::string>{"Gold:1"}));
}

TEST_F(LootTest, RollChoosesTheTier) {
    // The rows sit on both sides of each boundary: 1 to 54 is tier 1, 55 to 84 tier 2, 85 to 100
    // tier 3.
    const struct {
        int roll;
        int tier;
    } cases[] = {{1, 1}, {54, 1}, {55, 2}, {84, 2}, {85, 3}, {100, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(lootTierForRoll(c.roll), c.tier) << c.roll;
    }
}

TEST_F(LootTest, EmptyTierFallsThroughToTheNextOneAfterThreeComesOne) {
    readLootTablesFromText("Ends\nLow|1\nHigh|3\n\nMiddle\nMid|2\n\n");
    engine::Dictionary* ends = lootTableForName("Ends");
    // These rolls mean tier 2, which Ends lacks, so tier 3 supplies High. Roll 90 on Middle means
    // tier 3, then wraps to 1 and reaches Mid at 2.
    for (int roll = 55; roll <= 84; ++roll) {
        EXPECT_EQ(lootNamesForRoll(ends, roll), (std::vector<std::string>{"High"})) << roll;
    }
    EXPECT_EQ(lootNamesForRoll(ends, 54), (std::vector<std::string>{"Low"}));
    EXPECT_EQ(lootNamesForRoll(lootTableForName("Middle"), 90), (std::vector<std::string>{"Mid"}));
}

TEST_F(LootTest, AllTierThreeTableAlwaysYields) {
    // The fixed seed makes the thirty draws repeatable. Rolls for tiers 1 and 2 must also end in
    // tier 3 here.
    srand48(7);
    for (int draw = 0; draw < 30; ++draw) {
        SuperItem* item = createItemFromTable("Only Tier Three");
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->getName().find("Sword") != std::string::npos || item->getName() == "Plate Mail")
            << item->getName();
    }
}

TEST_F(LootTest, TableWithoutDrawableEntriesOrMissingGivesNoneWithALogLine) {
    engine::LogCapture log;
    EXPECT_EQ(createItemFromTable("Hollow"), nullptr);
    EXPECT_TRUE(log.contains("Hollow"));
    EXPECT_EQ(createItemFromTable("Treasure-Nowhere"), nullptr);
    EXPECT_TRUE(log.contains("Treasure-Nowhere"));
}

}  // namespace
