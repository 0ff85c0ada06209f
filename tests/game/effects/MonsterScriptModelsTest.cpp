/*
 * Table-driven checks that monster scripts and arena tiles come out of their factories with fixed
 * traits and survive being written to archive text and read back. Each case makes an object,
 * checks it, then compares the restored copy by type, name and the fields that must persist.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EffectsTestSupport.h"
#include "svn/effects/DarkPopeModel.h"
#include "svn/effects/DarkPopeShieldTileAgent.h"
#include "svn/effects/FireStepModel.h"
#include "svn/effects/GenieModel.h"
#include "svn/effects/GenieSpawnerTileAgent.h"
#include "svn/effects/SatanModel.h"
#include "svn/loop/AggroModel.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/world/TileAgent.h"

namespace {

class MonsterScriptModelsTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // Restoring makes objects from the type number in the archive, so the types have to be
        // registered before a round trip.
        registerLoopSerializeableTypes();
    }
};

// Every monster trait and boss script is permanent, stacks, ticks at each action end and shows no icon,
// and restores through the factory under its own type.
TEST_F(MonsterScriptModelsTest, ScriptModelsAreMadeAndRestoredByType) {
    struct Case {
        std::function<BuffModel*()> create;
        const char* name;
        int type;
    };
    // The last column is the type number expected from both the made object and its restored copy,
    // so a model whose archive comes back as another type fails here.
    const Case cases[] = {
        {[] { return AggroModel::createAggroModel(); }, "aggro", 2},
        {[] { return DarkPopeModel::createDarkPopeModel(); }, "DarkPope", 8},
        {[] { return FireStepModel::createFireStepModel(); }, "Fire Step", 17},
        {[] { return GenieModel::createGenieModel(); }, "GenieBuff", 20},
        {[] { return SatanModel::createSatanModel(); }, "Satan", 47},
    };
    for (const Case& c : cases) {
        BuffModel* model = c.create();
        EXPECT_EQ(model->getName(), c.name);
        EXPECT_EQ(model->getSerializeableType(), c.type) << c.name;
        EXPECT_EQ(model->getStackType(), StackTypeStack) << c.name;
        EXPECT_EQ(model->getDuration(), -1) << c.name;
        EXPECT_EQ(model->getPeriod(), 1) << c.name;
        EXPECT_EQ(model->getIconName(), "") << c.name;
        BuffModel* copy = roundTrip<BuffModel>(model);
        // An assertion leaves the whole test, so cases after a failed restore are not run; the
        // name tells which one it was.
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(copy->getSerializeableType(), c.type);
        EXPECT_EQ(copy->getName(), c.name);
        EXPECT_EQ(copy->getDuration(), -1);
        EXPECT_EQ(copy->getStackType(), StackTypeStack);
    }
}

TEST_F(MonsterScriptModelsTest, ArenaTilesArePermanentMonsterTiles) {
    struct Case {
        std::function<TileAgent*()> create;
        const char* name;
        const char* sprite;
        const char* animation;
        int type;
    };
    const Case cases[] = {
        {[] { return GenieSpawnerTileAgent::create(); }, "Genie Spawner", "tile-geniespawner.png",
         "tile-geniespawner", 21},
        {[] { return DarkPopeShieldTileAgent::createDarkPopeShieldTileAgent(); }, "DarkPopeShieldTile",
         "Dark Pope.png", "tile-popeshield", 9},
    };
    for (const Case& c : cases) {
        TileAgent* agent = c.create();
        // Set before writing, so that finding (23, 19) in the copy proves the position went
        // through the archive rather than coming from a default.
        agent->setInitialMapPoint(MapPointMake(23, 19));
        EXPECT_EQ(agent->getName(), c.name);
        EXPECT_EQ(agent->getSpriteFile(), c.sprite);
        EXPECT_EQ(agent->getAnimationFile(), c.animation);
        EXPECT_FALSE(agent->getSitsAboveActors());
        EXPECT_EQ(agent->getTeam(), TeamMonsters);
        EXPECT_EQ(agent->getDuration(), -1);
        EXPECT_EQ(agent->getLevel(), 0);
        ArchiveWriter writer;
        const std::string text = writer.buildArchiveText(agent);
        // The policy is built from the case's own type, and the cast gives null both for a failed
        // restore and for an object that is no tile.
        auto* copy =
            dynamic_cast<TileAgent*>(restoreObjectFromArchiveText(text, ArchivePolicy(c.type, {29})));
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(copy->getSerializeableType(), c.type);
        EXPECT_EQ(copy->getName(), c.name);
        EXPECT_EQ(copy->getMapPoint(), MapPointMake(23, 19));
        EXPECT_EQ(copy->getDuration(), -1);
    }
}

}  // namespace
