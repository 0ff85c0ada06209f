#pragma once

#include <array>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/BuffModel.h"

class Monster;

// The script of Satan's fight, carried by Satan. Before the fight Satan waits 300 points above his
// place; a player past the line y = 32 starts the intro, which drops him into the arena and seals its
// door. During the fight two spawners beside the arena release bats while their energy lasts, every
// hurt that a player's side takes from anyone but Satan sends an orb that heals him by a quarter of the
// damage, and after 150 ticks he grows stronger every 20. His death records the win and shows the
// finale 4 s later.
//
// Satan and the bats belong to the level and are held weakly (a gone bat counts as dead); the flour
// puffs, the orbs and the heals on their way are the model's own. Saved as type 47: the buff model's
// keys, then "fightDuration", "fightBegan", "spawnerEnergy", "energyRegenPeriod" and "spawnedBats".
class SatanModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 47;
    static constexpr int kStartingEnergy = 20;
    static constexpr int kEnergyRegenTicks = 10;

    // For the object factory: the buff model defaults, the fight not begun, full energy.
    SatanModel();

    // Named "Satan": Stack, never ending, a tick at every action end, no icon.
    static SatanModel* createSatanModel();

    int getSerializeableType() const override { return kSerializeableType; }
    // Before the fight, a player past y = 32 starts the intro; during it the fight counter, Satan's
    // growth, the spawners' energy and the bats.
    void tickForActor(Actor* actor) override;

    // The level set-up, new or loaded: music, the waiting Satan lifted and stunned (before the fight
    // only), and the two flour puffs.
    void initialize();
    // The first monster whose name holds "Satan", looked for while none is held; it faces down, and the
    // first time its picture is drawn without smoothing.
    Monster* getSatan();
    // (0, 300): how far above his place Satan waits.
    static engine::Vec2 satanOffsetBeforeFight();
    // A bat on the cell, announced, with a puff of flour.
    void spawnBat(MapPoint cell);
    // An orb flies from one point to the other (the level's points) and heals Satan by the amount on
    // arrival.
    void sapHealthToSatan(const engine::Vec2& from, int amount, const engine::Vec2& to);
    // The oldest waiting heal goes to Satan, unless he is gone or dead.
    void applyNextOrb();

    // --- The intro, from the trigger ---
    void introCutscene1();
    void introCutscene2();
    void introCutscene3();
    void introCutsceneFinished();

    // --- The end ---
    void satanDied();
    void showFinale();

    int getFightDuration() const { return fightDuration_; }
    bool getFightBegan() const { return fightBegan_; }
    int getSpawnerEnergy() const { return spawnerEnergy_; }
    int getEnergyRegenPeriod() const { return energyRegenPeriod_; }
    // The listed bats that still exist, in spawn order.
    std::vector<Monster*> getSpawnedBats() const;
    engine::Sprite* getFlourSprite(std::size_t side) const { return flourSprites_.at(side).get(); }
    engine::Array* getOrbs() const { return orbs_.get(); }
    engine::Array* getPendingOrbHeals() const { return pendingOrbHeals_.get(); }

protected:
    void describe(RecordArchive& archive) override;

private:
    void scanForTrigger();
    void fightTick();
    engine::Sprite* freeOrb();

    int fightDuration_ = 0;
    bool fightBegan_ = false;
    engine::WeakRef<Monster> satan_;
    bool satanAliased_ = false;
    std::vector<engine::WeakRef<Monster>> spawnedBats_;
    int spawnerEnergy_ = kStartingEnergy;
    int energyRegenPeriod_ = kEnergyRegenTicks;
    std::array<engine::RefPtr<engine::Sprite>, 2> flourSprites_;
    engine::RefPtr<engine::Array> orbs_;
    engine::RefPtr<VTLAnimationSet> orbAnimationSet_;
    engine::RefPtr<engine::Array> pendingOrbHeals_;
};
