/*
 * Hands two empty arrays to mobsInLevel to be filled before create returns, so a caller receives
 * the finished tables.
 */
#include "svn/world/LevelData.h"

#include "svn/world/MonsterTables.h"
#include "svn/world/VTLMap.h"

LevelData::LevelData() : mobs_(engine::Array::create()), monsterNames_(engine::Array::create()) {}

LevelData* LevelData::create(int level) {
    auto* data = new LevelData();
    data->autorelease();
    if (level == -1) {
        VTLMap* map = VTLMap::getSharedMap();
        // Without a shared level, number 0 is used.
        level = map != nullptr ? map->getLevelNum() : 0;
    }
    mobsInLevel(data->mobs_.get(), data->monsterNames_.get(), level);
    return data;
}
