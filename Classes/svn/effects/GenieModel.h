#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"
#include "svn/effects/BuffModel.h"

class Monster;
class SuperItem;

// The script of the Genie's fight, carried by the Genie. The Genie alternates between standing in the
// arena and hiding in its lamp, a monster of its own: hidden it is stunned, out of reach at (2, 2) and
// heals at every turn end, and beetles crawl out at the spawner tile (23, 19). A player who ends a turn
// on that tile calls it out; the first call-out plays the intro, which begins the fight, and the Genie's
// death plays the outro, which opens the arena and drops the gold.
//
// The Genie, the lamp and the beetles belong to the level and may be freed first: the model holds them
// weakly, reads a gone Genie or lamp as not yet found (a gone lamp as dead) and a gone beetle as dead.
// The sprites it makes are its own. Saved as type 20: the buff model's keys, then "fightBegan",
// "fightDuration", "currentState", "turnsInCurrentState" and "spawnedBeetles".
class GenieModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 20;
    // Inside the lamp, and out of it.
    static constexpr int kInLamp = 1;
    static constexpr int kOut = 0;

    // For the object factory: the buff model defaults, the fight not begun, in the lamp.
    GenieModel();

    // Named "GenieBuff": Stack, never ending, a tick at every action end, no icon.
    static GenieModel* createGenieModel();

    int getSerializeableType() const override { return kSerializeableType; }
    void applyToActor(Actor* actor) override;
    void unapplyToActor(Actor* actor) override;
    // At every end of the Genie's action: the lamp is kept facing down and out of the players' reach
    // before the fight; during it the fight counter grows (and with it the Genie's ranged damage every
    // 20 ticks) and, after more than 8 ticks in one state, a roll may change it.
    void tickForActor(Actor* actor) override;

    // The first monster named "Genie"; the first time it is found it shows its frame and gets its tail,
    // and before the fight it goes into the lamp. Keeps the lamp drawn above the floor.
    Monster* getGenie();
    // The last monster named "Lamp".
    Monster* getLamp();
    // Out of the lamp (onto (23, 22) or, when that cell is taken, the first free neighbour; with the
    // intro the first time), or into it while the lamp lives. Nothing while the Genie is missing or dead.
    void toggleState();
    // A player on the spawner tile, or the lamp's death: a hidden Genie comes out.
    void genieSpawnerOccupied();
    void lampDied();
    // The lamp dies with the Genie, and the outro begins.
    void genieDied();
    // One dead beetle leaves the list, a beetle may crawl out, a hidden Genie heals.
    void turnEnded();
    bool getFightBegan() const { return fightBegan_; }
    // The level set-up, new or loaded: the fight's track with the way in shut, or the waiting track with
    // it open; the passages blocked and the side doors shut either way.
    void setUpArena();

    // --- The intro, from the Genie's first exit ---
    void introCutscene();
    void introCutscene1();
    void introCutscene2();
    void peaceIdle();
    void introCutscene3();
    void loveIdle();
    void introCutscene4();
    void introCutscene5();
    void introCutscene6();
    void introCutscene7();
    void introCutscene8();
    void introFinished();
    // The way in shut behind the players; the reverse also opens the passages and the side doors.
    void lockDoors();
    void unlockDoors();

    // --- The outro, from the Genie's death ---
    void outroCutscene();
    void explode();
    void outroWhiteout();
    void outroFinished();

    int getFightDuration() const { return fightDuration_; }
    int getCurrentState() const { return currentState_; }
    int getTurnsInCurrentState() const { return turnsInCurrentState_; }
    // The listed beetles that still exist, in spawn order.
    std::vector<Monster*> getSpawnedBeetles() const;
    std::size_t getSpawnedBeetleEntries() const { return spawnedBeetles_.size(); }
    engine::Sprite* getTailSprite() const { return tailSprite_.get(); }
    engine::Sprite* getPeaceBeetleSprite() const { return peaceBeetleSprite_.get(); }
    engine::Sprite* getLoveBeetleSprite() const { return loveBeetleSprite_.get(); }
    engine::Array* getExplosions() const { return explosions_.get(); }

protected:
    void describe(RecordArchive& archive) override;

private:
    void dressGenie(Monster* genie);
    void comeOut(Monster* genie, Monster* lamp, MapPoint cell);
    void goIn(Monster* genie, Monster* lamp);
    // (23, 22), or the first neighbour the Genie can enter, up, right, down, left; none when all are taken.
    bool exitCell(Monster* genie, MapPoint& cell) const;
    bool lampGone();
    void spawnBeetle();
    void healInLamp();
    // The beetle sprite of the intro: made, placed on the cell or a free neighbour, announced.
    engine::Sprite* conjureBeetle(const char* text, const char* icon, const char* animationSet,
                                  MapPoint cell);
    void fireGold(engine::Sprite* beetle, int index);
    void blastBeetle(engine::Sprite* beetle, SuperItem* potion, MapPoint cell);
    void dropGold();
    // The spawned beetles that still live die.
    void endBeetles();

    engine::WeakRef<Monster> genie_;
    engine::WeakRef<Monster> lamp_;
    engine::RefPtr<engine::Sprite> tailSprite_;
    bool genieDressed_ = false;
    bool fightBegan_ = false;
    int fightDuration_ = 0;
    int currentState_ = kInLamp;
    int turnsInCurrentState_ = 0;
    engine::RefPtr<engine::Sprite> peaceBeetleSprite_;
    engine::RefPtr<engine::Sprite> loveBeetleSprite_;
    std::vector<engine::WeakRef<Monster>> spawnedBeetles_;
    engine::RefPtr<engine::Array> explosions_;
};
