/*
 * Checks how a tile travels through the archive and what may stand or lie on it. A tile is written
 * as the root itself or inside a small root object, turned to text by the base fixture, and read
 * back under a policy naming the expected record types. Archive tests compare keys, log lines and
 * restored pointers; the last test uses no archive and walks a table of occupancy cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/base/Log.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"

namespace {

// A root for tile records and the actors they point to, as the level is in a saved run.
class TileHolder : public engine::Ref, public VTLSerializeableObject {
public:
    static constexpr int kType = 36;
    // These two keys must match the ones read in initWithArchive; the handwritten archive further
    // down also relies on tL.
    void serializeCustomData() override {
        serializeVec("tL", tiles);
        serializeVec("monsterLoader", actors);
    }
    void initWithArchive(engine::Dictionary* dictionary) override {
        // Tiles come back as values owned through unique_ptr, while actors are reference counted
        // and held through RefPtr, so both last as long as the holder.
        restored = takeValueVec<VTLTile>(dictionary, "tL");
        for (Actor* actor : deserializeVecOf<Actor>(dictionary, "monsterLoader")) {
            restoredActors.emplace_back(actor);
        }
    }
    int getSerializeableType() const override { return kType; }

    // Borrowed pointers, used for writing: a test's stack tile must still exist when archiveOf
    // runs.
    std::vector<VTLSerializeableObject*> tiles;
    std::vector<VTLSerializeableObject*> actors;
    std::vector<std::unique_ptr<VTLTile>> restored;
    std::vector<engine::RefPtr<Actor>> restoredActors;
};

class VTLTileTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        registerWorldSerializeableTypes();
        ObjectFactory::getInstance().unregisterType(TileHolder::kType);
        ObjectFactory::getInstance().registerEngineType<TileHolder>(TileHolder::kType, "TileHolder");
    }
    void TearDown() override {
        ObjectFactory::getInstance().unregisterType(TileHolder::kType);
        WorldTest::TearDown();
    }

    static TileHolder* restore(const std::string& text) {
        const ArchivePolicy policy(TileHolder::kType, {29, 30, 37, 38, 55, 58, TestActor::kType});
        // A root of another type comes out as null, so callers check first. They also keep the
        // result in a RefPtr.
        return dynamic_cast<TileHolder*>(restoreObjectFromArchiveText(text, policy));
    }
};

TEST_F(VTLTileTest, ALayoutTileWritesItsKeysInOrderAndLogsEachField) {
    VTLTile tile(5, DoorDirectionDown, DoorStateNone, true, false);
    tile.setInRoom(true);
    tile.setItem(itemWithName("Sword", true));
    tile.setLocation(MapPoint(12, 7));
    engine::LogCapture log;
    const std::string text = archiveOf(&tile);
    const std::size_t record = text.find(":38{\n");
    ASSERT_NE(record, std::string::npos) << text;
    const std::string expected[] = {"#tileAtlasIndex:5\n", "#doorDirection:2\n", "#doorState:2\n",
                                    "#traversable:1\n",    "#inRoom:1\n",        "#item>",
                                    "#tileLocX:12\n",      "#tileLocY:7\n"};
    // Each search starts just past the previous match, so a key that stands too early counts as
    // missing. This turns eight searches into a check of order.
    std::size_t at = record;
    for (const std::string& line : expected) {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in " << text;
        at = found + line.size();
    }
    // A false hasTreasure and an absent actor leave no key behind, though the log below still
    // names the treasure field.
    EXPECT_EQ(text.find("hasTreasure"), std::string::npos);
    EXPECT_EQ(text.find("#actor"), std::string::npos);

    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.lines()) {
        lines.push_back(line.text);
    }
    const std::vector<std::string> fields{"Atlas index",  "5",      "Door Direction", "2",
                                          "Door State",   "Closed", "Traversable",    "ys",
                                          "Has Treasure", "Nu",     "has torch",      "Nu",
                                          "In room",      "Yes",    "Item",           "Actor",
                                          "Seri Loc",     "X: 12",  "Y: 7",           "Tile's done"};
    // The twenty texts must form one unbroken run, spelled exactly so; other log lines may stand
    // before or after it.
    EXPECT_NE(std::search(lines.begin(), lines.end(), fields.begin(), fields.end()), lines.end());
}

TEST_F(VTLTileTest, RestoredTilesHoldTheirItemAndActorByType) {
    TestActor* rat = TestActor::create();
    rat->setName("Rat");
    VTLTile carrying(3, DoorDirectionDown, DoorStateNone, true, false);
    carrying.setItem(itemWithName("Sword", true));
    carrying.setActor(rat);
    carrying.setHasTorch(true);
    carrying.setLocation(MapPoint(8, 9));
    TileHolder holder;
    holder.tiles = {&carrying};
    // The rat is listed beside the tile that points to it, so the restored holder takes a
    // reference of its own.
    holder.actors = {rat};
    engine::RefPtr<TileHolder> restored = restore(archiveOf(&holder));
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->restored.size(), 1u);
    const VTLTile& tile = *restored->restored[0];
    EXPECT_EQ(tile.getTileAtlasIndex(), 3);
    EXPECT_TRUE(tile.getHasTorch());
    EXPECT_FALSE(tile.getHasTreasure());
    EXPECT_EQ(tile.getLocation(), MapPoint(8, 9));
    ASSERT_NE(tile.getItem(), nullptr);
    EXPECT_EQ(tile.getItem()->getName(), "Sword");
    ASSERT_NE(tile.getActor(), nullptr);
    EXPECT_EQ(tile.getActor()->getName(), "Rat");
}

TEST_F(VTLTileTest, AnActorRecordThatIsAPointRestoresEmptyAndLogs) {
    engine::LogCapture log;
    // Records stand before those that refer to them, with the root last. Both #actor>2 and #item>2
    // lead to the type 29 point, an object of the wrong class for either: the tile must drop both
    // yet keep plain fields such as atlas index 4.
    const std::string text =
        "2:29{\n#x:4\n#y:4\n},\n"
        "3:38{\n#tileAtlasIndex:4\n#traversable:1\n#actor>2\n#item>2\n}2,\n"
        "1:36{\n#tL:{\n##::3\n#}\n}3,\n";
    engine::RefPtr<TileHolder> restored = restore(text);
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->restored.size(), 1u);
    EXPECT_EQ(restored->restored[0]->getActor(), nullptr);
    EXPECT_EQ(restored->restored[0]->getItem(), nullptr);
    EXPECT_EQ(restored->restored[0]->getTileAtlasIndex(), 4);
    EXPECT_GE(log.count("actor"), 1);
    EXPECT_GE(log.count("item"), 1);
}

TEST_F(VTLTileTest, WhoMayEnterAndWhatMayLieThere) {
    TestActor* rat = TestActor::create();
    SuperItem* sword = itemWithName("Sword", true);
    // An actor needs a traversable tile without a chest or another actor, but may step onto an
    // item. An item needs a traversable tile without an item, and may share it with a chest or an
    // actor. Hence the occupied row: actor refused, item accepted.
    const struct {
        const char* tile;
        bool traversable;
        bool chest;
        bool actor;
        bool item;
        bool actorMayEnter;
        bool itemMayLie;
    } cases[] = {
        {"floor", true, false, false, false, true, true},
        {"chest", true, true, false, false, false, true},
        {"wall", false, false, false, false, false, false},
        {"occupied", true, false, true, false, false, true},
        {"littered", true, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        VTLTile tile(0, DoorDirectionDown, DoorStateNone, c.traversable, c.chest);
        tile.setActor(c.actor ? rat : nullptr);
        tile.setItem(c.item ? sword : nullptr);
        EXPECT_EQ(tile.canActorEnterTile(), c.actorMayEnter) << c.tile;
        EXPECT_EQ(tile.canTileAcceptItem(), c.itemMayLie) << c.tile;
        EXPECT_EQ(tile.shouldSerialize(), c.actor || c.item) << c.tile;
    }

    // Clearing one occupant leaves the other.
    VTLTile both;
    both.setActor(rat);
    both.setItem(sword);
    both.setActor(nullptr);
    EXPECT_EQ(both.getItem(), sword);
    both.setActor(rat);
    both.setItem(nullptr);
    EXPECT_EQ(both.getActor(), rat);
}

}  // namespace
