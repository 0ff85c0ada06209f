/*
 * Checks how a placeable keeps its set of map cells, both in memory and through an archive round
 * trip. The cells form a shape around an origin, and the tests move the origin, save the object as
 * text and read it back. The fixture registers a small concrete subclass for the length of each
 * test, because restoring needs a type number it can turn into an object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WorldTestSupport.h"
#include "svn/world/Placeable.h"

namespace {

// The least that can be instantiated and archived. Its number also appears by hand in the "1:40{"
// record further down, so the two must change together.
class TestPlaceable : public Placeable {
public:
    static constexpr int kType = 40;
    void preSave() override {}
    void postLoadInit() override {}
    int getSerializeableType() const override { return kType; }
};

class PlaceableTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ObjectFactory::getInstance().unregisterType(TestPlaceable::kType);
        ObjectFactory::getInstance().registerEngineType<TestPlaceable>(TestPlaceable::kType, "TestPlaceable");
    }
    void TearDown() override {
        ObjectFactory::getInstance().unregisterType(TestPlaceable::kType);
        WorldTest::TearDown();
    }

    static engine::RefPtr<TestPlaceable> make() {
        auto* placeable = new TestPlaceable();
        // The handle takes its own reference before release() gives up the one from new, so the
        // count never touches zero and the handle ends as sole owner.
        engine::RefPtr<TestPlaceable> held(placeable);
        placeable->release();
        return held;
    }

    // Gives null when nothing is restored or the object has another type, so callers assert before
    // using it.
    static TestPlaceable* restore(const std::string& text) {
        const ArchivePolicy policy(TestPlaceable::kType, {29, 30});
        return dynamic_cast<TestPlaceable*>(restoreObjectFromArchiveText(text, policy));
    }
};

const std::vector<MapPoint> kLShape{{3, 4}, {4, 4}, {3, 5}};

TEST_F(PlaceableTest, MovingKeepsTheShapeAndTheCopyMovesNothing) {
    engine::RefPtr<TestPlaceable> placeable = make();
    EXPECT_EQ(placeable->getMapPoints(), std::vector<MapPoint>{MapPointMake(0, 0)});
    placeable->setMapPoint({3, 4});
    placeable->addTileLocationRelativeToOrigin({1, 0});
    placeable->addTileLocationRelativeToOrigin({0, 1});
    EXPECT_EQ(placeable->getMapPoints(), kLShape);

    placeable->setMapPoint({3, 4});
    EXPECT_EQ(placeable->getMapPoints(), kLShape);

    // The other cells keep their offsets from the origin: (4, 4) is one to the right of (3, 4), so
    // it becomes (11, 2).
    placeable->setMapPoint({10, 2});
    const std::vector<MapPoint> moved{{10, 2}, {11, 2}, {10, 3}};
    EXPECT_EQ(placeable->getMapPoints(), moved);

    std::vector<MapPoint> copy = placeable->getMapPoints();
    copy[0] = MapPointMake(99, 99);
    EXPECT_EQ(placeable->getMapPoint(), MapPointMake(10, 2));
}

TEST_F(PlaceableTest, RecordTruncatesThePositionAndRestoresExactlyTheSavedCells) {
    engine::RefPtr<TestPlaceable> placeable = make();
    placeable->setMapPoint({3, 4});
    placeable->addTileLocationRelativeToOrigin({1, 0});
    placeable->setTraversable(true);
    // 123.7 tells truncation from rounding, which would give 124.
    placeable->setPosition(123.7f, 40.2f);

    const std::string text = archiveOf(placeable.get());
    EXPECT_NE(text.find("#x:123\n"), std::string::npos) << text;
    EXPECT_NE(text.find("#y:40\n"), std::string::npos) << text;

    TestPlaceable* restored = restore(text);
    ASSERT_NE(restored, nullptr);
    // Two cells exactly: the (0, 0) that a new placeable starts with must not survive beside the
    // saved ones.
    const std::vector<MapPoint> cells{{3, 4}, {4, 4}};
    EXPECT_EQ(restored->getMapPoints(), cells);
    EXPECT_TRUE(restored->isTraversable());
    EXPECT_EQ(restored->getPosition(), engine::Vec2(123.0f, 40.0f));
}

TEST_F(PlaceableTest, ARecordWithoutCellsKeepsTheOrigin) {
    engine::LogCapture log;
    TestPlaceable* restored = restore("1:40{\n#x:5\n},\n");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getMapPoints(), std::vector<MapPoint>{MapPointMake(0, 0)});
    EXPECT_TRUE(log.contains("no cells"));
}

}  // namespace
