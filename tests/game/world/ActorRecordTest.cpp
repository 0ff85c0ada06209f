/*
 * Checks the text record an actor is saved as and what comes back when such a record is read. One
 * test saves an actor and compares the order of the keys, two send actors through saving and
 * restoring, and the last restores hand-written records with faults in them. Saving and restoring
 * go through archiveOf() and restoreActor(), so a change to the actor's save code shows up here as
 * a changed key list or a lost value.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "svn/items/SuperItem.h"

namespace {

class ActorRecordTest : public WorldTest {};

// The key names of one record's lines, in order.
std::vector<std::string> keysOfRecord(const std::string& text, const std::string& header) {
    std::vector<std::string> keys;
    // The header must occur in the text: otherwise find() gives npos and substr() throws. Reading
    // starts at the first match, so the header has to pick out the wanted record.
    std::istringstream lines(text.substr(text.find(header)));
    std::string line;
    // The first line is the header itself and holds no key.
    std::getline(lines, line);
    while (std::getline(lines, line) && line[0] != '}') {
        // Lines inside a block ("##::id", "#}") belong to the key above.
        if (line.rfind("##", 0) == 0 || line == "#}") {
            continue;
        }
        // The name lies between the leading '#' and the first separator. In "#level:1.000000" the
        // colon is at index 6, so five characters from index 1 give "level"; "#fist>2" gives
        // "fist" in the same way.
        keys.push_back(line.substr(1, line.find_first_of(":>[") - 1));
    }
    return keys;
}

// The counters and stunned are given values other than zero so that they get a line. Energy is
// left at 0 and so has no key in the expected list. The comparison covers order as well as
// content, so moving a key in the save code fails this test.
TEST_F(ActorRecordTest, KeysFollowTheSavedOrderAndZerosWriteNothing) {
    TestActor* actor = TestActor::create();
    actor->setName("Rat");
    actor->setMaxHealth(20);
    actor->setHpRegenCounter(3);
    actor->setEpRegenCounter(4);
    actor->setStunned(1);
    const std::string text = archiveOf(actor);
    const std::vector<std::string> expected{"mapPoints",
                                            "animationFilename",
                                            "imageFilename",
                                            "animationPrefix",
                                            "health",
                                            "maxHealth",
                                            "hpRegenCounter",
                                            "epRegenCounter",
                                            "accuracy",
                                            "bleeds",
                                            "direction",
                                            "name",
                                            "tamLoader",
                                            "targetPoint",
                                            "pointOfInterest",
                                            "buffs",
                                            "inv",
                                            "maxInvSize",
                                            "fist",
                                            "belly",
                                            "maxBelly",
                                            "level",
                                            "summons",
                                            "numLives",
                                            "stunned",
                                            "hasShadow"};
    EXPECT_EQ(keysOfRecord(text, ":34{"), expected) << text;
    // The number format differs by field: level and epRegenCounter are written with six decimals,
    // hpRegenCounter as a whole number.
    EXPECT_NE(text.find("#level:1.000000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("#hpRegenCounter:3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("#epRegenCounter:4.000000\n"), std::string::npos) << text;
}

TEST_F(ActorRecordTest, RestoreAssignsAbsentKeysAndDropsTheTarget) {
    TestActor* actor = TestActor::create();
    TestActor* target = TestActor::create();
    target->setMapPoint({6, 7});
    actor->setTarget(target);
    actor->setDirection(DirectionUp);
    // A new actor has both flags set to true. Since zeros write nothing, a false flag has to be
    // restored from the absence of its key; keeping the default would turn it back to true.
    actor->setBleeds(false);
    actor->setHasShadow(false);
    actor->setHeavyArms(2.0f);
    actor->setMapPoint({1, 2});
    // The target itself does not come back after a restore, only its cell: the restored actor has
    // no target but a target point of (6, 7). preSave() runs before the archive is made.
    actor->preSave();

    TestActor* restored = restoreActor(archiveOf(actor));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getDirection(), DirectionUp);
    EXPECT_FALSE(restored->getBleeds());
    EXPECT_FALSE(restored->getHasShadow());
    EXPECT_EQ(restored->getLevel(), 1);
    EXPECT_EQ(restored->getHeavyArms(), 2.0f);
    EXPECT_EQ(restored->getAccuracy(), 95.0f);
    EXPECT_EQ(restored->getTarget(), nullptr);
    EXPECT_EQ(restored->getTargetPoint(), MapPointMake(6, 7));
    EXPECT_EQ(restored->getMapPoint(), MapPointMake(1, 2));
    ASSERT_NE(restored->getFist(), nullptr);
    EXPECT_EQ(restored->getFist()->getName(), "Fist");
}

// Restoring must rebuild both directions of the link: the summoner lists its summon, and the
// summon points to the restored summoner, not to the one that was saved.
TEST_F(ActorRecordTest, SummonsComeBackWithTheirSummoner) {
    TestActor* summoner = TestActor::create();
    TestActor* summon = TestActor::create();
    summon->setName("Imp");
    summoner->addSummon(summon);

    TestActor* restored = restoreActor(archiveOf(summoner));
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->getSummons()->count(), 1u);
    auto* restoredSummon = restored->getSummons()->objectAtIndexAs<Actor>(0);
    EXPECT_EQ(restoredSummon->getName(), "Imp");
    EXPECT_EQ(restoredSummon->getSummoner(), restored);
}

// Damaged records: each restores, with a log line, and the field keeps its default.
TEST_F(ActorRecordTest, DamagedRecordsRestoreWithALogLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* logged;
    };
    // Each text is a small archive in which the actor is record 1 of type 34. Two cases also hold
    // a record 2 of type 30, which the actor refers to where an item belongs. The last column is a
    // piece of the log line that must appear.
    const std::vector<Case> cases{
        {"a cell in the inventory", "2:30{\n},\n1:34{\n#inv:{\n##::2\n#}\n}2,\n", "inv"},
        {"no cells", "1:34{\n#name:Rat\n},\n", "no cells"},
        {"direction 57", "1:34{\n#direction:57\n},\n", "direction 57"},
        {"behaviour 9", "1:34{\n#behaviour:9\n},\n", "behaviour 9"},
        {"a cell as the fist", "2:30{\n},\n1:34{\n#fist>2\n}2,\n", "fist"},
    };
    for (const Case& damaged : cases) {
        // A new capture for each case keeps a line logged for an earlier record from satisfying a
        // later check.
        engine::LogCapture log;
        TestActor* restored = restoreActor(damaged.text);
        ASSERT_NE(restored, nullptr) << damaged.what;
        EXPECT_TRUE(log.contains(damaged.logged)) << damaged.what;
        // These checks run for every case, so one bad field must not disturb the others. The wrong
        // object in the inventory is left out, and a cell given as the fist still leaves the actor
        // with a fist.
        EXPECT_EQ(restored->getInventory()->count(), 0u) << damaged.what;
        EXPECT_EQ(restored->getMapPoint(), MapPointMake(0, 0)) << damaged.what;
        EXPECT_EQ(restored->getBehaviour(), BehaviourMelee) << damaged.what;
        EXPECT_NE(restored->getFist(), nullptr) << damaged.what;
        // Only this record holds a direction line, so only here does the result show that an
        // out-of-range value falls back to DirectionDown.
        if (std::string(damaged.what) == "direction 57") {
            EXPECT_EQ(restored->getDirection(), DirectionDown);
        }
    }
}

}  // namespace
