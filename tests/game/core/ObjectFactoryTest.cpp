/*
 * Checks that type numbers lead to the right objects, and that models survive being written as
 * archive text and read back. The first tests ask the factory directly by number; the later ones
 * go through ArchiveWriter and restoreObjectFromArchiveText, where the number in a record header,
 * such as 58 in "1:58{", picks the class to build. The factory is one shared instance, so a number
 * taken in one place is taken for every caller. The last test covers the save directory setting,
 * which is also shared and has to be put back by hand.
 */
#include <gtest/gtest.h>

#include "ArchiveTestFixture.h"
#include "ArchiveTestTypes.h"
#include "engine/base/Log.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/MapPoint.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/SaveDirectory.h"
#include "svn/core/VTLRange.h"
#include "svn/loop/SummonTurnActionModel.h"
#include "svn/loop/TurnActionModel.h"

namespace {

using ObjectFactoryTest = ArchiveTest;

TEST_F(ObjectFactoryTest, NumbersOutsideTheTableMakeNothing) {
    // 64 is refused at registration too, as the next test shows. Each number gets its own capture,
    // so a log line from one cannot satisfy the check for another.
    for (int type : {0, 64, -1, 45}) {
        engine::LogCapture capture;
        EXPECT_EQ(objectForEnumeration(type, nullptr), nullptr) << type;
        EXPECT_FALSE(capture.lines().empty()) << type;
    }
    // The counter shows that no TestNode was built and then thrown away on the way to the null
    // results.
    EXPECT_EQ(TestNode::constructed, 0);
}

TEST_F(ObjectFactoryTest, ASecondRegistrationKeepsTheFirst) {
    engine::LogCapture capture;
    // Number 29 already belongs to MapPoint. The refused call returns false and logs, and the
    // entry keeps its class name, so saved points still come back as points.
    EXPECT_FALSE(ObjectFactory::getInstance().registerEngineType<TestNode>(29, "Impostor"));
    EXPECT_TRUE(capture.contains("function:registerType"));
    EXPECT_STREQ(ObjectFactory::getInstance().entryForType(29)->className, "MapPoint");
    EXPECT_FALSE(ObjectFactory::getInstance().registerEngineType<TestNode>(64, "OutOfRange"));
}

TEST_F(ObjectFactoryTest, PlainPointsAndRangesStartAtZero) {
    // The caller owns what comes back here, so the unique_ptr deletes both objects, also when an
    // ASSERT leaves the test early.
    std::unique_ptr<VTLSerializeableObject> point(objectForEnumeration(29, nullptr));
    std::unique_ptr<VTLSerializeableObject> range(objectForEnumeration(37, nullptr));
    ASSERT_NE(dynamic_cast<MapPoint*>(point.get()), nullptr);
    EXPECT_EQ(*dynamic_cast<MapPoint*>(point.get()), MapPoint(0, 0));
    auto* restoredRange = dynamic_cast<VTLRange*>(range.get());
    ASSERT_NE(restoredRange, nullptr);
    EXPECT_EQ(restoredRange->location, 0);
    EXPECT_EQ(restoredRange->length, 0);
}

TEST_F(ObjectFactoryTest, AModelRecordWithOnlyItsNameOverwritesEveryDefault) {
    // Keys the record leaves out read as false or as the first phase and replace what the
    // constructor set, so a short record does not bring the class defaults back.
    auto* model = dynamic_cast<TurnActionModel*>(
        restoreObjectFromArchiveText("1:58{\n#name:Attack\n},\n", ArchivePolicy(58, {})));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getName(), "Attack");
    EXPECT_FALSE(model->targetingRequiresLineOfSight);
    EXPECT_FALSE(model->takesTurnForPlayer);
    EXPECT_EQ(model->phaseType, TurnActionPhasePreMove);
}

