/*
 * A melee attack that swaps a special fist into a player's hand for the strike and can devour what
 * it kills. Both ways of starting equip the fist and then run the base attack, whose strike comes
 * back through the overrides here. Those overrides keep the critical, damage and accuracy results,
 * which decide whether the defender becomes a meal. The fist comes off once the strike is done,
 * and the meal is settled after the blow is resolved.
 */
#include "svn/actions/Bite.h"

#include "svn/actions/ActionSteps.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/world/Player.h"
#include "svn/world/TileMask.h"

namespace {

constexpr int kCertainHit = 200;
constexpr int kCriticalCheck = 96;
constexpr float kBiteCritMultiplier = 4.0f;
constexpr float kMealBelly = 20.0f;

}  // namespace

Bite::Bite() : dinoFist_(itemWithName("Dino Normal-Fist", false)) {}

Bite* Bite::create(Actor* actor, TurnActionModel* model) {
    Bite* bite = createAction<Bite>(actor, model);
    bite->setPrimaryMask(TileMask::createCrossTileMask());
    return bite;
}

// An empty target takes the quick path at once, so the fist goes on once.
void Bite::beginExecution() {
    if (actorOnCell(getTargetLocation()) == nullptr) {
        beginExecutionNoAnimation();
        return;
    }
    animated_ = true;
    equipFist();
    Attack::beginExecution();
}

void Bite::beginExecutionNoAnimation() {
    animated_ = false;
    equipFist();
    Attack::beginExecutionNoAnimation();
}

void Bite::equipFist() {
    critical_ = false;
    auto* player = dynamic_cast<Player*>(getActor());
    if (player == nullptr || !dinoFist_) {
        return;
    }
    // Must be read before the swap, since afterwards the fist is the equipped weapon.
    previousWeapon_ = player->getWeapon();
    player->changeEquipItem(dinoFist_.get(), ItemSlotAutomatic, true);
}

// Bare hands go back to holding nothing rather than the fist itself.
void Bite::unequipFist() {
    auto* player = dynamic_cast<Player*>(getActor());
    if (player == nullptr || !dinoFist_) {
        return;
    }
    if (previousWeapon_ && previousWeapon_.get() != player->getFist()) {
        player->changeEquipItem(previousWeapon_.get(), ItemSlotAutomatic, true);
    } else {
        player->unequipItem(dinoFist_.get(), -1);
    }
    // Done in both cases, so the fist does not stay behind among the carried items.
    player->getInventory()->removeObject(dinoFist_.get());
    previousWeapon_ = nullptr;
}

void Bite::attackAnimConnected() {
    Actor* defender = actorOnCell(getTargetLocation());
    // Taken before the strike, which may lower it. Damage has to exceed this health: 15 against 12
    // marks a meal, 12 against 12 does not.
    const float healthBefore = defender != nullptr ? defender->getHealth() : 0.0f;
    Attack::attackAnimConnected();
    if (defender != nullptr && damage_ > healthBefore && critical_ && accuracy_ > 0) {
        meal_ = defender;
        // A blow from a timer is resolved by now; a quick one only once the attack ends.
        if (animated_) {
            eatWhenDevoured();
        }
    }
    unequipFist();
}

void Bite::endAttack() {
    // Does nothing after an animated bite, whose strike has already cleared the meal.
    eatWhenDevoured();
    Attack::endAttack();
}

// Only a defender the blow really killed is eaten: a block, a resistance or an extra life spares it.
void Bite::eatWhenDevoured() {
    Actor* meal = meal_.get();
    // Cleared before the checks, so one bite cannot feed the actor twice.
    meal_ = nullptr;
    Actor* actor = getActor();
    if (meal == nullptr || actor == nullptr || meal->getHealth() > 0.0f || meal->getLives() > 1.0f) {
        return;
    }
    actor->setBelly(actor->getBelly() + kMealBelly);
    postLogText(("Dino ate " + meal->getName()).c_str());
    if (engine::Sprite* sprite = meal->getSprite()) {
        sprite->setVisible(false);
    }
}

int Bite::getAccuracy() {
    const int chance = Attack::getAccuracy();
    // The hit is rolled here rather than left to the defender's side, so accuracy becomes 200 or 0
    // and the damage type and the meal can depend on the outcome.
    accuracy_ = d100Check(100 - chance) ? kCertainHit : 0;
    return accuracy_;
}

void Bite::shouldCrit(bool* critical, bool* backstab) {
    const bool roll = d100Check(kCriticalCheck);
    Actor* defender = actorOnCell(getTargetLocation());
    // Bosses and empty cells never take a critical bite, so a boss cannot be eaten either.
    critical_ = roll && defender != nullptr && !defender->getIsBoss();
    *critical = critical_;
    *backstab = false;
}

float Bite::calculateDamageAtLocation(MapPoint cell) {
    damage_ = Attack::calculateDamageAtLocation(cell);
    return damage_;
}

float Bite::getCritMultiplier(bool) {
    return kBiteCritMultiplier;
}

_dmgType Bite::getDamageType() {
    // Reads the stored critical and accuracy results, so both rolls must come before this call for
    // it to reflect the current bite.
    return critical_ && accuracy_ > 0 ? DmgTypeGodly : DmgTypePhysical;
}

bool Bite::isCleavingAttack() {
    return false;
}

MapPoint Bite::getKBLoc(SuperItem*) {
    return MapPoint(-1, -1);
}
