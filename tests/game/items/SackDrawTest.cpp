/*
 * Checks how an effect sack, a dictionary with a range and a bag of weighted entries, becomes a
 * list of effects. rangeOf and sackOf build such dictionaries from plain values, and namesOf
 * reduces the result to names. The draws come from lrand48, so tests seed it and then either
 * assert what must hold for each seed, predict the first roll, or count the numbers used with
 * drawsTakenBy. The last two tests look at single parts: an effect made from a marble type, and
 * the reading of a range.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "svn/items/EffectSack.h"

namespace {

struct Entry {
    // Kept as text because the dictionary stores text, which also lets tests pass "0" or "-5".
    std::string marbles;
    std::string name;  // empty: the entry has no "Type of Marble"
};

engine::Dictionary* rangeOf(int least, int most) {
    engine::Dictionary* range = engine::Dictionary::create();
    // The bounds go in as given, without ordering them; the test for reversed bounds depends on
    // that.
    range->setObject(engine::String::create(std::to_string(least)), "Min");
    range->setObject(engine::String::create(std::to_string(most)), "Max");
    return range;
}

engine::Dictionary* sackOf(int least, int most, const std::vector<Entry>& entries) {
    engine::Dictionary* sack = engine::Dictionary::create();
    sack->setObject(rangeOf(least, most), "Number of Effects to Grab");
    engine::Array* bag = engine::Array::create();
    for (const Entry& entry : entries) {
        engine::Dictionary* marble = engine::Dictionary::create();
        marble->setObject(engine::String::create(entry.marbles), "Number of Marbles");
        if (!entry.name.empty()) {
            engine::Dictionary* type = engine::Dictionary::create();
            type->setObject(engine::String::create(entry.name), "Effect Name");
            marble->setObject(type, "Type of Marble");
        }
        bag->addObject(marble);
    }
    // The bag is stored even when it has no entries. A sack lacking the key altogether has to be
    // built by hand, as noBag is below.
    sack->setObject(bag, "Effects in Sack");
    return sack;
}

std::vector<std::string> namesOf(const std::vector<engine::RefPtr<SuperItemEffect>>& effects) {
    std::vector<std::string> names;
    for (const auto& effect : effects) {
        names.push_back(effect->getName());
    }
    return names;
}

// How many lrand48 draws a call took, found by replaying the seed's sequence.
template <typename Call>
int drawsTakenBy(long seed, Call call) {
    srand48(seed);
    call();
    // The first number after the call marks how far the sequence has moved. If the call drew two,
    // this is the third number, and the replay finds it after skipping two, so draws is 2.
    const long next = lrand48();
    srand48(seed);
    for (int draws = 0; draws < 100; ++draws) {
        if (lrand48() == next) {
            return draws;
        }
    }
    // The marker did not turn up within a hundred numbers, so the count is unknown; -1 fails the
    // comparisons that expect a real count.
    return -1;
}

class SackDrawTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

TEST_F(SackDrawTest, TargetGrowsOnlyWhileTheCounterIsBelowTheRangeLength) {
    // Without a bag only the target's bias rolls draw.
    for (long seed = 1; seed <= 20; ++seed) {
        // The counter starts at Min and is compared with Max - Min. For 1 to 2 that is 1 against
        // 1, and for 2 to 2 it is 2 against 0, so neither rolls.
        EXPECT_EQ(0, drawsTakenBy(seed, [] { effectSetForEffectSack(sackOf(1, 2, {}), 6); })) << seed;
        EXPECT_EQ(0, drawsTakenBy(seed, [] { effectSetForEffectSack(sackOf(2, 2, {}), 6); })) << seed;
        // For 0 to 2 the counter starts at 0 against a length of 2, so there is at least one roll
        // and at most two.
        const int draws = drawsTakenBy(seed, [] { effectSetForEffectSack(sackOf(0, 2, {}), 6); });
        EXPECT_TRUE(draws == 1 || draws == 2) << seed;
    }
}

TEST_F(SackDrawTest, BiasZeroDrawsExactlyTheTargetWithoutRepeats) {
    // Four entries for a target of two mean that the bag cannot run out, so the size depends on
    // the target alone.
    const std::vector<Entry> bag{{"3", "A"}, {"1", "B"}, {"5", "C"}, {"2", "D"}};
    for (long seed = 1; seed <= 30; ++seed) {
        srand48(seed);
        std::vector<std::string> names = namesOf(effectSetForEffectSack(sackOf(2, 2, bag), 0));
        ASSERT_EQ(2u, names.size()) << seed;
        // An entry leaves the bag when drawn, so even the heavy C cannot come twice.
        EXPECT_NE(names[0], names[1]);
    }
}

TEST_F(SackDrawTest, FullBiasEmptiesTheBagAndStops) {
    // The range asks for 0 effects, yet a bias of 100 keeps drawing until the bag is empty. The
    // order depends on the rolls, hence the sort.
    srand48(3);
    std::vector<std::string> names =
        namesOf(effectSetForEffectSack(sackOf(0, 0, {{"1", "A"}, {"1", "B"}, {"1", "C"}}), 100));
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), names);
}

TEST_F(SackDrawTest, DrawsNothingFromEmptyOrWeightlessBags) {
    engine::Dictionary* noBag = engine::Dictionary::create();
    noBag->setObject(rangeOf(2, 2), "Number of Effects to Grab");
    // The four sacks are null, one without a bag, one whose weights add up to 0 and one with
    // negative weights only. Even a bias of 100 must not get anything out of them.
    const std::vector<engine::Dictionary*> sacks{nullptr, noBag, sackOf(2, 2, {{"0", "A"}, {"0", "B"}}),
                                                 sackOf(3, 3, {{"-5", "A"}, {"-1", "B"}})};
    for (engine::Dictionary* sack : sacks) {
        EXPECT_TRUE(effectSetForEffectSack(sack, 100).empty());
    }
}

TEST_F(SackDrawTest, NegativeMarblesCountAsNone) {
    for (long seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        // A total of −3 would be an empty range; weighted as 0 the bag holds 2 and the draw ends.
        std::vector<std::string> names =
            namesOf(effectSetForEffectSack(sackOf(5, 5, {{"-5", "A"}, {"2", "B"}}), 0));
        // Two results are possible: B alone, or A and then B. A can come first on a roll of 0, but
        // once B is gone the remaining weight is 0 and drawing stops, so B is last.
        ASSERT_FALSE(names.empty());
        EXPECT_LE(names.size(), 2u);
        EXPECT_EQ("B", names.back());
    }
}

TEST_F(SackDrawTest, FirstWeightlessEntryIsDrawnWhenTheRollIsZero) {
    int weightlessDrawn = 0;
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        // A range of 1 to 1 takes no bias rolls, so the first number is the draw itself. The total
        // weight is 1 and the roll runs from 0 to 1 inclusive, hence % 2: 0 picks A and 1 picks B.
        const bool rollIsZero = lrand48() % 2 == 0;
        // Seeding again gives the call the same number that was just inspected.
        srand48(seed);
        std::vector<std::string> names =
            namesOf(effectSetForEffectSack(sackOf(1, 1, {{"0", "A"}, {"1", "B"}}), 0));
        ASSERT_EQ(1u, names.size());
        EXPECT_EQ(rollIsZero ? "A" : "B", names[0]) << seed;
        weightlessDrawn += rollIsZero ? 1 : 0;
    }
    // Makes sure that some seed really rolled zero; otherwise the loop could pass without trying
    // the weightless entry.
    EXPECT_GT(weightlessDrawn, 0);
}

TEST_F(SackDrawTest, DroppedEffectsAndEmptyMarblesUseUpTheirEntry) {
    // Two names that yield no effect, and an entry without a marble type. With 50 marbles against
    // 1 the heavy entry nearly always comes first, so getting X shows that a dropped draw does not
    // count toward the target of 1.
    for (const char* dropped : {"HealthLeech", "ReflectDamage", ""}) {
        for (long seed = 1; seed <= 20; ++seed) {
            srand48(seed);
            // Whatever comes first, the heavy entry leaves the bag with its marbles and X follows.
            EXPECT_EQ(std::vector<std::string>{"X"},
                      namesOf(effectSetForEffectSack(sackOf(1, 1, {{"50", dropped}, {"1", "X"}}), 0)))
                << dropped << " " << seed;
        }
    }
}

TEST_F(SackDrawTest, MarbleTypeGivesEveryFieldAndRollsRandomArguments) {
    engine::Dictionary* type = engine::Dictionary::create();
    const std::vector<std::pair<const char*, const char*>> texts{
        {"Effect Type", "Skill"},      {"Effect Name", "Healing"},
        {"Stack Type", "Replace"},     {"Duration", "4"},
        {"Chance to Occur", "30"},     {"Summary", "Heals %0"},
        {"Primary Adjective", "Holy"}, {"Secondary Adjective", "Blessed"}};
    for (const auto& [key, value] : texts) {
        type->setObject(engine::String::create(value), key);
    }
    engine::Array* arguments = engine::Array::create();
    // Equal bounds leave one outcome, so no seed is needed. "brandy" contains "rand" but must come
    // through unchanged.
    arguments->addObject(engine::String::create("rand(7, 7)"));
    arguments->addObject(engine::String::create("brandy"));
    type->setObject(arguments, "Arguments");

    SuperItemEffect* effect = createEffectFromMarbleType(type);
    EXPECT_EQ(SuperItemEffectTypeSkill, effect->getType());
    EXPECT_EQ((std::vector<std::string>{"7", "brandy"}), effect->getArguments());
    EXPECT_EQ("Healing", effect->getName());
    EXPECT_EQ(StackTypeReplace, effect->getStackType());
    EXPECT_EQ(4, effect->getDuration());
    EXPECT_EQ(30, effect->getChanceToApply());
    EXPECT_EQ("Heals %0", effect->getSummary());
    EXPECT_EQ("Holy", effect->getPrimaryAdjective());
    EXPECT_EQ("Blessed", effect->getSecondaryAdjective());

    // Any effect type other than "Skill" is a buff; missing keys read as empty.
    type->setObject(engine::String::create("Potion"), "Effect Type");
    EXPECT_EQ(SuperItemEffectTypeBuff, createEffectFromMarbleType(type)->getType());
    SuperItemEffect* bare = createEffectFromMarbleType(engine::Dictionary::create());
    EXPECT_TRUE(bare->getArguments().empty());
    EXPECT_EQ(StackTypeStack, bare->getStackType());
}

TEST_F(SackDrawTest, RangeReadsMinAndLengthAndRefusesReversedBounds) {
    // The length is Max - Min, so 2 to 5 gives 3, although the range covers four values.
    VTLRange range = rangeFromDictionary(rangeOf(2, 5));
    EXPECT_EQ(2, range.location);
    EXPECT_EQ(3, range.length);
    range = rangeFromDictionary(nullptr);
    EXPECT_EQ(0, range.location);
    EXPECT_EQ(0, range.length);

    engine::LogCapture capture;
    // Reversed bounds keep Min as the location and set the length to 0 instead of -2, so dRange
    // can only return 5.
    range = rangeFromDictionary(rangeOf(5, 3));
    EXPECT_EQ(5, range.location);
    EXPECT_EQ(0, range.length);
    EXPECT_EQ(5, dRange(range));
    EXPECT_TRUE(capture.contains("below Min"));
}

}  // namespace