TEST_F(ObjectFactoryTest, HeadLaserSavesItsNonDefaultKeysAndRestoresThem) {
    TurnActionModel* laser = TurnActionModel::buildMonsterAbilityTaM("Head Laser");
    ASSERT_NE(laser, nullptr);
    laser->addParam("beam");
    const std::string text = ArchiveWriter().buildArchiveText(laser);
    // targetingRequiresLineOfSight has no line in this text, yet it must read back as false below:
    // a missing key stands for false. The single param is stored under a key numbered from 1,
    // params1.
    EXPECT_EQ(text,
              "1:58{\n#name:Head Laser\n#targetingType:3\n#numResponses:1\n#phaseType:1\n"
              "#takesTurnForPlayer:1\n#params1:beam\n#energyCost:5\n},\n");

    auto* restored =
        dynamic_cast<TurnActionModel*>(restoreObjectFromArchiveText(text, ArchivePolicy(58, {})));
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->targetingRequiresLineOfSight);
    EXPECT_TRUE(restored->takesTurnForPlayer);
    EXPECT_EQ(restored->energyCost, 5);
    EXPECT_EQ(restored->targetingType, 3);
    EXPECT_EQ(restored->params, std::vector<std::string>{"beam"});
}

TEST_F(ObjectFactoryTest, EveryModelFieldRoundTrips) {
    engine::RefPtr<SummonTurnActionModel> summon = SummonTurnActionModel::create("SpawnMonster");
    summon->summonTypes = {"Bat", "Skeleton"};
    summon->spawnTargetStyle = SpawnerLocationAndAdjacentLocations;
    summon->secondaryTargetingType = 4;
    // The values from here on differ from what a missing key would give, so a field that was not
    // saved shows up as a mismatch after the restore.
    summon->level = 2;
    summon->healthCost = 3;
    summon->bellyCost = 6;
    summon->usedThisLevel = true;
    summon->lastLevelUsed = 3;
    summon->oneUsePerLevel = true;
    summon->onlyAffectingSelf = true;
    summon->phaseType = TurnActionPhasePass;
    const std::string text = ArchiveWriter().buildArchiveText(summon);
    // This style is left out of the text and must still come back, because a missing key reads as
    // this same value.
    EXPECT_EQ(text.find("spawnTargetStyle"), std::string::npos);

    auto* restored =
        dynamic_cast<SummonTurnActionModel*>(restoreObjectFromArchiveText(text, ArchivePolicy(59, {})));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->spawnTargetStyle, SpawnerLocationAndAdjacentLocations);
    EXPECT_EQ(restored->summonTypes, (std::vector<std::string>{"Bat", "Skeleton"}));
    EXPECT_EQ(restored->secondaryTargetingType, 4);
    EXPECT_EQ(restored->level, 2);
    EXPECT_EQ(restored->healthCost, 3);
    EXPECT_EQ(restored->bellyCost, 6);
    EXPECT_TRUE(restored->usedThisLevel);
    EXPECT_EQ(restored->lastLevelUsed, 3);
    EXPECT_TRUE(restored->oneUsePerLevel);
    EXPECT_TRUE(restored->onlyAffectingSelf);
    EXPECT_EQ(restored->phaseType, TurnActionPhasePass);
    // Writing the restored model again must give the same text, which also covers saved keys that
    // no check above names.
    EXPECT_EQ(ArchiveWriter().buildArchiveText(restored), text);
}

TEST_F(ObjectFactoryTest, TheSaveDirectoryIsStoredButTakesNoPartInPaths) {
    EXPECT_EQ(getSerializationFileDir(), "");
    // The second call replaces the first value; the two are not joined.
    setSerializationFileDir("/somewhere/else");
    setSerializationFileDir("/elsewhere/again");
    EXPECT_EQ(getSerializationFileDir(), "/elsewhere/again");

    MapPoint point(2, 5);
    ASSERT_TRUE(serializeObjectToFile(&point, "where.vtl"));
    // The file is found where the fixture reads saves, although the directory is still set to
    // "/elsewhere/again".
    EXPECT_EQ(readSaved("where.vtl"), "1:29{\n#x:2\n#y:5\n},\n");
    // The setting outlives the test, and the first check above expects it to be empty, so it is
    // cleared again.
    setSerializationFileDir("");
}

}  // namespace
