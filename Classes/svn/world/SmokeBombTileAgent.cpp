/*
 * Runs a cloud that lies on a cell for ten turn ends: entering and ticking both lead to one
 * routine, which posts buffs for the actor there rather than changing the actor itself, while
 * leaving does nothing.
 */
#include "svn/world/SmokeBombTileAgent.h"

#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/effects/PeriodicHealthChangeController.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/Actor.h"

namespace {

constexpr int kSmokeTurns = 10;
constexpr int kPoisonLevel = 2;
constexpr float kBlindness = -80.0f;
// d100Check(75) holds one time in four.
constexpr int kTurncoatCheck = 75;
constexpr int kTurncoatTurns = 2;
constexpr int kPoisonTurns = 2;

}  // namespace

SmokeBombTileAgent* SmokeBombTileAgent::create(_team team, int level) {
    auto* agent = new SmokeBombTileAgent();
    agent->initTileAgent("Smoke Bomb", "tile-smokebomb.png", "tile-smokebomb", true, team, kSmokeTurns,
                         level);
    agent->autorelease();
    return agent;
}

void SmokeBombTileAgent::initSprite() {
    // The base call has to come first: it fills the sprite, and getSprite() below would otherwise
    // call this method again without end.
    TileAgent::initSprite();
    if (getLevel() == kPoisonLevel) {
        getSprite()->setColor(engine::Color3B{238, 238, 0});
    }
}

void SmokeBombTileAgent::tick(Actor* actor) {
    smother(actor);
}

void SmokeBombTileAgent::actorEnteredTile(Actor* actor) {
    smother(actor);
}

void SmokeBombTileAgent::acterExitedTile(Actor*) {}

void SmokeBombTileAgent::smother(Actor* actor) {
    // An empty cell ticks with no actor.
    if (actor == nullptr) {
        return;
    }
    postBuffApplied(actor, StatBuffController::createNewStatBuffController("accuracy", kBlindness, 1,
                                                                           StackTypeReplace, true));
    // The roll is made before the side is looked at, so a random number is used up for teammates
    // too.
    if (d100Check(kTurncoatCheck) && isEnemy(actor)) {
        // A TeamPlayers cloud posts -1 on "team", any other cloud posts +1.
        const float shift = getTeam() == TeamPlayers ? -1.0f : 1.0f;
        postBuffApplied(actor, StatBuffController::createNewStatBuffController("team", shift, kTurncoatTurns,
                                                                               StackTypeReplace, true));
    }
    if (getLevel() == kPoisonLevel) {
        postBuffApplied(actor, PeriodicHealthChangeController::createPeriodicHealthChangeController(
                                   HealthChangePoison, 1, 1, kPoisonTurns, StackTypeStack));
    }
}
