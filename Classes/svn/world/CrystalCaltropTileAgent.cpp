/*
 * Builds a ten-turn floor trap that acts only at the moment an actor steps onto its cell. The
 * factory sets the agent up for a team and level; the entry handler then filters out friends and
 * flyers, and the tick and exit handlers do nothing, so standing still costs no further health.
 */
#include "svn/world/CrystalCaltropTileAgent.h"

#include <string>

#include "svn/core/MessagePosting.h"
#include "svn/core/VTLRange.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/Actor.h"

namespace {

constexpr int kCaltropTurns = 10;
constexpr int kImmobilizedTurns = 2;

}  // namespace

CrystalCaltropTileAgent* CrystalCaltropTileAgent::createCrystalCaltropTileAgent(_team team, int level) {
    auto* agent = new CrystalCaltropTileAgent();
    std::string animationFile = "crystal-caltrops";
    if (team != TeamPlayers) {
        animationFile += "-unaligned";
    }
    agent->initTileAgent("Crystal Caltrop", "effects-fairy.png", animationFile, false, team, kCaltropTurns,
                         level);
    agent->autorelease();
    return agent;
}

void CrystalCaltropTileAgent::tick(Actor*) {}

void CrystalCaltropTileAgent::actorEnteredTile(Actor* actor) {
    if (actor == nullptr || !isEnemy(actor) || actor->isFlying()) {
        return;
    }
    const int damage = dRange(VTLRange(2 * getLevel(), 2 * getLevel()));
    actor->setHealth(actor->getHealth() - static_cast<float>(damage));
    // Posted after the health is lowered, so receivers see the reduced value; the immobilizing
    // buff follows even when the damage was fatal.
    postIndirectDamage(actor);
    postBuffApplied(actor, StatBuffController::createNewStatBuffController(
                               "immobilized", 1.0f, kImmobilizedTurns, StackTypeStack, true));
}

void CrystalCaltropTileAgent::acterExitedTile(Actor*) {}
