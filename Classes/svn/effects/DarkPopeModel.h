#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "engine/scene/Sprite.h"
#include "svn/effects/BuffModel.h"

class Monster;
class PopeShield;

// The script of the Dark Pope's fight, carried by the Pope. Before the fight the Pope waits out of
// sight above his altar with his spawners asleep; a player past the line y = 22 starts the intro,
// which seals the arena and wakes the acolyte spawners, and 6 s later the Pope and the skeleton
// spawners (all of them, or on Beginner the first and the third). During the fight the shield node
// follows the Pope's armour, which the shield tiles raise. His death plays the outro, which ends every
// acolyte, skeleton and spawner and opens the doors.
//
// The Pope belongs to the level and is held weakly; the spawner lists, the projector, the shield and
// the explosions are the model's own. Saved as type 8: the buff model's keys, then "fightDuration"
// (kept, never used) and "fightBegan".
class DarkPopeModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 8;

    // For the object factory: the buff model defaults, the fight not begun.
    DarkPopeModel();

    // Named "DarkPope": Stack, never ending, a tick at every action end, no icon.
    static DarkPopeModel* createDarkPopeModel();

    int getSerializeableType() const override { return kSerializeableType; }
    // During the fight the shield shows the Pope's armour; before it, a player past y = 22 starts the
    // intro.
    void tickForActor(Actor* actor) override;

    // The first monster named "Dark Pope", looked for while none is held.
    Monster* getPope();
    // Every monster named "Dark Pope Spawner" (or "Acolyte Spawner"), in list order, looked for while the
    // list is empty; the dead stay listed.
    engine::Array* getSkeletonSpawners();
    engine::Array* getAcolyteSpawners();
    // Appends every monster of the level named exactly `name`, in list order.
    static void addMonstersOfTypeToArray(const char* name, engine::Array* array);
    // (0, 800): how far above his altar the Pope waits.
    static engine::Vec2 preFightPopeOffset();
    // The level set-up, new or loaded: music, the waiting Pope lifted and everyone stunned (before the
    // fight only), the projector, the altar and the shield.
    void initializeGraphics();
    // The shield shows the armour again and pulses; nothing once it is cleared.
    void pulseShield();

    // --- The intro, from the trigger; it holds no turns ---
    void introCutscene();
    void intro1();
    void intro2();
    void cutsceneDialog(const char* text);
    void introFinished();

    // --- The outro, from the Pope's death ---
    void popeDied();
    void outro1();
    void outro2();
    void explode();
    void cleanupExplosions();
    void outroFinished();

    int getFightDuration() const { return fightDuration_; }
    bool getFightBegan() const { return fightBegan_; }
    engine::Sprite* getProjector() const { return projector_.get(); }
    PopeShield* getShield() const { return shield_.get(); }
    engine::Array* getExplosions() const { return explosions_.get(); }

protected:
    void describe(RecordArchive& archive) override;

private:
    int popeArmor();
    void wakeSkeletonSpawners();

    int fightDuration_ = 1;
    bool fightBegan_ = false;
    engine::WeakRef<Monster> pope_;
    engine::RefPtr<engine::Array> skeletonSpawners_;
    engine::RefPtr<engine::Array> acolyteSpawners_;
    engine::RefPtr<engine::Sprite> projector_;
    engine::RefPtr<PopeShield> shield_;
    engine::RefPtr<engine::Array> explosions_;
};
