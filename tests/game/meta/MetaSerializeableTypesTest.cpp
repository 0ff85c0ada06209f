/*
 * Checks that the object factory builds the settings types from their numbers with default values,
 * and that a kill entry survives being written to archive text and read back. The factory is
 * shared by the whole process, so each test registers the types itself and does not depend on
 * another test having run first. What the factory returns belongs to the caller, who deletes a
 * plain value but releases a reference-counted object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/ObjectFactory.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"

namespace {

TEST(MetaSerializeableTypesTest, RegisteringTwiceIsHarmlessAndMakesDefaultObjects) {
    // The capture starts before the registrations, because it has to hear what the second one
    // logs.
    engine::LogCapture log;
    registerMetaSerializeableTypes();
    registerMetaSerializeableTypes();
    EXPECT_FALSE(log.contains("function:"));

    ObjectFactory& factory = ObjectFactory::getInstance();
    engine::RefPtr<engine::Dictionary> empty = engine::Dictionary::create();

    // A high score entry is a plain value without a reference count, so a unique_ptr may delete
    // it.
    std::unique_ptr<VTLSerializeableObject> made(factory.objectForEnumeration(24, empty));
    auto* entry = dynamic_cast<HighScoreEntry*>(made.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->score, 0);
    EXPECT_EQ(entry->killer, "");
    EXPECT_EQ(factory.entryForType(24)->kind, SerializeableKind::PlainValue);

    VTLSerializeableObject* settings = factory.objectForEnumeration(19, empty);
    auto* gameSettings = dynamic_cast<GameSettings*>(settings);
    ASSERT_NE(gameSettings, nullptr);
    // The single reference belongs to this test, and the release() below gives it back.
    EXPECT_EQ(gameSettings->getReferenceCount(), 1u);
    EXPECT_EQ(gameSettings->endlessScoresSingle.size(), 0u);
    gameSettings->release();

    auto* kills = dynamic_cast<MonsterKillDictionaryEntry*>(factory.objectForEnumeration(33, empty));
    ASSERT_NE(kills, nullptr);
    EXPECT_EQ(kills->monsterName, "");
    EXPECT_EQ(kills->killCount, 0);
    kills->release();
}

TEST(MonsterKillDictionaryEntryTest, SavesItsOwnRecordAndReadsItBack) {
    ArchiveWriter::setEchoToStandardOutput(false);
    registerMetaSerializeableTypes();
    engine::RefPtr<MonsterKillDictionaryEntry> bat = MonsterKillDictionaryEntry::create("Bat", 3, 10);

    ArchiveWriter writer;
    const std::string text = writer.buildArchiveText(bat);
    // The 33 in the header is the number under which the factory builds this type, so changing
    // that number changes the stored text.
    EXPECT_EQ(text, "1:33{\n#monsterName:Bat\n#killCount:3\n#xpYield:10\n},\n");

    auto* restored = dynamic_cast<MonsterKillDictionaryEntry*>(restoreObjectFromArchiveText(
        text, ArchivePolicy(MonsterKillDictionaryEntry::kSerializeableType, {})));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->monsterName, "Bat");
    EXPECT_EQ(restored->killCount, 3);
    EXPECT_EQ(restored->xpYield, 10);
    // No main loop runs in this test to empty the autorelease pool, so it is drained by hand.
    engine::AutoreleasePool::getInstance().drain();
}

}  // namespace
