/*
 * Drives weapon proficiency records through hits, log messages, copying and the archive. A tap on
 * the shared message router collects the log texts that rising levels post, and a small holder
 * type gives a record and its weapon a common root to be saved from. The fixture clears the router
 * before registering the tap, and clears it again before the tap is released and the autorelease
 * pool drained. Tests then compare levels, bonuses and log lines after chosen numbers of hits.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/DescribedObject.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/SuperItem.h"
#include "svn/items/SuperItemEffect.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/items/WeaponProficiency.h"

namespace {

// The texts of the log lines (39) posted while it is registered.
class LogLineTap : public VTLController {
public:
    // The pool takes over the reference that new created, so whoever needs the tap beyond the next
    // drain must hold it, as the fixture does with its RefPtr.
    static LogLineTap* create() {
        auto* tap = new LogLineTap();
        tap->autorelease();
        return tap;
    }
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeLogRequested); }
    void updateWithMessage(VTLMessage* message) override {
        auto* text = dynamic_cast<engine::String*>(message->objectForArg(MessageArgText));
        // A message without a String text still adds an empty line, so the number of lines matches
        // the number of messages received.
        lines.push_back(text != nullptr ? text->getString() : "");
    }

    std::vector<std::string> lines;
};

// A saved root holding a weapon and its proficiency record, as a player does.
class ProficiencyHolder : public engine::Ref, public DescribedObject {
public:
    // Used for registering, for unregistering and as the root type in holderPolicy, so these three
    // agree through this one constant.
    static constexpr int kType = 34;

    int getSerializeableType() const override { return kType; }

    engine::RefPtr<SuperItem> weapon;
    WeaponProficiency proficiency;

protected:
    void describe(RecordArchive& archive) override {
        // Weapon and record point at the same item. After restoring they must again share one
        // object, not hold two equal ones.
        archive.field("weapon", weapon);
        archive.field("proficiency", proficiency);
    }
};

class ProficiencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing comes before the tap registers, as the other order would remove the tap as
        // well.
        VTLMessageRouter::sharedMessageController()->clear();
        registerCoreSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerItemsSerializeableTypes();
        // Frees the number first, in case a type is already registered under it.
        ObjectFactory::getInstance().unregisterType(ProficiencyHolder::kType);
        ObjectFactory::getInstance().registerEngineType<ProficiencyHolder>(ProficiencyHolder::kType,
                                                                           "ProficiencyHolder");
        ArchiveWriter::setEchoToStandardOutput(false);
        tap = LogLineTap::create();
        tap->registerForMessages();
    }
    void TearDown() override {
        VTLMessageRouter::sharedMessageController()->clear();
        ObjectFactory::getInstance().unregisterType(ProficiencyHolder::kType);
        // The fixture lets go of its reference before the drain, so the pool does not leave the
        // tap alive behind it.
        tap = nullptr;
        engine::AutoreleasePool::getInstance().drain();
    }

    static SuperItem* sword() {
        // A name is all the tests need, since the log texts quote it. Each call builds a new item,
        // so two swords are equal in name but are different objects.
        engine::Dictionary* definition = engine::Dictionary::create();
        definition->setObject(engine::String::create("Sword"), "Name");
        return SuperItem::create(definition, false);
    }
    // The holder with the types an item's record brings along.
    static ArchivePolicy holderPolicy() {
        // The first argument is the type expected at the root, the list the further types a record
        // may contain.
        return ArchivePolicy(ProficiencyHolder::kType, {29, 30, 37, 55, 56, 57, 63});
    }
    static void hit(WeaponProficiency& proficiency, int times) {
        for (int count = 0; count < times; ++count) {
            proficiency.gainXP();
        }
    }

    engine::RefPtr<LogLineTap> tap;
};

TEST_F(ProficiencyTest, LevelsRiseAfterFiftyHundredAndTwoHundredFiftyHits) {
    WeaponProficiency proficiency(sword());
    hit(proficiency, 50);
    EXPECT_EQ(0, proficiency.getLevel());
    EXPECT_TRUE(tap->lines.empty());

    // Fifty hits are not enough; the 51st brings level 1. The later steps follow the same pattern:
    // 51 + 50 = 101 brings level 2 and 101 + 150 = 251 brings level 3.
    hit(proficiency, 1);
    EXPECT_EQ(1, proficiency.getLevel());
    EXPECT_EQ(std::vector<std::string>{"Getting good with this Sword."}, tap->lines);

    hit(proficiency, 50);
    EXPECT_EQ(2, proficiency.getLevel());
    hit(proficiency, 150);
    EXPECT_EQ(3, proficiency.getLevel());
    EXPECT_EQ(251, proficiency.getXP());
    // A hundred hits beyond the top level neither raise it nor post a fourth line.
    hit(proficiency, 100);
    EXPECT_EQ(3, proficiency.getLevel());
    EXPECT_EQ((std::vector<std::string>{"Getting good with this Sword.", "Very comfortable with your Sword.",
                                        "You have mastered your Sword!"}),
              tap->lines);
}

TEST_F(ProficiencyTest, BonusesFollowTheLevel) {
    struct Row {
        int hits;
        float damage;
        float accuracy;
        float crit;
    };
    // The hit counts are the first ones that reach each level, 51, 101 and 251. Whole-number
    // bonuses allow exact float comparison.
    const std::vector<Row> rows{{0, 0, 0, 0}, {51, 1, 3, 0}, {101, 2, 7, 1}, {251, 4, 12, 3}};
    for (const Row& row : rows) {
        WeaponProficiency proficiency(sword());
        hit(proficiency, row.hits);
        EXPECT_EQ(row.damage, proficiency.getDamageBonus()) << row.hits;
        EXPECT_EQ(row.accuracy, proficiency.getAccuracyBonus()) << row.hits;
        EXPECT_EQ(row.crit, proficiency.getCritBonus()) << row.hits;
    }
}

TEST_F(ProficiencyTest, RecordsMatchTheItemObjectAndCopiesShareIt) {
    SuperItem* first = sword();
    // Built from an equal definition, this item must still not match: the record compares the
    // object, not the name.
    SuperItem* second = sword();
    WeaponProficiency proficiency(first);
    hit(proficiency, 60);
    const WeaponProficiency copy = proficiency;
    EXPECT_TRUE(copy.isForWeapon(first));
    EXPECT_FALSE(copy.isForWeapon(second));
    // An empty record holds no weapon, yet asking it about null must not count as a match.
    EXPECT_FALSE(WeaponProficiency().isForWeapon(nullptr));
    EXPECT_EQ(1, copy.getLevel());
    EXPECT_EQ(60, copy.getXP());
    EXPECT_EQ(3u, first->getReferenceCount());  // the pool, the record and its copy
}

TEST_F(ProficiencyTest, SavedBesideItsWeaponComesBackHoldingTheRestoredItem) {
    engine::RefPtr<ProficiencyHolder> holder(new ProficiencyHolder());
    // new leaves a count of one and the RefPtr adds its own; this release drops the first, so the
    // RefPtr alone owns the holder.
    holder->release();
    holder->weapon = sword();
    holder->proficiency = WeaponProficiency(holder->weapon.get());
    // 120 lies between 101 and 251, so the record is saved at level 2 with its XP off a threshold.
    hit(holder->proficiency, 120);

    ArchiveWriter writer;
    const std::string text = writer.buildArchiveText(holder.get());
    auto* restored = dynamic_cast<ProficiencyHolder*>(restoreObjectFromArchiveText(text, holderPolicy()));
    ASSERT_NE(nullptr, restored) << text;
    ASSERT_NE(nullptr, restored->weapon.get());
    // Comparing pointers shows that the record's reference was resolved to the very item restored
    // as weapon.
    EXPECT_EQ(restored->weapon.get(), restored->proficiency.getWeapon());
    EXPECT_EQ(2, restored->proficiency.getLevel());
    EXPECT_EQ(120, restored->proficiency.getXP());
}

TEST_F(ProficiencyTest, DamagedRecordReadsDefaults) {
    engine::RefPtr<ProficiencyHolder> holder(new ProficiencyHolder());
    holder->release();
    holder->weapon = sword();
    holder->proficiency = WeaponProficiency(holder->weapon.get());
    hit(holder->proficiency, 60);
    ArchiveWriter writer;
    std::string text = writer.buildArchiveText(holder.get());
    // Sixty hits give level 1, so this line must be in the text. The assertion stops the test if
    // the format differs, before replace is given an invalid position.
    const std::size_t at = text.find("#level:1\n");
    ASSERT_NE(std::string::npos, at) << text;
    // "#level:1\n" is nine characters long and its replacement has the same length, so the rest of
    // the archive stays in place. Level 7 lies above the top level of 3.
    text.replace(at, 9, "#level:7\n");

    // The capture has to exist before the restore, whose log line is checked below.
    engine::LogCapture capture;
    auto* restored = dynamic_cast<ProficiencyHolder*>(restoreObjectFromArchiveText(text, holderPolicy()));
    ASSERT_NE(nullptr, restored) << text;
    // The level falls back to 0 rather than to the nearest valid level 3, and the damage bonus
    // goes with it.
    EXPECT_EQ(0, restored->proficiency.getLevel());
    EXPECT_EQ(0.0f, restored->proficiency.getDamageBonus());
    EXPECT_TRUE(capture.contains("out of range"));
}

}  // namespace
