/*
 * Writes item effects to archive text, reads them back and compares fields, and separately checks
 * which effect names can be turned into a buff. The types are registered before each test so that
 * the reader can rebuild objects from their records. One test edits the text between writing and
 * reading to show how bad enumeration values are handled. Effects are handled as plain pointers
 * and stay valid until the autorelease pool is drained in TearDown.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/StatBuffController.h"
#include "svn/items/ItemEffectBuffs.h"
#include "svn/items/SuperItemEffect.h"

namespace {

class EffectRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerCoreSerializeableTypes();
        registerEffectsSerializeableTypes();
        SuperItemEffect::registerSerializeableType();
        ArchiveWriter::setEchoToStandardOutput(false);
    }
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }

    static std::string archiveOf(VTLSerializeableObject* object) {
        ArchiveWriter writer;
        return writer.buildArchiveText(object);
    }
    // Gives null both when nothing could be restored and when the root is of another type, so
    // callers assert on the pointer before using it.
    static SuperItemEffect* restore(const std::string& text) {
        return dynamic_cast<SuperItemEffect*>(restoreObjectFromArchiveText(text, ArchivePolicy(56, {})));
    }
};

TEST_F(EffectRecordTest, RoundTripKeepsEverythingButTheAdjectives) {
    SuperItemEffect* effect =
        SuperItemEffect::create(SuperItemEffectTypeSkill, {"5", "", "3"}, "Healing", StackTypeExtend, 6, 40,
                                "Heals %0 over %2", "Holy", "Blessed");
    const std::string text = archiveOf(effect);
    SuperItemEffect* restored = restore(text);
    ASSERT_NE(nullptr, restored) << text;
    EXPECT_EQ(SuperItemEffectTypeSkill, restored->getType());
    EXPECT_EQ((std::vector<std::string>{"5", "", "3"}), restored->getArguments());
    EXPECT_EQ("Healing", restored->getName());
    EXPECT_EQ(StackTypeExtend, restored->getStackType());
    EXPECT_EQ(6, restored->getDuration());
    EXPECT_EQ(40, restored->getChanceToApply());
    EXPECT_EQ("Heals %0 over %2", restored->getSummary());
    // The line is built from the summary: %0 takes argument 0, "5", and %2 takes argument 2, "3".
    EXPECT_EQ("Heals 5 over 3", restored->getEffectLine());
    EXPECT_FALSE(restored->hasAdjective());
    EXPECT_EQ(std::string::npos, text.find("Holy"));
    // Writing the restored effect again must give identical text, which also covers fields without
    // a check of their own here.
    EXPECT_EQ(text, archiveOf(restored));
}

TEST_F(EffectRecordTest, EnumerationsOutOfRangeReadAsDefaults) {
    std::string text = archiveOf(
        SuperItemEffect::create(SuperItemEffectTypeSkill, {}, "Poison", StackTypeReplace, 3, 0, "", "", ""));
    // Both enumerations are given values that are written as 1, so the keys are found in the text.
    // Including the line break in the search stops "#type:1" from matching a longer number, and
    // the replacement swaps just the last digit for 9.
    for (const std::string& key : {std::string("#type:1"), std::string("#stackType:1")}) {
        const std::size_t at = text.find(key + "\n");
        ASSERT_NE(std::string::npos, at) << text;
        text.replace(at, key.size(), key.substr(0, key.size() - 1) + "9");
    }
    engine::LogCapture capture;
    SuperItemEffect* restored = restore(text);
    ASSERT_NE(nullptr, restored) << text;
    EXPECT_EQ(SuperItemEffectTypeBuff, restored->getType());
    EXPECT_EQ(StackTypeStack, restored->getStackType());
    EXPECT_EQ("Poison", restored->getName());
    // Each of the two bad values is reported once, while the name in the same record is read as
    // usual.
    EXPECT_EQ(2, capture.count("read as"));
}

TEST_F(EffectRecordTest, BuffForSuperItemEffectBuildsOnlyKnownNames) {
    auto effectNamed = [](const char* name) {
        return SuperItemEffect::create(SuperItemEffectTypeBuff, {"2"}, name, StackTypeStack, 3, 100, "", "",
                                       "");
    };
    BuffController* sleep = buffForSuperItemEffect(effectNamed("Sleep"));
    ASSERT_NE(nullptr, dynamic_cast<StatBuffController*>(sleep));
    EXPECT_EQ(1u, sleep->getBuffModels()->count());
    // An empty name, an unknown name and a null effect all give null.
    EXPECT_EQ(nullptr, buffForSuperItemEffect(effectNamed("")));
    EXPECT_EQ(nullptr, buffForSuperItemEffect(effectNamed("Glitter")));
    EXPECT_EQ(nullptr, buffForSuperItemEffect(nullptr));
}

}  // namespace
