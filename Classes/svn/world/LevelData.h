#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"

// A level's monster tables: the weighted groups the new level is filled from (Mob) and the single names
// the monster side draws respawns from (strings), both read from the table of the current world and
// difficulty.
class LevelData : public engine::Ref {
public:
    // The tables of the level (-1: the shared level's number), read at once.
    static LevelData* create(int level);

    engine::Array* getMobs() const { return mobs_.get(); }
    engine::Array* getMonsterNames() const { return monsterNames_.get(); }

private:
    LevelData();

    engine::RefPtr<engine::Array> mobs_;
    engine::RefPtr<engine::Array> monsterNames_;
};
