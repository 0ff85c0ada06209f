/*
 * Burns whoever stands on the cell at each tick; entering or leaving does nothing by itself.
 */
#include "svn/world/FireTile.h"

#include "svn/core/Random.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kFireTurns = 6;
constexpr float kFireDamage = 3.0f;

}  // namespace

FireTile* FireTile::create() {
    auto* agent = new FireTile();
    agent->initTileAgent("Tile Fire", "tile-fire.png", "tile-fire", true, TeamUntargetable, kFireTurns, 0);
    agent->autorelease();
    return agent;
}

// The anchor is set before the null check, so an empty cell's flame is placed too.
void FireTile::tick(Actor* actor) {
    getSprite()->setAnchorPoint(engine::Vec2(0.5f, 0.3f));
    if (actor == nullptr) {
        return;
    }
    // Resistance works as a percentage: 25 leaves 2.25 damage. At 100 or more the result is zero
    // or negative, and the check below stops it from healing.
    const float damage = kFireDamage * (100.0f - actor->getFireResistance()) / 100.0f;
    const int shown = roundFloat(damage);
    if (shown < 1) {
        return;
    }
    // Straight off the health: burns leave fractions, which the health setter would round away.
    actor->setHealthWithOverheal(actor->getHealth() - damage);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->displayDamageOverActor(actor, shown, false);
    }
    postIndirectDamage(actor);
}

void FireTile::actorEnteredTile(Actor*) {}

void FireTile::acterExitedTile(Actor*) {}
