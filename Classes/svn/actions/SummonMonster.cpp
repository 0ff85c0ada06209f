/*
 * Brings a random monster of the model's list onto a chosen cell and ends the summoner's turn. The
 * placement style decides which offsets are offered, and commonSetup then settles the target and
 * pays. castFinished or noAnimExecute spawns the monster, passes it to the monsterSpawned hook and
 * reports the step; summoningFinished closes the turn, directly or after a walk. The model's
 * spawnedAgents list is shared state that caps the living summons at the skill's level.
 */
#include "svn/actions/SummonMonster.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "engine/actions/EaseSineOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Log.h"
#include "svn/actions/SpellSteps.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLDirection.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kWalkSeconds = 0.4f;
constexpr float kQuickWait = 0.1f;
constexpr int kFlourZAbove = 50;
constexpr const char* kCandyClown = "Candy Clown";
constexpr const char* kBodyguard = "Satan's Bodyguard";
// Far beyond any level, yet small enough that adding a cell to it never overflows.
constexpr long kFarthestOffset = 100000;

// One whole number of an offset text, clamped to +-kFarthestOffset; garbage reads as 0.
int readCoordinate(const std::string& text) {
    // strtol skips leading blanks, so "1, -2" reads as well as "1,-2". A number too large for a
    // long comes back as the type's limit, which the clamp then cuts down.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(value, -kFarthestOffset, kFarthestOffset));
}

bool animationsOff() {
    return getGameSettings()->noAnimationToggled;
}

}  // namespace

SummonMonster* SummonMonster::createSummonMonster(Actor* actor, TurnActionModel* model) {
    SummonMonster* summon = createAction<SummonMonster>(actor, model);
    summon->readCustomOffsets();
    return summon;
}

// Null when the action has no model or one of another kind. dropDeadSummons doesn't test for that,
// so its caller has to.
SummonTurnActionModel* SummonMonster::summonModel() const {
    return dynamic_cast<SummonTurnActionModel*>(getModel());
}

void SummonMonster::readCustomOffsets() {
    SummonTurnActionModel* model = summonModel();
    if (model == nullptr || model->spawnTargetStyle != SpawnerPlacementTypeCustom) {
        return;
    }
    // Each text is split at its first comma: "2,-1" becomes the offset (2, -1), while "2" is
    // logged and skipped.
    for (const std::string& param : model->params) {
        const std::size_t comma = param.find(',');
        if (comma == std::string::npos) {
            engine::log("Summon offset \"%s\" of %s has no comma; skipped", param.c_str(),
                        model->getName().c_str());
            continue;
        }
        customOffsets_.emplace_back(readCoordinate(param.substr(0, comma)),
                                    readCoordinate(param.substr(comma + 1)));
    }
}

// One pass over both lists, so that summons that died in the same turn all free their places.
void SummonMonster::dropDeadSummons() {
    SummonTurnActionModel* model = summonModel();
    Actor* summoner = getActor();
    std::vector<engine::WeakRef<Actor>> living;
    std::unordered_set<Actor*> dead;
    // A weak reference whose actor is gone yields null and simply falls out. Actors that still
    // exist but have no health left are remembered, so they can be taken off the summoner's own
    // list too.
    for (const engine::WeakRef<Actor>& summon : model->spawnedAgents) {
        Actor* actor = summon.get();
        if (actor != nullptr && actor->getHealth() > 0.0f) {
            living.push_back(summon);
        } else if (actor != nullptr) {
            dead.insert(actor);
        }
    }
    model->spawnedAgents = std::move(living);
    engine::Array* summons = summoner->getSummons();
    if (dead.empty() || summons == nullptr) {
        return;
    }
    // Strong references keep the surviving entries alive while the array is emptied and refilled.
    std::vector<engine::RefPtr<engine::Ref>> kept;
    kept.reserve(summons->count());
    for (engine::Ref* entry : *summons) {
        auto* actor = static_cast<Actor*>(entry);
        // An entry goes only if it is without health and was spawned from this model; dead summons
        // of the summoner's other skills stay on the list.
        if (actor->getHealth() > 0.0f || dead.count(actor) == 0) {
            kept.emplace_back(entry);
        }
    }
    summons->removeAllObjects();
    for (const engine::RefPtr<engine::Ref>& entry : kept) {
        summons->addObject(entry.get());
    }
}

// Answers 1 when the cost can be paid and there is room for another summon. The dead are dropped
// before the count: at level 2, with two summons of which one has died, one remains and the skill
// can be used again.
float SummonMonster::utilityOfExecution() {
    Actor* summoner = getActor();
    SummonTurnActionModel* model = summonModel();
    if (summoner == nullptr || model == nullptr) {
        return 0.0f;
    }
    if (model->summonTypes.empty()) {
        engine::logOnce("summon-kinds:" + model->getName(), "%s lists no monsters to summon",
                        model->getName().c_str());
        return 0.0f;
    }
    dropDeadSummons();
    const bool paid = canExecuteTurnAction();
    if (paid && static_cast<int>(model->spawnedAgents.size()) < model->level) {
        return 1.0f;
    }
    // The limit is explained only to a player who could have paid; other summoners and a lack of
    // energy get no text from here.
    if (paid && dynamic_cast<Player*>(summoner) != nullptr) {
        char text[96];
        std::snprintf(
            text, sizeof text,
            model->level < 2 ? "Can't summon more than %i familiar." : "Can't summon more than %i familiars.",
            model->level);
        postLogText(text);
    }
    return 0.0f;
}

