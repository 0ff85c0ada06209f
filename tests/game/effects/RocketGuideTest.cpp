/*
 * Follows a guided rocket from launch to the release of turns. Ended actions of its carrier move
 * it step by step; the last step holds turns, and a timed run of ten blasts then posts the hits
 * and finally releases turns. A tap records the messages with their times, and advance() moves the
 * clock between steps. The remaining tests cover leaving the level, the choice of blast cells and
 * restoring a saved rocket.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsStage.h"
#include "engine/base/Log.h"
#include "svn/effects/RocketGuideController.h"
#include "svn/loop/BuffNameRegistry.h"

namespace {

using turn_test::advance;
using turn_test::TestActor;

constexpr float kFrame = 1.0f / 30.0f;

class RocketGuideTest : public EffectsStageTest {
protected:
    void SetUp() override {
        EffectsStageTest::SetUp();
        // The carrier stands on the cell most of these rockets aim at, so it is itself among those
        // hit.
        carrier = stage.place(TestActor::create("Carrier"), MapPoint(8, 5));
        listen({MessageTypeHoldTurns, MessageTypeReleaseTurns, MessageTypeAttackConnected});
        VTLMessageRouter::sharedMessageController()->prioritizeController(tap.get(),
                                                                          MessageTypeAttackConnected);
    }
    void TearDown() override {
        carrier = nullptr;
        EffectsStageTest::TearDown();
    }
    // The model is taken from the controller before posting and returned without ownership. Tests
    // that look at it after the rocket's controller has gone keep it in a RefPtr.
    RocketGuideModel* fire(MapPoint start, MapPoint end) {
        RocketGuideController* rocket = RocketGuideController::createRocketGuideController(start, end);
        auto* model = static_cast<RocketGuideModel*>(rocket->getBuffModels()->lastObject());
        postBuffApplied(carrier.get(), rocket);
        return model;
    }

    engine::RefPtr<TestActor> carrier;
};

TEST_F(RocketGuideTest, TheRocketHeadsForItsCellAndFliesThereInEqualSteps) {
    engine::RefPtr<RocketGuideModel> rocket = fire(MapPoint(5, 5), MapPoint(8, 5));
    ASSERT_NE(rocket->getRocketSprite(), nullptr);
    // Cells are 40 wide with their centre 20 in, so cell 8 lies at 8 * 40 + 20 = 340 and cell 5 at
    // 220.
    EXPECT_EQ(rocket->getCrosshairSprite()->getPosition(), engine::Vec2(340.0f, 220.0f));
    EXPECT_EQ(rocket->getCrosshairSprite()->getZOrder(), 3);
    EXPECT_EQ(rocket->getRocketSprite()->getPosition(), engine::Vec2(220.0f, 220.0f));
    EXPECT_EQ(rocket->getRocketSprite()->getZOrder(), 100);
    EXPECT_FLOAT_EQ(rocket->getRocketSprite()->getRotation(), 90.0f);

    std::vector<float> xs;
    for (int end = 0; end < 3; ++end) {
        endAction(carrier.get());
        // Gives the step time to finish, since the position is read right after it.
        advance(0.3, kFrame);
        xs.push_back(rocket->getRocketSprite()->getPositionX());
    }
    EXPECT_EQ(tap->count(MessageTypeHoldTurns), 0);
    endAction(carrier.get());
    EXPECT_EQ(tap->count(MessageTypeHoldTurns), 1);
    EXPECT_EQ(stage.timesPlayed("missile_launch.wav"), 4);
    EXPECT_EQ(stage.controllerOf(carrier.get())->buffControllerNamed("RocketGuide"), nullptr);
    ASSERT_EQ(xs.size(), 3u);
    // The 120 between the two cells is split over four ended actions, 30 each: 250, 280 and 310,
    // with the fourth reaching the target.
    EXPECT_NEAR(xs[0], 250.0f, 1e-3f);
    EXPECT_NEAR(xs[1], 280.0f, 1e-3f);
    EXPECT_NEAR(xs[2], 310.0f, 1e-3f);

    // Rotation runs clockwise from the direction of growing y. One cell right and two up is
    // atan(1/2) = 26.565 degrees, and its mirror to the left is 360 - 26.565 = 333.435.
    const struct {
        MapPoint end;
        float heading;
    } headings[] = {{MapPoint(6, 7), 26.565f},
                    {MapPoint(4, 7), 333.435f},
                    {MapPoint(5, 2), 180.0f},
                    {MapPoint(2, 5), 270.0f},
                    {MapPoint(3, 3), 225.0f}};
    for (const auto& heading : headings) {
        engine::RefPtr<RocketGuideModel> aimed =
            RocketGuideModel::createRocketGuideModel(MapPoint(5, 5), heading.end);
        aimed->createRocketSprite();
        EXPECT_NEAR(aimed->getRocketSprite()->getRotation(), heading.heading, 1e-3f);
    }
}

TEST_F(RocketGuideTest, TheBlastsFollowOneAnotherOverTheNearestCellsAndHitEveryoneThereOnce) {
    // This cell is the seventh in the expected order below, so the second victim is hit by a later
    // blast than the carrier.
    TestActor* bystander = stage.place(TestActor::create("Rat"), MapPoint(9, 6));
    engine::RefPtr<RocketGuideModel> rocket = fire(MapPoint(5, 5), MapPoint(8, 5));
    for (int end = 0; end < 3; ++end) {
        endAction(carrier.get());
        advance(0.3, kFrame);
    }
    endAction(carrier.get());
    // The blast times below are measured from the last step, not from the launch.
    const double lastStep = turn_test::testClock();
    // The checks at 0.25, 0.35, 1.15 and 1.25 s fit a first blast at about 0.3 s and one every 0.1
    // s after it: the ninth near 1.1 and the tenth near 1.2.
    advance(0.25, kFrame);
    EXPECT_EQ(stage.timesPlayed("explode-large.wav"), 0);
    advance(0.1, kFrame);
    EXPECT_EQ(stage.timesPlayed("explode-large.wav"), 1);
    EXPECT_EQ(rocket->getRocketSprite(), nullptr);
    advance(0.8, kFrame);
    EXPECT_EQ(stage.timesPlayed("explode-large.wav"), 9);
    advance(0.1, kFrame);
    EXPECT_EQ(stage.timesPlayed("explode-large.wav"), 10);

    // Order matters here, because blast number index is compared with the cell at the same place.
    // The list starts at the target and works outwards.
    const std::vector<MapPoint> cells = {MapPoint(8, 5),  MapPoint(8, 6), MapPoint(9, 5), MapPoint(8, 4),
                                         MapPoint(7, 5),  MapPoint(8, 7), MapPoint(9, 6), MapPoint(7, 6),
                                         MapPoint(10, 5), MapPoint(9, 4)};
    ASSERT_EQ(rocket->getExplosionSprites()->count(), cells.size());
    for (std::size_t index = 0; index < cells.size(); ++index) {
        auto* blast = static_cast<engine::Node*>(rocket->getExplosionSprites()->objectAtIndex(index));
        EXPECT_EQ(blast->getPosition(), VTLMap::centerAtPoint(cells[index].x, cells[index].y)) << index;
    }
    std::vector<std::string> hit;
    for (const auto& entry : tap->entries) {
        if (entry.message->getType() != MessageTypeAttackConnected) {
            continue;
        }
        auto* info = dynamic_cast<AttackInfo*>(entry.message->objectForArg(MessageArgAttackInfo));
        ASSERT_NE(info, nullptr);
        EXPECT_FLOAT_EQ(info->damage, 9.0f);
        EXPECT_EQ(info->damageType, DmgTypePhysical);
        EXPECT_TRUE(info->critical);
        EXPECT_EQ(info->source, MapPoint(-1, -1));
        hit.push_back(info->description);
    }
    EXPECT_EQ(hit, (std::vector<std::string>{"Rocket exploded on Carrier", "Rocket exploded on Rat"}));
    // A blast on an occupied cell is drawn 50 above the actor standing there; on an empty cell,
    // like the second one, it has z-order 3.
    EXPECT_EQ(static_cast<engine::Node*>(rocket->getExplosionSprites()->objectAtIndex(0))->getZOrder(),
              carrier->getZOrder() + 50);
    EXPECT_EQ(static_cast<engine::Node*>(rocket->getExplosionSprites()->objectAtIndex(1))->getZOrder(), 3);
    EXPECT_EQ(static_cast<engine::Node*>(rocket->getExplosionSprites()->objectAtIndex(6))->getZOrder(),
              bystander->getZOrder() + 50);

    advance(0.75, kFrame);
    EXPECT_EQ(tap->count(MessageTypeReleaseTurns), 1);
    EXPECT_NEAR(tap->timeOf(MessageTypeReleaseTurns) - lastStep, 2.0, 0.05);
}

// Expects 1.55 s where normal play takes 2.0. The difference of 0.45 s fits nine gaps between ten
// blasts, each 0.05 s shorter.
TEST_F(RocketGuideTest, FastPlayShortensTheGapsBetweenBlasts) {
    getGameSettings()->noAnimationToggled = true;
    engine::RefPtr<RocketGuideModel> rocket = fire(MapPoint(7, 5), MapPoint(8, 5));
    // One cell of distance takes two ended actions, as three cells took four above.
    endAction(carrier.get());
    endAction(carrier.get());
    const double lastStep = turn_test::testClock();
    advance(1.7, kFrame);
    ASSERT_EQ(tap->count(MessageTypeReleaseTurns), 1);
    EXPECT_NEAR(tap->timeOf(MessageTypeReleaseTurns) - lastStep, 1.55, 0.05);
}

TEST_F(RocketGuideTest, LeavingTheLevelTakesTheRocketAwayUnexploded) {
    engine::RefPtr<engine::Sprite> rocketSprite;
    // Only the sprites are held, not the model. Keeping the model alive here could hide whether it
    // goes away together with its controller.
    engine::RefPtr<engine::Sprite> crosshair;
    {
        RocketGuideModel* rocket = fire(MapPoint(5, 5), MapPoint(8, 5));
        rocketSprite = rocket->getRocketSprite();
        crosshair = rocket->getCrosshairSprite();
    }
    endAction(carrier.get());
    turn_test::post(MessageTypeAllPlayersExited);
    // Objects waiting in the pool are released now, so the checks below see the state after
    // everything due to go has gone.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(stage.controllerOf(carrier.get())->buffControllerNamed("RocketGuide"), nullptr);
    EXPECT_EQ(rocketSprite->getParent(), nullptr);
    EXPECT_EQ(crosshair->getParent(), nullptr);
    // Longer than the 2 s a full explosion takes, so a blast still scheduled would have sounded by
    // now.
    advance(3.0, kFrame);
    EXPECT_EQ(stage.timesPlayed("explode-large.wav"), 0);
    EXPECT_EQ(tap->count(MessageTypeHoldTurns), 0);
}

// The cells are asked for directly, without launching. Near a corner the fill must still find ten
// cells, all on the map.
TEST_F(RocketGuideTest, TheFillStaysOnTheMapAndStartsFromAWalledEndCell) {
    engine::RefPtr<RocketGuideModel> corner =
        RocketGuideModel::createRocketGuideModel(MapPoint(3, 3), MapPoint(1, 1));
    const std::list<MapPoint> cells = corner->calculateExplosionLocations();
    EXPECT_EQ(cells.size(), 10u);
    for (const MapPoint& cell : cells) {
        EXPECT_TRUE(stage.map()->isPointOnMap(cell)) << cell.x << "," << cell.y;
    }
    stage.wall(MapPoint(8, 5));
    stage.wall(MapPoint(8, 6));
    engine::RefPtr<RocketGuideModel> walled =
        RocketGuideModel::createRocketGuideModel(MapPoint(5, 5), MapPoint(8, 5));
    const std::list<MapPoint> fromWall = walled->calculateExplosionLocations();
    // Asserted because calling front() on an empty list is undefined.
    ASSERT_FALSE(fromWall.empty());
    // The end cell is taken even though it is a wall, and the fill goes on from it to the open
    // cell (9, 5). Other walls, like (8, 6), are left out.
    EXPECT_EQ(fromWall.front(), MapPoint(8, 5));
    EXPECT_FALSE(mapPointListContainsPoint(fromWall, MapPoint(8, 6)));
    EXPECT_TRUE(mapPointListContainsPoint(fromWall, MapPoint(9, 5)));
}

// The off-level rocket survives the archive round trip with its end point intact; it is the
// registry's restore that drops it, with one log line.
TEST_F(RocketGuideTest, ASavedRocketOffTheLevelIsDroppedAndARestoredOneStartsAgain) {
    engine::RefPtr<RocketGuideModel> lost =
        RocketGuideModel::createRocketGuideModel(MapPoint(5, 5), MapPoint(40, 5));
    engine::RefPtr<RocketGuideModel> kept =
        RocketGuideModel::createRocketGuideModel(MapPoint(5, 5), MapPoint(8, 5));
    for (RocketGuideModel* model : {lost.get(), kept.get()}) {
        ArchiveWriter writer;
        engine::RefPtr<RocketGuideModel> restored = dynamic_cast<RocketGuideModel*>(
            restoreObjectFromArchiveText(writer.buildArchiveText(model), ArchivePolicy(46, {29})));
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->getEndPoint(), model->getEndPoint());
    }
    engine::Array* saved = engine::Array::create();
    saved->addObject(lost.get());
    saved->addObject(kept.get());
    engine::LogCapture log;
    engine::RefPtr<BuffController> restored =
        BuffNameRegistry::getInstance().restore("RocketGuide", carrier.get(), saved);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_EQ(restored->getBuffModels()->count(), 1u);
    // The restored controller takes over the saved object itself, not a copy.
    EXPECT_EQ(restored->getBuffModels()->lastObject(), kept.get());
    EXPECT_EQ(kept->getRocketSprite(), nullptr);
    // The sprite is made on the first tick after restoring, not by the restore, and it appears at
    // the start cell's centre again.
    kept->tickForActor(carrier.get());
    ASSERT_NE(kept->getRocketSprite(), nullptr);
    EXPECT_EQ(kept->getRocketSprite()->getPosition(), engine::Vec2(220.0f, 220.0f));
}

}  // namespace
