/*
 * Rolls for a theft from the monster on the target cell and puts one item into the thief's
 * inventory. isVictim is the rule behind both the offered cells and the theft itself:
 * getTargetingOffsets applies it while a cell is being chosen, and pick applies it again at the
 * moment of the grab. Both execution paths turn the thief first and lead to pick, which announces
 * the end of the turn whatever the outcome.
 */
#include "svn/actions/PickPocket.h"

#include "engine/actions/EaseSineOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/RefPtr.h"
#include "svn/actions/SpellSteps.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/VTLDirection.h"
#include "svn/items/LootTables.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kBaseThreshold = 70;
constexpr int kThresholdPerLevel = 4;
constexpr const char* kFallbackTable = "Quabbus";
constexpr int kLootZ = 1;
constexpr float kRiseSeconds = 0.6f;
const engine::Vec2 kRise(0.0f, 30.0f);

// Accepts null, as for an empty cell: the cast then yields null and the answer is false. A monster
// that the map counts as a player is refused as well.
bool isVictim(Actor* actor) {
    auto* monster = dynamic_cast<Monster*>(actor);
    VTLMap* map = VTLMap::getSharedMap();
    return monster != nullptr && map != nullptr && !map->isPlayer(monster) &&
           monster->getIntLevel() == IntLevelSmart && !monster->getHasBeenPickpocketed();
}

}  // namespace

PickPocket* PickPocket::create(Actor* actor, TurnActionModel* model) {
    PickPocket* pickPocket = createAction<PickPocket>(actor, model);
    pickPocket->setPrimaryMask(TileMask::createCrossTileMask());
    return pickPocket;
}

std::vector<MapPoint> PickPocket::getTargetingOffsets(int which) {
    std::vector<MapPoint> offsets;
    VTLMap* map = VTLMap::getSharedMap();
    for (const MapPoint& offset : TurnAction::getTargetingOffsets(which)) {
        if (isVictim(map->actorAtPoint(getActor()->getMapPoint() + offset))) {
            offsets.push_back(offset);
        }
    }
    return offsets;
}

// Only room in the inventory counts here; energy is neither checked in this bid nor paid in
// commonSetup.
float PickPocket::utilityOfExecution() {
    Actor* actor = getActor();
    return actor != nullptr && static_cast<int>(actor->getInventory()->count()) < actor->getMaxInvSize()
               ? 1.0f
               : 0.0f;
}

void PickPocket::commonSetup() {
    Actor* actor = getActor();
    actor->setDirection(directionToPoint(actor->getMapPoint(), getTargetLocation()));
}

void PickPocket::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    const float reach =
        actor->playAnimation(appendDirectionToString("pickpocket-", actor->getDirection()), false);
    // The grab comes halfway through the animation: a length of 0.8 s puts it at 0.4 s.
    afterOnActor(actor, reach * 0.5f, this, &PickPocket::pick);
}

void PickPocket::beginExecutionNoAnimation() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    pick();
}

void PickPocket::pick() {
    Actor* victim = VTLMap::getSharedMap()->actorAtPoint(getTargetLocation());
    // The victim may have died or stepped away, and someone else may stand there now.
    if (isVictim(victim)) {
        // The threshold is 70 - 4 = 66 at level 1 and 70 - 20 = 50 at level 5, and a lower one
        // passes more often. The mark is set only on success, so after a failed try the same
        // monster can be tried again.
        if (d100Check(kBaseThreshold - kThresholdPerLevel * getModel()->level)) {
            victim->setHasBeenPickpocketed(true);
            takeLootFrom(victim);
        } else {
            postLogText("Failed to pickpocket. Try again!");
        }
    }
    announceActorTurnEnded();
}

void PickPocket::takeLootFrom(Actor* victim) {
    Actor* scoundrel = getActor();
    engine::RefPtr<SuperItem> loot = victim->dropItem();
    // A victim that drops nothing is made up for from the fallback table. If that gives nothing
    // either, the theft ends without an item or a log line, and the monster still counts as
    // robbed.
    if (!loot) {
        loot = createItemFromTable(kFallbackTable);
    }
    if (!loot) {
        return;
    }
    scoundrel->addItemToInventory(loot.get());
    postLogText(("Scoundrel Pickpocketed " + loot->getDisplayName()).c_str());
    if (engine::Sprite* sprite = loot->getInvSprite(true)) {
        // As a child of the thief the sprite moves with him while it rises 30 points in 0.6 s.
        scoundrel->addChild(sprite, kLootZ);
        sprite->runAction(engine::Sequence::create(
            engine::Show::create(), engine::EaseSineOut::create(engine::MoveBy::create(kRiseSeconds, kRise)),
            engine::Hide::create()));
    }
}
