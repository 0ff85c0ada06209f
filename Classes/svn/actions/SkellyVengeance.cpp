/*
 * Turns the general Attack into a blow paid for with the actor's backstab counter. Attack runs the
 * blow, while the overrides supply its damage, damage type, timing and animation name, and hide
 * the held weapon from the start until the blow connects. The counter is the shared state:
 * utilityOfExecution requires it, and calculateDamageAtLocation reads and empties it.
 */
#include "svn/actions/SkellyVengeance.h"

#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/items/SuperItem.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kVengeanceSeconds = 2.6f;
// The three add up to 3.0 s of dimming, against 2.6 s for the blow.
constexpr float kDimSeconds = 0.4f;
constexpr float kDimHoldSeconds = 1.6f;
constexpr float kDimClearSeconds = 1.0f;
constexpr int kBaseDamage = 10;
constexpr int kDamagePerLevelAndKill = 6;

}  // namespace

SkellyVengeance* SkellyVengeance::create(Actor* actor, TurnActionModel* model) {
    SkellyVengeance* vengeance = createAction<SkellyVengeance>(actor, model);
    vengeance->setShowsWeaponSwing(false);
    vengeance->setPrimaryMask(TileMask::createCrossTileMask());
    return vengeance;
}

float SkellyVengeance::utilityOfExecution() {
    Actor* actor = getActor();
    if (actor != nullptr && actor->getBackstabCounter() != 0) {
        return 1.0f;
    }
    postLogText("Get kills with backstabs first!");
    return 0.0f;
}

void SkellyVengeance::beginExecution() {
    playSoundEffect("SkellyAttack.wav");
    setWeaponOpacity(0);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->dramaticMoment(kDimSeconds, kDimHoldSeconds, kDimClearSeconds);
    }
    Attack::beginExecution();
}

void SkellyVengeance::attackAnimConnected() {
    playSoundEffect("SkellyHit.wav");
    // The base call comes before the reset, since any damage worked out inside it needs the
    // counter intact.
    Attack::attackAnimConnected();
    setWeaponOpacity(255);
    if (Actor* actor = getActor()) {
        actor->setBackstabCounter(0);
    }
}

void SkellyVengeance::setWeaponOpacity(std::uint8_t opacity) {
    Actor* actor = getActor();
    SuperItem* weapon = actor != nullptr ? actor->getWeapon() : nullptr;
    if (engine::Sprite* held = weapon != nullptr ? weapon->getEquipSprite(false) : nullptr) {
        held->setOpacity(opacity);
    }
}

// The answer can't be asked for twice: at level 2 with 3 kills the first call gives 10 + 6 x 2 x 3
// = 46, the next one only 10.
float SkellyVengeance::calculateDamageAtLocation(MapPoint) {
    Actor* actor = getActor();
    const int kills = actor->getBackstabCounter();
    actor->setBackstabCounter(0);
    return static_cast<float>(kBaseDamage + kDamagePerLevelAndKill * actor->getLevel() * kills);
}

// Attack fills both flags first; its critical result is then replaced by the backstab flag.
void SkellyVengeance::shouldCrit(bool* critical, bool* backstab) {
    Attack::shouldCrit(critical, backstab);
    *critical = *backstab;
}

_dmgType SkellyVengeance::getDamageType() {
    return DmgTypeMagic;
}

float SkellyVengeance::getTimeUntilAttackConnects() {
    return kVengeanceSeconds;
}

std::string SkellyVengeance::getAttackAnimName() {
    return "vengeance";
}
