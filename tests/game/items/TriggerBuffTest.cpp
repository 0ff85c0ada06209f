/*
 * Exercises a TriggeredBuff from creation to archive: its description text, its chance roll, the
 * controller it builds, and what survives a save and restore. The fixture registers the
 * serializeable types first, then small helpers build a sample buff and carry it to archive text
 * and back. Tests hold plain pointers, which stay usable because the autorelease pool is drained
 * in the teardown.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/TriggeredBuff.h"

namespace {

class TriggerBuffTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerCoreSerializeableTypes();
        registerEffectsSerializeableTypes();
        TriggeredBuff::registerSerializeableType();
        ArchiveWriter::setEchoToStandardOutput(false);
    }
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }

    static TriggeredBuff* poison() {
        TriggeredBuff* buff = TriggeredBuff::create("Poison", BuffTriggerConnect, 6, StackTypeStack, 25);
        buff->addArg("3");
        return buff;
    }
    static std::string archiveOf(VTLSerializeableObject* object) {
        ArchiveWriter writer;
        return writer.buildArchiveText(object);
    }
    // Gives null when the restored object is not a TriggeredBuff, so callers assert on the result
    // before using it.
    static TriggeredBuff* restore(const std::string& text) {
        return dynamic_cast<TriggeredBuff*>(restoreObjectFromArchiveText(text, ArchivePolicy(57, {})));
    }
};

TEST_F(TriggerBuffTest, DescriptionIsTheAttackParameterText) {
    EXPECT_EQ("Connect|25|Poison|3|6|stack", poison()->getDescription());
    EXPECT_EQ("Crit|10|Slow|3|replace",
              TriggeredBuff::create("Slow", BuffTriggerCrit, 3, StackTypeReplace, 10)->getDescription());
    // The trigger None is written as Connect, and so is the out-of-range value 7 below. Arguments
    // keep the order in which they were added, between the name and the duration.
    TriggeredBuff* twoArgs = TriggeredBuff::create("StatBuff", BuffTriggerNone, 2, StackTypeExtend, 50);
    twoArgs->addArg("armor");
    twoArgs->addArg("-2");
    EXPECT_EQ("Connect|50|StatBuff|armor|-2|2|extend", twoArgs->getDescription());
    EXPECT_EQ(
        "Connect|5|Burn|1|stack",
        TriggeredBuff::create("Burn", static_cast<_buffTrigger>(7), 1, StackTypeStack, 5)->getDescription());
}

TEST_F(TriggerBuffTest, RollFollowsTheChance) {
    srand48(5);
    TriggeredBuff* never = TriggeredBuff::create("Poison", BuffTriggerConnect, 1, StackTypeStack, 0);
    TriggeredBuff* always = TriggeredBuff::create("Poison", BuffTriggerConnect, 1, StackTypeStack, 100);
    TriggeredBuff* half = TriggeredBuff::create("Poison", BuffTriggerConnect, 1, StackTypeStack, 50);
    int halfHits = 0;
    for (int roll = 0; roll < 300; ++roll) {
        EXPECT_FALSE(never->rollToActivate());
        EXPECT_TRUE(always->rollToActivate());
        halfHits += half->rollToActivate() ? 1 : 0;
    }
    // 300 rolls at 50 percent average 150 hits with a standard deviation of about 9, so these
    // bounds leave ample room for chance but catch a roll that ignores its percentage.
    EXPECT_GT(halfHits, 100);
    EXPECT_LT(halfHits, 200);
}

TEST_F(TriggerBuffTest, BuildBuffGivesAFreshControllerOrNone) {
    BuffController* first = poison()->buildBuff();
    BuffController* second = poison()->buildBuff();
    ASSERT_NE(nullptr, first);
    EXPECT_NE(first, second);
    EXPECT_EQ(1u, first->getBuffModels()->count());
    // A name that yields no buff gives null, even with a chance of 100.
    EXPECT_EQ(nullptr,
              TriggeredBuff::create("Glitter", BuffTriggerCrit, 1, StackTypeStack, 100)->buildBuff());
}

TEST_F(TriggerBuffTest, RecordRoundTripsAndRepairsBadEnumerations) {
    TriggeredBuff* buff = poison();
    // An empty argument must come back as an element of its own, not vanish from the list.
    buff->addArg("");
    const std::string text = archiveOf(buff);
    TriggeredBuff* restored = restore(text);
    ASSERT_NE(nullptr, restored) << text;
    EXPECT_EQ("Poison", restored->getBuffName());
    EXPECT_EQ((std::vector<std::string>{"3", ""}), restored->getArgs());
    EXPECT_EQ(6, restored->getDuration());
    EXPECT_EQ(25, restored->getChanceToApply());
    EXPECT_EQ(BuffTriggerConnect, restored->getTrigger());
    EXPECT_EQ(text, archiveOf(restored));

    std::string damaged = archiveOf(TriggeredBuff::create("Slow", BuffTriggerCrit, 3, StackTypeReplace, 10));
    // Both fields are archived as 1 here. The newline in the search keeps "#trigger:1" from
    // matching a longer number such as 10, and the replacement swaps the last digit, giving
    // "#trigger:-4".
    for (const std::string& key : {std::string("#trigger:1"), std::string("#stackType:1")}) {
        const std::size_t at = damaged.find(key + "\n");
        ASSERT_NE(std::string::npos, at) << damaged;
        damaged.replace(at, key.size(), key.substr(0, key.size() - 1) + "-4");
    }
    engine::LogCapture capture;
    restored = restore(damaged);
    ASSERT_NE(nullptr, restored) << damaged;
    EXPECT_EQ(BuffTriggerConnect, restored->getTrigger());
    EXPECT_EQ(StackTypeStack, restored->getStackType());
    // One log line for each of the two repaired fields.
    EXPECT_EQ(2, capture.count("read as"));
}

}  // namespace
