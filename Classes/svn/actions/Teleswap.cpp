/*
 * Lets a monster with a scroll change cells with its current target. commonSetup pays, chooses the
 * partner and swaps the map records at once, while the nodes stay behind until materialize shifts
 * them by swap_. An empty partner_ after setup means that no swap takes place, and the cast then
 * goes straight to materialize, which only ends the turn. The two explosion sprites are made once
 * and used again by later casts.
 */
#include "svn/actions/Teleswap.h"

#include "svn/actions/SpellSteps.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/items/SuperItem.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr const char* kScroll = "Scroll of Teleswap";
constexpr float kSwapUtility = 2.0f;
constexpr float kExplosionsAfter = 0.25f;
constexpr int kExplosionZAbove = 50;
constexpr float kCellPoints = 40.0f;

SuperItem* firstScroll(Actor* actor) {
    for (engine::Ref* entry : *actor->getInventory()) {
        auto* item = static_cast<SuperItem*>(entry);
        if (item->getName() == kScroll) {
            return item;
        }
    }
    return nullptr;
}

// A swap needs an actor that is alive and that the map also finds on the cell the actor itself
// records. Either one alone could be out of date.
bool standsOnItsCell(Actor* actor) {
    VTLMap* map = VTLMap::getSharedMap();
    return actor != nullptr && actor->getHealth() > 0.0f && map != nullptr &&
           map->actorAtPoint(actor->getMapPoint()) == actor;
}

}  // namespace

Teleswap::Teleswap()
    : animations_(VTLAnimationLoader::animationSetWithName("explosions", "explosions")),
      ownExplosion_(createHiddenSpellSprite("explosions.png")),
      partnerExplosion_(createHiddenSpellSprite("explosions.png")) {}

Teleswap* Teleswap::create(Actor* actor, TurnActionModel* model) {
    Teleswap* teleswap = createAction<Teleswap>(actor, model);
    teleswap->setPrimaryMask(TileMask::createRangedTileMask());
    return teleswap;
}

float Teleswap::utilityOfExecution() {
    Actor* actor = getActor();
    // The health tests are written as not greater than zero, so a value that is not a number also
    // counts as dead.
    if (energyUtility(this) == 0.0f || firstScroll(actor) == nullptr || !(actor->getHealth() > 0.0f)) {
        return 0.0f;
    }
    // Aggro keeps a target while no player is near, so it may be a corpse by now.
    Actor* target = actor->getTarget();
    if (target == nullptr || !(target->getHealth() > 0.0f)) {
        return 0.0f;
    }
    // The mask works with offsets from the monster: a target on (7, 4) seen from (5, 4) is looked
    // up as (2, 0).
    return getPrimaryMask()->doesTileMaskContainOffset(target->getMapPoint() - actor->getMapPoint())
               ? kSwapUtility
               : 0.0f;
}

void Teleswap::spendScroll() {
    Actor* actor = getActor();
    SuperItem* scroll = firstScroll(actor);
    if (scroll == nullptr) {
        return;
    }
    // A stack of three becomes two; the last scroll leaves the inventory instead of staying there
    // with a count of zero, where firstScroll would still find it.
    if (scroll->getCount() <= 1) {
        actor->getInventory()->removeObject(scroll);
    } else {
        scroll->setCount(scroll->getCount() - 1);
    }
}

void Teleswap::commonSetup() {
    Actor* actor = getActor();
    payEnergyCost(this);
    // Spent before the partner is checked, so the energy and the scroll are gone even when no swap
    // follows.
    spendScroll();
    playSoundEffect("explode-large.wav");
    Actor* target = actor->getTarget();
    partner_ = standsOnItsCell(target) && target != actor ? target : nullptr;
    if (Actor* partner = partner_.get()) {
        // Both cells are read before swapActors, which exchanges them. Going from (2, 3) to (5, 3)
        // gives a step of (3, 0) and a swap_ of (120, 0).
        const MapPoint before = actor->getMapPoint();
        setTargetLocation(partner->getMapPoint());
        VTLMap::getSharedMap()->swapActors(actor, partner);
        const MapPoint step = getTargetLocation() - before;
        swap_ =
            engine::Vec2(kCellPoints * static_cast<float>(step.x), kCellPoints * static_cast<float>(step.y));
    }
}

void Teleswap::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    if (!partner_) {
        materialize();
        return;
    }
    cast(actor, this, &Teleswap::materialize, 0.5f);
    afterOnActor(actor, kExplosionsAfter, this, &Teleswap::runExplosions);
}

void Teleswap::beginExecutionNoAnimation() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    if (partner_) {
        runExplosions();
    }
    materialize();
}

void Teleswap::explodeAt(engine::Sprite* explosion, Actor* actor) {
    Actor* monster = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || monster == nullptr || map == nullptr) {
        return;
    }
    // Both bursts take their height from the casting monster; the actor passed in only gives the
    // position. The height is set again on each use because the monster's own may have changed
    // since the last one.
    const int zOrder = monster->getZOrder() + kExplosionZAbove;
    if (explosion->getParent() == nullptr) {
        map->addChild(explosion, zOrder);
    } else {
        explosion->getParent()->reorderChild(explosion, zOrder);
    }
    explosion->setPosition(actor->getPosition());
    flashSpellEffect(explosion, animations_.get(), "fireball_purple");
}

void Teleswap::runExplosions() {
    explodeAt(ownExplosion_.get(), getActor());
    explodeAt(partnerExplosion_.get(), partner_.get());
}

void Teleswap::materialize() {
    Actor* actor = getActor();
    if (Actor* partner = partner_.get()) {
        // One offset serves both nodes with opposite signs: with a swap_ of (120, 0) the monster
        // goes 120 points right and the partner 120 points left.
        actor->setPosition(actor->getPosition() + swap_);
        partner->setPosition(partner->getPosition() - swap_);
    }
    announceActorTurnEnded();
}