// Names the base class explicitly, because getTargetingOffsets of this class calls back into this
// method and would never return.
std::vector<MapPoint> SummonMonster::filteredOffsets(TileMask* mask) {
    setPrimaryMask(mask);
    return TurnAction::getTargetingOffsets(1);
}

// The offsets count from the players' averaged cell, not from the summoner; commonSetup moves the
// target accordingly. A rim cell qualifies if an actor can enter it and the cell one step further
// out is traversable, since walkInFromOffscreen starts the monster there.
std::vector<MapPoint> SummonMonster::offscreenOffsets() {
    std::vector<MapPoint> offsets;
    VTLMap* map = VTLMap::getSharedMap();
    const MapPoint players = map->getAveragedPlayerMapPoint();
    // Held here so that the mask outlives the loop over its offsets.
    engine::RefPtr<TileMask> rim = TileMask::createFogLoSTileMask();
    setPrimaryMask(rim.get());
    for (const MapPoint& offset : rim->getContainedOffsets()) {
        const MapPoint cell = players + offset;
        const MapPoint beyond = mapPointInDirection(cell, dominantDirectionToPoint(players, cell));
        if (map->getTileAtPoint(cell)->canActorEnterTile() && map->getTileAtPoint(beyond)->getTraversable()) {
            offsets.push_back(offset);
        }
    }
    return offsets;
}

std::vector<MapPoint> SummonMonster::getTargetingOffsets(int) {
    SummonTurnActionModel* model = summonModel();
    if (model == nullptr || getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return {};
    }
    switch (model->spawnTargetStyle) {
        case SpawnerLocationAndAdjacentLocations:
            return filteredOffsets(TileMask::createCrossTileMask());
        case SpawnerPlacementTypeOffscreen:
            return offscreenOffsets();
        case SpawnerPlacementTypeCustom:
            // Unfiltered: the chooser takes one that can be entered.
            return customOffsets_.empty() ? filteredOffsets(TileMask::createRangedTileMask())
                                          : customOffsets_;
        default:
            return {};
    }
}

void SummonMonster::commonSetup() {
    Actor* summoner = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    SummonTurnActionModel* model = summonModel();
    openedDoor_ = false;
    // The target arrives as the summoner's cell plus an offset meant for the players. With the
    // summoner at (2, 2), a target of (7, 2) and the players at (10, 4), the offset (5, 0) moves
    // it to (15, 4). A second pass would shift it again, so this runs once per chosen target.
    if (model != nullptr && model->spawnTargetStyle == SpawnerPlacementTypeOffscreen) {
        setTargetLocation(map->getAveragedPlayerMapPoint() + (getTargetLocation() - summoner->getMapPoint()));
    }
    payEnergyCost(this);
    if (summoner->getName() == kCandyClown) {
        char sound[48];
        std::snprintf(sound, sizeof sound, "Candy_Clown_Cast%i.wav", randomInt(1, 2));
        playSoundEffect(sound);
        // Made on the first cast and kept for later ones. monsterSpawned takes the sprite's
        // existence as the sign to play the burst.
        if (!flour_) {
            flourAnimations_ = VTLAnimationLoader::animationSetWithName("flour-explosion", "flour-explosion");
            flour_ = createHiddenSpellSprite("flour-explosion.png");
            map->addChild(flour_.get());
        }
    }
}

void SummonMonster::beginExecution() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    cast(getActor(), this, &SummonMonster::castFinished, 0.5f);
}

void SummonMonster::beginExecutionNoAnimation() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    delay(kQuickWait, this, &SummonMonster::noAnimExecute);
}

// Returns null when there is nothing to summon or the cell can't be entered; in that case no
// message is posted and neither list grows. The energy has been paid by then and isn't given back
// here.
Monster* SummonMonster::spawnMonster() {
    SummonTurnActionModel* model = summonModel();
    VTLMap* map = VTLMap::getSharedMap();
    Actor* summoner = getActor();
    if (model == nullptr || model->summonTypes.empty()) {
        engine::log("%s has no monsters to summon", model != nullptr ? model->getName().c_str() : "A summon");
        return nullptr;
    }
    // The upper bound is the last index, so three kinds give 0 to 2; an empty list was turned away
    // above because it would make the bound -1.
    const int pick = randomInt(0, static_cast<int>(model->summonTypes.size()) - 1);
    Monster* monster = Monster::createMonsterWithName(model->summonTypes[static_cast<std::size_t>(pick)]);
    monster->setMapPoint(getTargetLocation());
    // A cell taken since it was chosen (two summoners may pick one) counts as off the map.
    if (!map->isPointOnMap(getTargetLocation()) || !map->canActorMoveToPoint(monster, getTargetLocation())) {
        return nullptr;
    }
    postActorMessage(MessageTypeAgentSpawned, monster);
    // Entered in two places: the model's weak list, which is counted against the level, and the
    // summoner's own list.
    model->spawnedAgents.emplace_back(monster);
    summoner->addSummon(monster);
    return monster;
}

