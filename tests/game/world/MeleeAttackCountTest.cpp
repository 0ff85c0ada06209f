/*
 * Checks how a bag of marbles decides the number of strikes in a melee attack. The helpers turn
 * number pairs into the array of dictionaries that initWithCounts reads. attackCountForRoll is
 * then tested with chosen rolls, and rollAttackCount with the seeded generator, including bags
 * whose total is empty, clamped or negative.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "svn/world/MeleeAttackCount.h"

namespace {

// A "Number of Attacks" array of (marbles, strikes) entries.
engine::Array* counts(const std::vector<std::pair<int, int>>& entries) {
    engine::Array* array = engine::Array::create();
    for (const auto& [marbles, strikes] : entries) {
        engine::Dictionary* entry = engine::Dictionary::create();
        // Both numbers are stored as strings, and the strikes go under "Type of Marble".
        entry->setObject(engine::String::create(std::to_string(marbles)), "Number of Marble");
        entry->setObject(engine::String::create(std::to_string(strikes)), "Type of Marble");
        array->addObject(entry);
    }
    return array;
}

MeleeAttackCount bagOf(const std::vector<std::pair<int, int>>& entries) {
    MeleeAttackCount count;
    count.initWithCounts(counts(entries));
    return count;
}

class MeleeAttackCountTest : public WorldTest {};

TEST_F(MeleeAttackCountTest, AnEmptyBagStrikesOnceWithoutDrawing) {
    MeleeAttackCount none;
    none.initWithCounts(nullptr);
    srand48(3);
    // The first value after the seed is noted and must still come next after both rolls, which
    // shows that neither took a draw.
    const long next = lrand48();
    srand48(3);
    EXPECT_EQ(none.rollAttackCount(), 1);
    EXPECT_EQ(bagOf({}).rollAttackCount(), 1);
    EXPECT_EQ(lrand48(), next);
}

// The running sum is compared with "at least r", so the first entry wins its own last marble.
TEST_F(MeleeAttackCountTest, TheDrawnMarbleGivesTheStrikes) {
    struct Case {
        std::vector<std::pair<int, int>> entries;
        std::vector<int> strikesForRoll;
    };
    const Case cases[] = {
        {{{4, 2}}, {2, 2, 2, 2}},
        {{{1, 1}, {3, 2}}, {1, 1, 2, 2}},
        {{{3, 1}, {1, 2}}, {1, 1, 1, 1}},
        // Marbles of 0 strikes count in the total but not in the walk, so the last r finds nothing and
        // falls back on the first entry.
        {{{1, 2}, {2, 0}, {1, 3}}, {2, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        const MeleeAttackCount bag = bagOf(c.entries);
        ASSERT_EQ(bag.getTotalMarbles(), static_cast<int>(c.strikesForRoll.size()));
        // With {1, 1}, {3, 2} the sums are 1 and 4. Rolls 0 and 1 stop at the first entry and 2
        // and 3 at the second, so the split is even although the marbles are 1 to 3. With {3, 1},
        // {1, 2} the first sum of 3 already meets each roll, and the second entry never wins.
        for (int roll = 0; roll < bag.getTotalMarbles(); ++roll) {
            EXPECT_EQ(bag.attackCountForRoll(roll), c.strikesForRoll[static_cast<std::size_t>(roll)])
                << "entries " << c.entries.size() << ", r = " << roll;
        }
    }
}

TEST_F(MeleeAttackCountTest, EveryRollComesFromTheBag) {
    const MeleeAttackCount bag = bagOf({{1, 1}, {3, 2}});
    std::set<int> seen;
    srand48(11);
    for (int draw = 0; draw < 200; ++draw) {
        seen.insert(bag.rollAttackCount());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(MeleeAttackCountTest, EmptyEntriesCountButAreNotKept) {
    const MeleeAttackCount bag = bagOf({{0, 5}, {2, 0}, {-1, 4}, {1, 3}});
    EXPECT_EQ(bag.getCounts(), (std::vector<MeleeAttackCount::Entry>{{2, 0}, {1, 3}}));
    // The total is 0 + 2 - 1 + 1 = 2: the negative entry lowers it although it is not kept. Both
    // rolls pass over the marbles of 0 strikes and stop at the last entry.
    EXPECT_EQ(bag.getTotalMarbles(), 2);
    for (int roll = 0; roll < 2; ++roll) {
        EXPECT_EQ(bag.attackCountForRoll(roll), 3);
    }
}

TEST_F(MeleeAttackCountTest, TheTotalIsHeldToTheIntRange) {
    // The true sum of 4000000000 does not fit an int, so the total stops at the limit instead of
    // wrapping round.
    EXPECT_EQ(bagOf({{2000000000, 1}, {2000000000, 2}}).getTotalMarbles(), INT32_MAX);
    const MeleeAttackCount below = bagOf({{1, 2}, {-2000000000, 1}, {-2000000000, 1}});
    EXPECT_EQ(below.getTotalMarbles(), INT32_MIN);
    engine::LogCapture log;
    // A negative total leaves no range to draw from, so the first entry's 2 strikes are used and a
    // line is logged.
    EXPECT_EQ(below.rollAttackCount(), 2);
    EXPECT_TRUE(log.contains("marbles in all"));
}

}  // namespace
