/*
 * Runs an actor along a straight line, handling one cell per tick and striking whoever stands
 * there, then puts it back on the level. Both entry points go through commonSetup, which fixes the
 * end cell and takes the actor off the map; the ticks then come from timed sequences or from a
 * plain loop. The tick that reaches the end cell calls finish, which fills up the reports and
 * leads to land. The victims gathered on the way must be settled before landingCell is asked,
 * since it judges cells by what their blows did.
 */
#include "svn/actions/Charge.h"

#include <algorithm>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLDirection.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

// One report for the cell run onto and one for each of the three cells a cleave strikes around it.
constexpr int kCleavingReports = 4;
constexpr int kChargeAccuracy = 100;
constexpr float kCleaveFactor = 2.0f;
const char* const kRemains = "reanimate-jib";

engine::Vec2 pointsAlong(_VTLDirection facing, int cells) {
    const MapPoint step = mapPointInDirection(MapPoint(0, 0), facing);
    const float points = static_cast<float>(cells * tileSize());
    return engine::Vec2(points * static_cast<float>(step.x), points * static_cast<float>(step.y));
}

}  // namespace

Charge::Charge()
    : remainsAnimations_(VTLAnimationLoader::animationSetWithName("reanimate-jib", "reanimate-jib")) {}

Charge* Charge::create(Actor* actor, TurnActionModel* model) {
    Charge* charge = createAction<Charge>(actor, model);
    charge->setPrimaryMask(TileMask::createCrossTileMask());
    return charge;
}

std::vector<MapPoint> Charge::getTargetingOffsets(int which) {
    std::vector<MapPoint> offsets = TurnAction::getTargetingOffsets(which);
    Actor* actor = getActor();
    if (actor == nullptr) {
        return offsets;
    }
    const MapPoint here = actor->getMapPoint();
    // Only the actor on the offset's own cell is judged here. A boss met farther along the line
    // ends the run early in commonSetup instead.
    offsets.erase(std::remove_if(offsets.begin(), offsets.end(),
                                 [here](MapPoint offset) {
                                     Actor* standing = actorOnCell(here + offset);
                                     return standing != nullptr &&
                                            (standing->getIsBoss() || standing->getGodlyResistance() > 0.0f);
                                 }),
                  offsets.end());
    return offsets;
}

float Charge::utilityOfExecution() {
    Actor* actor = getActor();
    // All or nothing: the charge is worth 1 when the energy covers its cost, and 0 otherwise.
    return actor != nullptr && actor->getEnergy() >= static_cast<float>(getEnergyCost()) ? 1.0f : 0.0f;
}

int Charge::reportsPerCell() {
    return isCleavingAttack() ? kCleavingReports : 1;
}

int Charge::cellsToRun() const {
    return cheapDistanceBetweenPoints(startCell_, getTargetLocation());
}

// The run ends before the first cell that cannot be walked or that a boss holds; it starts from the
// charger's own cell, so a blocked first cell makes a run of none.
void Charge::commonSetup() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    actor->setEnergy(actor->getEnergy() - static_cast<float>(getEnergyCost()));
    // The facing must be read from the chosen target now, because the target location is
    // overwritten with the end of the run below.
    const _VTLDirection facing = directionToPoint(actor->getMapPoint(), getTargetLocation());
    actor->setDirection(facing);
    // The count is for a full run of six cells, whatever length the run turns out to have: 6, or
    // 24 with a cleave. finish posts the reports of the cells that were not reached, so both
    // numbers have to change together.
    getModel()->numResponses = kMaxCells * reportsPerCell();
    startCell_ = actor->getMapPoint();
    MapPoint end = startCell_;
    for (int cell = 0; cell < kMaxCells; ++cell) {
        const MapPoint next = mapPointInDirection(end, facing);
        Actor* standing = map->actorAtPoint(next);
        if (!map->getTileAtPoint(next)->getTraversable() || (standing != nullptr && standing->getIsBoss())) {
            break;
        }
        end = next;
    }
    // From here on the target location means the end cell. cellsToRun, tickCharge and landingCell
    // all measure against it, so it must not change during the run.
    setTargetLocation(end);
    currentCell_ = startCell_;
    victims_.clear();
    // Until land calls moveActorToPoint the charger holds no cell, so each path out of the setup
    // has to lead to finish.
    map->removeActorFromMap(actor);
}

