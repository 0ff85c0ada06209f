/*
 * Drops items onto a small map and checks where they land, or that they are refused. A drop tries
 * the given cell first and then walks rings of growing radius around it, so the tests block cells
 * until one outcome is left. A successful drop is also seen from outside, through a sound on a
 * recording audio device and a message caught by the tap. Map, router and audio engine are shared,
 * so the fixture installs its own and takes them down again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemDropping.h"
#include "svn/items/SuperItem.h"
#include "svn/world/VTLMap.h"

namespace {

class DropTap : public VTLController {
public:
    static DropTap* create() {
        auto* tap = new DropTap();
        tap->autorelease();
        return tap;
    }
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeItemDropped); }
    void updateWithMessage(VTLMessage* message) override {
        // Stores the item argument as a counted reference, so a later identity check doesn't
        // depend on who else still holds the item.
        dropped.emplace_back(message->objectForArg(MessageArgItem));
    }

    std::vector<engine::RefPtr<engine::Ref>> dropped;
};

// A 12 x 12 level whose playable cells are all free; the tap hears every drop.
class DropTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
        VTLMessageRouter::sharedMessageController()->clear();
        map = VTLMap::createForLoading();
        map->setMapSize(12, 12);
        tap = DropTap::create();
        tap->registerForMessages();
        engine::AudioEngine::getInstance().setDevice(&audio);
        audio.clearCalls();
    }
    // The audio engine must let go of the device first, because the recorder is a member and dies
    // with the fixture.
    void TearDown() override {
        engine::AudioEngine::getInstance().setDevice(nullptr);
        VTLMessageRouter::sharedMessageController()->clear();
        VTLMap::destroySharedMap();
    }

    void block(MapPoint cell) { map->getTileAtPoint(cell)->setTraversable(false); }
    // Blocks the whole square and not only its edge: radius 1 covers nine cells, the centre
    // included. Cells beyond the grid are skipped, so a centre near the border is allowed.
    void blockRing(MapPoint centre, int radius) {
        for (int dx = -radius; dx <= radius; ++dx) {
            for (int dy = -radius; dy <= radius; ++dy) {
                MapPoint cell(centre.x + dx, centre.y + dy);
                if (map->isOnGrid(cell)) {
                    block(cell);
                }
            }
        }
    }
    int dropSounds() const {
        int sounds = 0;
        for (const engine::AudioCall& call : audio.calls()) {
            // Only the effect file drop.wav is counted, so other audio calls don't disturb the
            // result.
            sounds += call.name == "playEffect" && call.fileName() == "drop.wav" ? 1 : 0;
        }
        return sounds;
    }

    // Not owned here; destroySharedMap in TearDown ends its life.
    VTLMap* map = nullptr;
    engine::RefPtr<DropTap> tap;
    engine::RecordingAudioDevice audio;
};

TEST_F(DropTest, RingWalkStartsAtACornerAndGoesClockwise) {
    // Facing up, the walk begins one step clockwise of the upper left corner, at (5,6), and closes
    // on that corner, (4,6). Larger y is up.
    const std::vector<MapPoint> expected = {{5, 6}, {6, 6}, {6, 5}, {6, 4}, {5, 4}, {4, 4}, {4, 5}, {4, 6}};
    EXPECT_EQ(dropRingCells(MapPoint(5, 5), 1, DirectionUp), expected);

    const std::vector<MapPoint> ring = dropRingCells(MapPoint(5, 5), 2, DirectionRight);
    // A ring of radius r has 8r cells, so radius 2 gives 16. Facing right, the corner (7,7) again
    // comes last and the cell below it first.
    ASSERT_EQ(ring.size(), 16u);
    EXPECT_EQ(ring.front(), MapPoint(7, 6));
    EXPECT_EQ(ring.back(), MapPoint(7, 7));
    for (const MapPoint& cell : ring) {
        // The larger of the two axis distances is the ring's radius, corners included.
        EXPECT_EQ(std::max(std::abs(cell.x - 5), std::abs(cell.y - 5)), 2);
    }
}

TEST_F(DropTest, FreeCellTakesTheItemThenSoundAndMessageFollow) {
    SuperItem* sword = itemWithName("Sword", true);
    ASSERT_TRUE(dropItemOnMap(sword, MapPoint(5, 5)));
    EXPECT_EQ(map->getTileAtPoint(MapPoint(5, 5))->getItem(), sword);
    EXPECT_EQ(sword->getMapPoint(), MapPoint(5, 5));
    ASSERT_EQ(tap->dropped.size(), 1u);
    EXPECT_EQ(tap->dropped[0].get(), sword);
    EXPECT_EQ(dropSounds(), 1);
}

TEST_F(DropTest, BlockedCellSendsTheItemToTheOnlyFreeNeighbour) {
    blockRing(MapPoint(5, 5), 1);
    map->getTileAtPoint(MapPoint(6, 4))->setTraversable(true);
    // The seed makes the run repeatable, but the result doesn't hang on it: (6,4) is the only open
    // cell at radius 1, and that ring is searched before radius 2.
    srand48(3);
    SuperItem* sword = itemWithName("Sword", true);
    ASSERT_TRUE(dropItemOnMap(sword, MapPoint(5, 5)));
    EXPECT_EQ(sword->getMapPoint(), MapPoint(6, 4));
}

TEST_F(DropTest, StackableItemJoinsASameNamedStackReachedFirst) {
    blockRing(MapPoint(5, 5), 2);
    VTLTile* stackTile = map->getTileAtPoint(MapPoint(4, 6));
    stackTile->setTraversable(true);
    SuperItem* lying = itemWithName("Arrow", true);
    map->addItem(lying, MapPoint(4, 6));
    // Free, but at radius 2: the stack at radius 1 is reached first whatever the ring's start.
    map->getTileAtPoint(MapPoint(7, 7))->setTraversable(true);

    SuperItem* arrows = itemWithName("Arrow", true);
    ASSERT_TRUE(dropItemOnMap(arrows, MapPoint(5, 5)));
    EXPECT_EQ(stackTile->getItem(), lying);
    // The dropped arrows are merged into the stack that was lying there, so the tile keeps its old
    // object and the count becomes 6. The drop is announced all the same.
    EXPECT_EQ(lying->getCount(), 6);
    EXPECT_EQ(tap->dropped.size(), 1u);

    // A sword can't join the arrows, and their tile is taken, so the search goes on to radius 2.
    SuperItem* sword = itemWithName("Sword", true);
    ASSERT_TRUE(dropItemOnMap(sword, MapPoint(5, 5)));
    EXPECT_EQ(sword->getMapPoint(), MapPoint(7, 7));
}

TEST_F(DropTest, OffMapPointIsNotTestedItself) {
    SuperItem* sword = itemWithName("Sword", true);
    // Column zero is on the grid but outside the playable cells, so the item has to land on a ring
    // cell further in.
    ASSERT_TRUE(dropItemOnMap(sword, MapPoint(0, 5)));
    EXPECT_TRUE(map->isPointOnMap(sword->getMapPoint()));
    EXPECT_EQ(map->getTileAtPoint(MapPoint(0, 5))->getItem(), nullptr);
}

TEST_F(DropTest, NoPlaceReportsFailureAndStaysSilent) {
    engine::LogCapture log;
    SuperItem* sword = itemWithName("Sword", true);
    EXPECT_FALSE(dropItemOnMap(sword, MapPoint(-20, -20)));

    // Radius 4 around (5,5) blocks cells 1 to 9 on both axes. Columns 10 and 11 stay free, yet the
    // drop fails, so the search doesn't reach radius 5.
    blockRing(MapPoint(5, 5), 4);
    EXPECT_FALSE(dropItemOnMap(sword, MapPoint(5, 5)));
    EXPECT_EQ(log.count("is not dropped"), 2);
    EXPECT_TRUE(tap->dropped.empty());
    EXPECT_EQ(dropSounds(), 0);
}

TEST_F(DropTest, TileRulesForItemsAndActors) {
    VTLTile tile;
    tile.setHasTreasure(true);
    // A treasure keeps actors out but not items, whereas a cell that can't be crossed takes no
    // item either.
    EXPECT_TRUE(tile.canTileAcceptItem());
    EXPECT_FALSE(tile.canActorEnterTile());
    tile.setTraversable(false);
    EXPECT_FALSE(tile.canTileAcceptItem());

    // Storing the held item again keeps it alive.
    VTLTile holder;
    holder.setItem(itemWithName("Sword", true));
    // Draining removes the pool's reference and leaves the tile as the holder. If setItem released
    // the old item before retaining the new one, storing the same item would destroy it.
    engine::AutoreleasePool::getInstance().drain();
    holder.setItem(holder.getItem());
    ASSERT_NE(holder.getItem(), nullptr);
    EXPECT_EQ(holder.getItem()->getName().find("Sword"), 0u);
}

TEST_F(DropTest, PointsOnTheMapExcludeRowAndColumnZero) {
    const struct {
        // With a map size of 12 the playable range is 1 to 11 on each axis.
        MapPoint point;
        bool onMap;
    } cases[] = {{{0, 5}, false}, {{5, 0}, false}, {{1, 1}, true}, {{12, 1}, false}, {{11, 11}, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(map->isPointOnMap(c.point), c.onMap) << c.point.x << "," << c.point.y;
    }
}

}  // namespace