// A failed spawn still reports the step and ends the turn, so the turn doesn't hang on a blocked
// cell.
void SummonMonster::castFinished() {
    engine::RefPtr<Monster> monster = spawnMonster();
    if (monster) {
        monsterSpawned(monster.get());
    }
    postActionStepFinished();
    VTLMap* map = VTLMap::getSharedMap();
    SummonTurnActionModel* model = summonModel();
    // A summoner standing in a closed door takes precedence over the offscreen style. A monster
    // exists only if the model did, which is why model is used below without a test.
    if (monster && map->isClosedDoorAtLocation(getActor()->getMapPoint()) && !animationsOff()) {
        walkOutOfDoor(monster.get());
    } else if (monster && model->spawnTargetStyle == SpawnerPlacementTypeOffscreen) {
        walkInFromOffscreen(monster.get());
    } else {
        summoningFinished();
    }
}

void SummonMonster::walkOutOfDoor(Monster* monster) {
    VTLMap* map = VTLMap::getSharedMap();
    const MapPoint door = getActor()->getMapPoint();
    map->openDoorAtLocation(door);
    // Tells summoningFinished that this summon opened the door and has to close it.
    openedDoor_ = true;
    monster->setDirection(dominantDirectionToPoint(door, getTargetLocation()));
    // Only the picture starts in the doorway; the monster's map point has been the target cell
    // since spawnMonster.
    monster->setPosition(VTLMap::centerOfPoint(door));
    monster->playAnimation(appendDirectionToString("move-", monster->getDirection()), false);
    // The turn ends from the monster's own sequence, once it has arrived.
    monster->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveTo::create(kWalkSeconds, VTLMap::centerOfPoint(getTargetLocation())),
        engine::CallFunc::create(this, &SummonMonster::summoningFinished)));
}

void SummonMonster::walkInFromOffscreen(Monster* monster) {
    VTLMap* map = VTLMap::getSharedMap();
    const _VTLDirection outward =
        dominantDirectionToPoint(map->getAveragedPlayerMapPoint(), getTargetLocation());
    // Drawn one cell beyond the target, on the side away from the players, then moved in facing
    // them.
    monster->setPosition(VTLMap::centerOfPoint(mapPointInDirection(getTargetLocation(), outward)));
    const _VTLDirection inward = oppositeDirection(outward);
    monster->setDirection(inward);
    const float walk = monster->playAnimation(appendDirectionToString("move-", inward), false);
    if (engine::Sprite* sprite = monster->getSprite()) {
        sprite->setOpacity(0);
        sprite->runAction(engine::EaseSineOut::create(engine::FadeIn::create(kWalkSeconds)));
    }
    monster->runAction(engine::MoveTo::create(kWalkSeconds, VTLMap::centerOfPoint(getTargetLocation())));
    // The turn ends after the length of the walk animation, which is timed separately from the 0.4
    // s movement.
    delay(walk, this, &SummonMonster::summoningFinished);
}

// Same spawn, hook and report as castFinished, but without a walk; commonSetup has cleared
// openedDoor_, so no door is touched at the end.
void SummonMonster::noAnimExecute() {
    engine::RefPtr<Monster> monster = spawnMonster();
    if (monster) {
        monsterSpawned(monster.get());
    }
    postActionStepFinished();
    summoningFinished();
}

// Common end of every path. The flag is cleared after use, so a door is closed only by the summon
// that opened it.
void SummonMonster::summoningFinished() {
    if (openedDoor_ && getActor() != nullptr) {
        VTLMap::getSharedMap()->closeDoorAtLocation(getActor()->getMapPoint());
    }
    openedDoor_ = false;
    announceActorTurnEnded();
}

void SummonMonster::monsterSpawned(Actor* monster) {
    if (monster == nullptr) {
        return;
    }
    if (monster->getAnimationSet() != nullptr &&
        monster->getAnimationSet()->getAnimation("enter") != nullptr) {
        monster->playAnimation("enter", false);
    }
    if (flour_) {
        flour_->setPosition(VTLMap::centerOfPoint(getTargetLocation()));
        // Lifts the burst above the summoner within its parent: a summoner at z-order 7 puts it at
        // 57.
        if (flour_->getParent() != nullptr) {
            flour_->getParent()->reorderChild(flour_.get(), getActor()->getZOrder() + kFlourZAbove);
        }
        flashSpellEffect(flour_.get(), flourAnimations_.get(), "explode");
    }
    // The bodyguard starts with no energy and a maximum of 0; other monsters keep the values they
    // were created with.
    if (monster->getName() == kBodyguard) {
        monster->setEnergy(0.0f);
        monster->setMaxEnergy(0.0f);
    }
}