void Charge::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    animated_ = true;
    commonSetup();
    const int cells = cellsToRun();
    // With the first cell blocked no tick would ever call finish, so it is called here; it posts
    // the whole count and lands the charger on its start cell.
    if (cells == 0) {
        finish();
        return;
    }
    const _VTLDirection facing = actor->getDirection();
    actor->playAnimation(appendDirectionToString("move-", facing), true);
    rush_ = actor->runAction(engine::EaseSineIn::create(
        engine::MoveBy::create(static_cast<float>(cells) * kSecondsPerCell, pointsAlong(facing, cells))));
    // The ticks are evenly spaced, the third one at 0.6 s, while the easing only shapes how the
    // movement looks. Blows therefore follow the clock and not the drawn position.
    for (int cell = 1; cell <= cells; ++cell) {
        actor->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(static_cast<float>(cell) * kSecondsPerCell),
            engine::CallFunc::create(this, &Charge::tickCharge)));
    }
}

void Charge::beginExecutionNoAnimation() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    animated_ = false;
    commonSetup();
    const int cells = cellsToRun();
    if (cells == 0) {
        finish();
        return;
    }
    // The last tick calls finish, which only schedules the landing; the position set after the
    // loop is then replaced by the centre of the landing cell.
    for (int cell = 0; cell < cells; ++cell) {
        tickCharge();
    }
    actor->setPosition(actor->getPosition() + pointsAlong(actor->getDirection(), cells));
}

void Charge::tickCharge() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    // The step comes first, so the first tick handles the cell next to the start and the start
    // cell itself is never struck.
    currentCell_ = mapPointInDirection(currentCell_, actor->getDirection());
    Actor* victim = actorOnCell(currentCell_);
    if (victim != nullptr && victim != actor) {
        chargeInto(victim);
    } else {
        // An empty cell has no blow to report for it, so its full share is posted here, including
        // the reports of a cleave that does not happen.
        for (int report = reportsPerCell(); report > 0; --report) {
            postActionStepFinished();
        }
    }
    if (currentCell_ == getTargetLocation()) {
        finish();
    }
}

// Thrown to the last free side tested, in an order drawn after the damage; with no side free, crushed.
void Charge::chargeInto(Actor* victim) {
    Actor* actor = getActor();
    const _VTLDirection facing = actor->getDirection();
    // The roll loses its fraction before it is multiplied: a roll of 7.8 on the third cell gives 7
    // x 3 = 21.
    const float damage = static_cast<float>(static_cast<int>(calculateDamageAtLocation(currentCell_)) *
                                            cheapDistanceBetweenPoints(startCell_, currentCell_));
    AttackInfo* record = recordFor(damage);
    const bool acrossIsVertical = facing == DirectionLeft || facing == DirectionRight;
    const _VTLDirection firstNamed = acrossIsVertical ? DirectionUp : DirectionRight;
    const _VTLDirection secondNamed = acrossIsVertical ? DirectionDown : DirectionLeft;
    const bool firstNamedFirst = randomInt(0, 1) == 0;
    MapPoint side(-1, -1);
    // The loop does not stop at a free side, so the later one wins. Charging right with a draw of
    // 0 tests up and then down: with both free the victim goes down, with only up free it goes up.
    for (_VTLDirection tested :
         {firstNamedFirst ? firstNamed : secondNamed, firstNamedFirst ? secondNamed : firstNamed}) {
        const MapPoint cell = mapPointInDirection(currentCell_, tested);
        if (VTLMap::getSharedMap()->getTileAtPoint(cell)->canActorEnterTile()) {
            side = cell;
        }
    }
    Victim struck;
    // The health must be noted before the blow is sent, or settle would have nothing to compare
    // with and could not see a push.
    struck.blow.aim(victim);
    struck.crushed = side == MapPoint(-1, -1);
    if (struck.crushed) {
        // A blow of 21 against a max health of 40 becomes 840.
        record->damage *= static_cast<float>(static_cast<int>(victim->getMaxHealth()));
        record->damageType = DmgTypeGodly;
    } else {
        record->knockbackLanding = side;
    }
    // A crushed victim keeps the (-1, -1) its record was created with, which stands for no landing
    // cell.
    struck.landing = record->knockbackLanding;
    postAttackConnected(victim, record, this);
    if (isCleavingAttack()) {
        // The plain damage is handed over because the record's own may have been multiplied by the
        // crushing. The damage type is copied from the record, so the cleave around a crushed
        // victim is godly too.
        cleaveAround(record, damage);
    }
    victims_.push_back(struck);
    if (animated_) {
        // The stored copy is settled, not the local one, because landingCell reads the list. In a
        // quick run the blow stays unsettled until land.
        settle(victims_.back());
    }
}

