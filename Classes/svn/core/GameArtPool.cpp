/*
 * Fills the shared sprite-frame cache from a fixed list of sheets and remembers in one flag that
 * this was done. The flag does not follow the cache: after the cache is emptied, forgetGameArtPool
 * must be called before initializeGameArtPool, or the frames stay missing. Forgetting clears only
 * the flag and removes no frames.
 */
#include "svn/core/GameArtPool.h"

#include <array>

#include "engine/scene/SpriteFrameCache.h"

namespace {

// Shared by both functions without a lock, so they must be called from one thread.
bool gameArtPoolLoaded = false;

}  // namespace

void initializeGameArtPool() {
    // Looks at the flag and not at the cache, so frames removed since the first call are not
    // brought back here.
    if (gameArtPoolLoaded) {
        return;
    }
    // Earlier sheets win a frame name that two sheets hold, so the order matters.
    static constexpr std::array<const char*, 68> kSheets = {
        "hud-border.plist",
        "Bruiser-Robes.plist",
        "Dino.plist",
        "Crusader-Robes-Plate.plist",
        "Crusader-Leather-Chain.plist",
        "Wizard-Robes.plist",
        "Wizard-Leather.plist",
        "Wizard-Chain.plist",
        "Scoundrel-Leather.plist",
        "Scoundrel-Robes.plist",
        "Scoundrel-Chain.plist",
        "Tourist-Robes.plist",
        "Tourist-Leather.plist",
        "torches.plist",
        "map-overhangs.plist",
        "door-treasure.plist",
        "Bandit Hole 1.plist",
        "Bandit Hole 2.plist",
        "Bandit Hole 3.plist",
        "Genie.plist",
        "Dark Pope.plist",
        "pope-projector.plist",
        "Satan.plist",
        "Dungeon.plist",
        "Dungeon2.plist",
        "Hell.plist",
        "Satan's Bodyguard.plist",
        "Satan Vampire Bat.plist",
        "blood.plist",
        "projectiles.plist",
        "explosions.plist",
        "items.plist",
        "equip-slots.plist",
        "radial-icons.plist",
        "skill-lights.plist",
        "dust.plist",
        "effects-crusader.plist",
        "effects-fairy.plist",
        "fire-explosion.plist",
        "buffs.plist",
        "skelly-vengeance-numbericons.plist",
        "reanimate-jib.plist",
        "morph-ball-robot.plist",
        "flour-explosion.plist",
        "laser-effect.plist",
        "Bully_Quotes.plist",
        "health-orb.plist",
        "bruiser-death.plist",
        "hellLava.plist",
        "tile-smokebomb.plist",
        "tile-geniespawner.plist",
        "tile-fire.plist",
        "Axe.plist",
        "Bow.plist",
        "Dagger.plist",
        "Sword.plist",
        "Wand.plist",
        "WoodSword.plist",
        "Fist.plist",
        "Shields.plist",
        "events.plist",
        "skill-icons-crusader.plist",
        "skill-icons-wizard.plist",
        "skill-icons-scoundrel.plist",
        "skill-icons-bruiser.plist",
        "multiplayer-coins.plist",
        "monster-idles.plist",
        "glassbreak.plist",
    };
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    // Runs from the top of the list to the bottom: a frame name held by both "Dungeon.plist" and
    // "Dungeon2.plist" comes from the first. A sheet added at the end therefore cannot change the
    // picture behind an existing name, while one inserted higher up can.
    for (const char* sheet : kSheets) {
        cache.addSpriteFramesWithFile(sheet);
    }
    // Set whatever the cache made of each sheet: a failed sheet is not retried.
    gameArtPoolLoaded = true;
}

// Belongs right after emptying the cache; with the frames still there, the next load would only go
// through the whole list again.
void forgetGameArtPool() {
    gameArtPoolLoaded = false;
}
