/*
 * Steers monsters towards a tile through their points of interest and turns an acolyte standing on
 * it into protection for the Pope. The tick sets the frame and hands out or withdraws the tile's
 * cell as an aim; arrival and departure change the Pope's values and the acolyte's freedom to
 * move. Arrival and departure must come in pairs, because the agent keeps no record of what it has
 * given and simply takes the same amounts back.
 */
#include "svn/effects/DarkPopeShieldTileAgent.h"

#include "svn/core/Delay.h"
#include "svn/effects/BossStage.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

namespace {

// The distance test in tick treats this as an ordinary point, so a monster without an aim is drawn
// when the free tile lies nearer to it than (-1, -1).
const MapPoint kNoInterest(-1, -1);

bool isAcolyte(const Actor* actor) {
    return actor != nullptr && actor->getName() == "Acolyte";
}

// The animations by the side of the altar the acolyte's cell lies on: the charge, then the hold.
const char* channellingAnimation(MapPoint cell, bool hold) {
    // Column 14 and row 25 belong to the lower side of each split: (15, 26) gives "cast-left",
    // (15, 25) "cast-bottom-left", (14, 26) "cast-right" and (14, 25) "cast-up".
    if (cell.x > 14) {
        if (cell.y > 25) {
            return hold ? "cast-left" : "cast-charge-left";
        }
        return hold ? "cast-bottom-left" : "cast-charge-bottom-left";
    }
    if (cell.y > 25) {
        return hold ? "cast-right" : "cast-charge-right";
    }
    return hold ? "cast-up" : "cast-charge-up";
}

}  // namespace

DarkPopeShieldTileAgent* DarkPopeShieldTileAgent::createDarkPopeShieldTileAgent() {
    auto* agent = new DarkPopeShieldTileAgent();
    agent->initTileAgent("DarkPopeShieldTile", "Dark Pope.png", "tile-popeshield", false, TeamMonsters, -1,
                         0);
    agent->autorelease();
    return agent;
}

Monster* DarkPopeShieldTileAgent::getPope() {
    if (!pope_) {
        // When the search finds nobody the reference stays empty, so the next call searches again.
        pope_ = lastMonsterNamed("Dark Pope");
    }
    return pope_.get();
}

void DarkPopeShieldTileAgent::tick(Actor* actor) {
    engine::Sprite* sprite = getSprite();
    sprite->stopAllActions();
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return;
    }
    const MapPoint cell = getMapPoint();
    // Whoever stands here makes the tile taken, but the frame changes for an acolyte alone;
    // another occupant leaves the frame as it was.
    if (actor != nullptr) {
        if (isAcolyte(actor)) {
            showFrame(sprite, "tile-popeshield_02.png");
        }
        for (engine::Ref* entry : *map->getMonsters()) {
            auto* monster = static_cast<Monster*>(entry);
            // Monsters aiming at another cell keep their aim.
            if (monster->getPointOfInterest() == cell) {
                monster->setPointOfInterest(kNoInterest);
            }
        }
        return;
    }
    showFrame(sprite, "tile-popeshield_01.png");
    for (engine::Ref* entry : *map->getMonsters()) {
        auto* monster = static_cast<Monster*>(entry);
        const MapPoint from = monster->getMapPoint();
        // The comparison is strict, so a tie keeps the present aim: at distances 3 against 5 the
        // monster turns to this tile, at 5 against 5 it does not.
        if (cheapDistanceBetweenPoints(from, cell) <
            cheapDistanceBetweenPoints(from, monster->getPointOfInterest())) {
            monster->setPointOfInterest(cell);
        }
    }
}

void DarkPopeShieldTileAgent::actorEnteredTile(Actor* actor) {
    if (!isAcolyte(actor)) {
        return;
    }
    chargeAnimation(actor);
    offsetArmor(kShieldStrength);
    // Added to the count instead of set, so that another cause of immobility outlasts the
    // acolyte's stay here: 1 becomes 2 on arrival and 1 again on departure.
    actor->setImmobilized(actor->getImmobilized() + 1.0f);
}

void DarkPopeShieldTileAgent::acterExitedTile(Actor* actor) {
    if (!isAcolyte(actor)) {
        return;
    }
    offsetArmor(-kShieldStrength);
    actor->setImmobilized(actor->getImmobilized() - 1.0f);
}

void DarkPopeShieldTileAgent::offsetArmor(int n) {
    Monster* pope = getPope();
    if (pope == nullptr) {
        return;
    }
    // Offsets from several tiles add up: two held tiles give 50, and one acolyte leaving brings
    // that back to 25.
    const auto offset = static_cast<float>(n);
    pope->setArmor(pope->getArmor() + offset);
    pope->setResistance(pope->getResistance() + offset);
    pope->setGodlyResistance(pope->getGodlyResistance() + offset);
    pope->setFireResistance(pope->getFireResistance() + offset);
}

void DarkPopeShieldTileAgent::chargeAnimation(Actor* actor) {
    if (!isAcolyte(actor)) {
        return;
    }
    // Stored because the delayed call passes no actor; an acolyte arriving within the 0.7 s takes
    // the earlier one's place.
    channelingAcolyte_ = actor;
    actor->playAnimation(channellingAnimation(actor->getMapPoint(), false), true);
    delay(0.7f, this, &DarkPopeShieldTileAgent::castHold);
}

void DarkPopeShieldTileAgent::castHold() {
    Actor* acolyte = channelingAcolyte_.get();
    // The reference covers an acolyte already destroyed, the health test one that is dead but
    // still exists.
    if (acolyte != nullptr && acolyte->getHealth() > 0.0f) {
        acolyte->playAnimation(channellingAnimation(acolyte->getMapPoint(), true), true);
    }
}