AttackInfo* Charge::recordFor(float damage) {
    Actor* actor = getActor();
    AttackInfo* record =
        AttackInfo::create(startCell_, AttackRangeMelee, damage, kChargeAccuracy, false, false,
                           DmgTypePhysical, oppositeDirection(actor->getDirection()), "monster-punch.wav",
                           MapPoint(-1, -1), "Actor charged ", actor->getFist());
    record->attacker = actor;
    return record;
}

// Ahead and both sides of the victim's cell, twice the victim's blow before any crushing.
void Charge::cleaveAround(const AttackInfo* blow, float damage) {
    Actor* actor = getActor();
    const std::string description = actor->getName() + " cleaved";
    for (_VTLDirection around : {DirectionUp, DirectionRight, DirectionDown, DirectionLeft}) {
        // The cell behind the victim is the one the charger has just come from. Leaving it out
        // makes three strikes, which together with the victim's blow match kCleavingReports.
        if (around == oppositeDirection(actor->getDirection())) {
            continue;
        }
        strikeCellOrReport(mapPointInDirection(currentCell_, around), this, [&](Actor*) {
            // A charge blow of 21 gives each of these cells 42.
            AttackInfo* record =
                AttackInfo::create(blow->source, blow->range, kCleaveFactor * damage, blow->accuracy, false,
                                   blow->backstab, blow->damageType, blow->direction, blow->hitSound,
                                   MapPoint(-1, -1), description, actor->getFist());
            record->attacker = actor;
            return record;
        });
    }
}

// A crushed victim that the blow killed becomes remains; one that lived through it keeps its look.
void Charge::settle(Victim& victim) {
    victim.blow.settle(VTLMap::getSharedMap(), victim.landing);
    Actor* defender = victim.blow.getDefender();
    if (!victim.crushed || !victim.blow.killed() || defender == nullptr) {
        return;
    }
    defender->setSprite(kRemains, kRemains, kRemains);
    engine::Animation* jib = remainsAnimations_ ? remainsAnimations_->getAnimation("jib") : nullptr;
    // The sprite is asked for after setSprite, so the animation plays on the remains and not on
    // the former look.
    if (jib != nullptr && defender->getSprite() != nullptr) {
        defender->getSprite()->runAction(engine::Animate::create(jib));
    }
}

void Charge::settleBlows() {
    for (Victim& victim : victims_) {
        // Victims of an animated run were settled as they were struck; settling one again would
        // start its remains animation a second time.
        if (!victim.blow.isSettled()) {
            settle(victim);
        }
    }
}

// The cells not run report as if run; the landing waits for the blows of a quick run to be resolved.
void Charge::finish() {
    // A cleaving run of 2 cells has reported 2 x 4 = 8 times, so (6 - 2) x 4 = 16 more make up the
    // announced 24.
    for (int report = (kMaxCells - cellsToRun()) * reportsPerCell(); report > 0; --report) {
        postActionStepFinished();
    }
    if (animated_) {
        land();
    } else {
        delay(0.0f, this, &Charge::land);
    }
}

void Charge::land() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr) {
        // The turn is ended even when there is nobody left to land, so the turn loop still gets
        // its signal.
        announceActorTurnEnded();
        return;
    }
    // This has to precede landingCell: a blow not yet settled frees no cell and reserves none.
    settleBlows();
    const MapPoint landing = landingCell();
    if (rush_) {
        // The movement is stopped before the position is set, because a last step of it could push
        // the charger off the centre of its cell.
        actor->stopAction(rush_.get());
        rush_ = nullptr;
    }
    actor->setPosition(VTLMap::centerOfPoint(landing));
    map->moveActorToPoint(actor, landing);
    actor->idle();
    announceActorTurnEnded();
}

MapPoint Charge::landingCell() const {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    std::vector<BlowOutcome> blows;
    for (const Victim& victim : victims_) {
        blows.push_back(victim.blow);
    }
    const _VTLDirection back = oppositeDirection(actor->getDirection());
    // Walks back from the end cell: if a surviving victim still holds the fourth cell, the third
    // is tried, then the second and the first. The walk meets the start cell only while the
    // charger keeps the facing of the run. The start cell is returned untested.
    for (MapPoint cell = getTargetLocation(); cell != startCell_; cell = mapPointInDirection(cell, back)) {
        if (canStandOnceBlowsSettle(map, actor, cell, blows)) {
            return cell;
        }
    }
    return startCell_;
}
