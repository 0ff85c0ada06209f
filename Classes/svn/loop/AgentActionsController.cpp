/*
 * Decides, one turn phase at a time, what each monster that has not yet acted will do, and posts
 * the choices as a single message. A phase request enters updateWithMessage, turnPhaseRequested
 * filters the waiting controllers through isEligible, and chooseAction picks at most one action
 * for each. Two lists carry the state: allAgents_ holds the controllers in play, waitingAgents_
 * those still to act this turn. An ended action takes its controller off the waiting list, and the
 * turn's end fills that list again. The same class adds spawned and respawned monsters, drops
 * decayed ones, scales monsters to the number of players and fades them in and out of sight.
 */
#include "svn/loop/AgentActionsController.h"

#include <vector>

#include "engine/actions/FadeTo.h"
#include "engine/data/String.h"
#include "svn/core/Random.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/MonsterController.h"
#include "svn/loop/MoveTurnAction.h"
#include "svn/loop/PassAction.h"
#include "svn/loop/TurnAction.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/LevelData.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

// Compared with a model's targetingType in acceptsTarget. A value other than these three means
// that the action must reach the monster's current target.
constexpr int kTargetsNothing = 0;
constexpr int kTargetsAnyCell = 1;
constexpr int kTargetsEnterableCell = 2;
// On levels above this one levelData_ stays empty, which is what switches respawning off.
constexpr int kLastRespawnLevel = 2;
constexpr float kMovementUtility = 1.0f;

// The cast is unchecked, so the agent lists may hold nothing but MonsterController objects.
// createWithAgents filters its input for that reason, and adopt adds only controllers it has
// created itself.
MonsterController* asController(engine::Ref* entry) {
    return static_cast<MonsterController*>(entry);
}

// Stops the fade still running under the tag before starting the next one. Fog is updated on each
// move and turn end, so without this two fades could pull the same node towards different
// opacities.
void fadeTo(engine::Node* node, std::uint8_t opacity) {
    node->stopActionByTag(AgentActionsController::kFogFadeTag);
    engine::Action* fade = engine::FadeTo::create(AgentActionsController::kFogFadeSeconds, opacity);
    fade->setTag(AgentActionsController::kFogFadeTag);
    node->runAction(fade);
}

}  // namespace

AgentActionsController::AgentActionsController()
    : allAgents_(engine::Array::create()), waitingAgents_(engine::Array::create()) {}

// The result is autoreleased, so a caller that wants to keep it must retain it. Entries that are
// not monster controllers are dropped silently, and a null list gives a controller without agents.
// The starting agents enter both lists and can therefore act in the very first turn.
AgentActionsController* AgentActionsController::createWithAgents(engine::Array* agents) {
    auto* controller = new AgentActionsController();
    controller->autorelease();
    if (agents != nullptr) {
        for (engine::Ref* agent : *agents) {
            if (dynamic_cast<MonsterController*>(agent) != nullptr) {
                controller->allAgents_->addObject(agent);
                controller->waitingAgents_->addObject(agent);
            }
        }
    }
    // Must follow the filling of allAgents_, since it scales exactly the controllers found there.
    // Monsters that join later are scaled one by one in adopt.
    controller->balanceMonstersForMultiplayer();
    VTLMap* map = VTLMap::getSharedMap();
    if (map != nullptr && map->getLevelNum() <= kLastRespawnLevel && !getGameSettings()->inTutorial) {
        controller->levelData_ = LevelData::create(map->getLevelNum());
    }
    controller->updateFog();
    return controller;
}

void AgentActionsController::initializeDefaultRegistry() {
    for (_messageType type :
         {MessageTypeActorMoved, MessageTypeActorActionEnded, MessageTypePreMovePhaseRequested,
          MessageTypeActionPhaseRequested, MessageTypeMovementPhaseRequested, MessageTypePassPhaseRequested,
          MessageTypeTurnEnded, MessageTypeAgentSpawned, MessageTypeActorDied, MessageTypeActorDecayed,
          MessageTypeCutsceneBegan, MessageTypeCutsceneEnded, MessageTypeGameBegan}) {
        addMessageTypeToRegistry(type);
    }
}

void AgentActionsController::updateWithMessage(VTLMessage* message) {
    // Handling a message may release the last outside reference to this controller; the local one
    // keeps it alive until the switch is done.
    engine::RefPtr<AgentActionsController> keepAlive(this);
    switch (message->getType()) {
        case MessageTypeActorMoved:
        case MessageTypeGameBegan:
            updateFog();
            break;
        case MessageTypeActorActionEnded:
            actorActionEnded(message);
            break;
        case MessageTypePreMovePhaseRequested:
            turnPhaseRequested(TurnActionPhasePreMove);
            break;
        case MessageTypeActionPhaseRequested:
            turnPhaseRequested(TurnActionPhaseAction);
            break;
        case MessageTypeMovementPhaseRequested:
            turnPhaseRequested(TurnActionPhaseMovement);
            break;
        case MessageTypePassPhaseRequested:
            turnPhaseRequested(TurnActionPhasePass);
            break;
        case MessageTypeTurnEnded:
            turnEnded();
            break;
        case MessageTypeAgentSpawned:
            agentSpawned(message);
            break;
        case MessageTypeActorDecayed:
            actorDecayed(message);
            break;
        case MessageTypeCutsceneBegan:
            // While this is set, isEligible drops its distance limit, so monsters far from the
            // players can act in a cutscene.
            inCutscene_ = true;
            break;
        case MessageTypeCutsceneEnded:
            inCutscene_ = false;
            break;
        default:
            break;
    }
}

// --- Choosing ---

void AgentActionsController::turnPhaseRequested(TurnActionPhaseType phase) {
    // An answer is posted for each request, even when no monster chose anything and the array is
    // empty. Without a map the players' point is (-1, -1), and the distance test in isEligible is
    // made against that.
    VTLMap* map = VTLMap::getSharedMap();
    const MapPoint players = map != nullptr ? map->getAveragedPlayerMapPoint() : MapPointMake(-1, -1);
    engine::Array* answer = engine::Array::create();
    // Choosing runs no message, but a move's judgement may pick up ammunition: the list is copied.
    engine::RefPtr<engine::Array> waiting = engine::Array::create();
    for (engine::Ref* entry : *waitingAgents_) {
        waiting->addObject(entry);
    }
    for (engine::Ref* entry : *waiting) {
        MonsterController* controller = asController(entry);
        Monster* monster = controller->getMonster();
        if (monster == nullptr || !isEligible(monster, phase, players)) {
            continue;
        }
        if (TurnAction* chosen = chooseAction(controller, phase)) {
            answer->addObject(chosen);
        }
    }
    VTLMessage* decided = VTLMessage::create(MessageTypeAgentTurnsDecided);
    decided->setObjectForArg(answer, MessageArgTurnAction);
    VTLMessageRouter::sharedMessageController()->addMessage(decided);
}

// Passing is open to every monster, even a stunned one. The other phases need a monster that is
// not stunned, is not a vegetable and, outside cutscenes, is near the players' averaged point. For
// a monster covering several cells, one cell closer than kActingDistance is enough; a cell exactly
// at that distance does not count.
bool AgentActionsController::isEligible(Monster* monster, TurnActionPhaseType phase, MapPoint players) const {
    if (phase == TurnActionPhasePass) {
        return true;
    }
    if (monster->getStunned() != 0.0f || monster->getIntLevel() == IntLevelVegetable) {
        return false;
    }
    if (inCutscene_) {
        return true;
    }
    for (std::size_t index = 0; index < monster->getNumMapPoints(); ++index) {
        if (cheapDistanceBetweenPoints(monster->getMapPointAtIndex(index), players) < kActingDistance) {
            return true;
        }
    }
    return false;
}

// The move and pass phases have one fixed candidate, while the others take the turn actions whose
// model belongs to the phase. List order is kept because chooseAction settles ties by it. A null
// move or pass action may be in the result and is skipped there.
std::vector<TurnAction*> AgentActionsController::candidatesFor(MonsterController* controller,
                                                               TurnActionPhaseType phase) const {
    std::vector<TurnAction*> candidates;
    if (phase == TurnActionPhaseMovement) {
        candidates.push_back(controller->getMoveAction());
    } else if (phase == TurnActionPhasePass) {
        candidates.push_back(controller->getPassAction());
    } else {
        for (engine::Ref* entry : *controller->getTurnActions()) {
            auto* action = static_cast<TurnAction*>(entry);
            if (action->getModel() != nullptr && action->getModel()->phaseType == phase) {
                candidates.push_back(action);
            }
        }
    }
    return candidates;
}

// Keeps the candidate with the highest utility that also finds a target; a utility of 0 or less
// never wins. With utilities 0.4, 0.7 and 0.7 the second is chosen and the third loses the tie.
// Should the second find no target, the third is tried, and if that fails too the first stays.
TurnAction* AgentActionsController::chooseAction(MonsterController* controller, TurnActionPhaseType phase) {
    Monster* monster = controller->getMonster();
    // A dead monster keeps its controller in the lists until it decays, and isEligible does not
    // look at health, so the dead are turned away here, in the pass phase as well.
    if (monster == nullptr || monster->getHealth() <= 0.0f) {
        return nullptr;
    }
    float best = 0.0f;
    TurnAction* chosen = nullptr;
    for (TurnAction* candidate : candidatesFor(controller, phase)) {
        TurnActionModel* model = candidate != nullptr ? candidate->getModel() : nullptr;
        if (model == nullptr) {
            continue;
        }
        // While the monster is limited to affecting itself, only actions whose model does the same
        // remain candidates.
        if (monster->getOnlyAffectingSelf() != 0.0f && !model->onlyAffectingSelf) {
            continue;
        }
        // A move is not asked for its utility: the constant is above 0, so only its targeting can
        // rule it out.
        const float utility =
            phase == TurnActionPhaseMovement ? kMovementUtility : candidate->utilityOfExecution();
        // Among equal utilities the earliest action stays chosen.
        if (utility <= best || !acceptsTarget(candidate, monster)) {
            continue;
        }
        chosen = candidate;
        best = utility;
    }
    return chosen;
}

// Besides answering, this stores the chosen cell in the action, so the action is ready to run once
// it is picked. The utility test in chooseAction comes first, which spares actions that could not
// win from being aimed. The action must have a model; chooseAction has checked that.
bool AgentActionsController::acceptsTarget(TurnAction* action, Monster* monster) const {
    const int targeting = action->getModel()->targetingType;
    if (targeting == kTargetsNothing) {
        return true;
    }
    const std::vector<MapPoint> offsets = action->getTargetingOffsets(1);
    if (offsets.empty()) {
        return false;
    }
    const MapPoint here = monster->getMapPoint();
    if (targeting == kTargetsAnyCell) {
        action->setTargetLocation(here + offsets.front());
        return true;
    }
    if (targeting == kTargetsEnterableCell) {
        VTLMap* map = VTLMap::getSharedMap();
        const int count = static_cast<int>(offsets.size());
        // Starts at a random offset and wraps round, so each offset is tried once and the action
        // fails only when no cell can be entered. With 4 offsets and a start of 2 the order is 2,
        // 3, 0, 1.
        const int start = randomInt(0, count - 1);
        for (int step = 0; step < count; ++step) {
            const MapPoint cell = here + offsets[static_cast<std::size_t>((start + step) % count)];
            if (map != nullptr && map->getTileAtPoint(cell)->canActorEnterTile()) {
                action->setTargetLocation(cell);
                return true;
            }
        }
        return false;
    }
    // For the remaining targeting types the target's own map point must be exactly one of the
    // offset cells. A monster without a target cannot use such an action.
    Actor* target = monster->getTarget();
    if (target == nullptr) {
        return false;
    }
    const MapPoint targetCell = target->getMapPoint();
    for (const MapPoint& offset : offsets) {
        if (here + offset == targetCell) {
            action->setTargetLocation(targetCell);
            return true;
        }
    }
    return false;
}

void AgentActionsController::actorActionEnded(VTLMessage* message) {
    // Once off the waiting list, the monster is not asked again in later phases of this turn. An
    // actor that is not one of these agents, such as a player, finds no controller and changes
    // nothing.
    if (MonsterController* controller = controllerOf(message->objectForArg(MessageArgActor))) {
        waitingAgents_->removeObject(controller);
    }
}

// --- The turn's end ---

void AgentActionsController::turnEnded() {
    // Clearing first keeps monsters that never acted from being listed twice. The respawn comes
    // before the refill, so a monster it adds is already waiting when the next turn starts, and
    // before updateFog, so that the newcomer is faded according to sight.
    waitingAgents_->removeAllObjects();
    respawn();
    for (engine::Ref* entry : *allAgents_) {
        asController(entry)->resetTurnActions();
        waitingAgents_->addObject(entry);
    }
    updateFog();
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->updateTileAgents();
    }
}

// Adds at most one monster per turn end. It does nothing without level data or when the map holds
// more than kMaxMonstersForRespawn monsters.
void AgentActionsController::respawn() {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr || !levelData_ || map->getNumMonsters() > kMaxMonstersForRespawn) {
        return;
    }
    engine::Array* names = levelData_->getMonsterNames();
    if (names->count() == 0) {
        return;
    }
    const MapPoint players = map->getAveragedPlayerMapPoint();
    // Random cells are drawn until one is far enough from the players and can be entered. When all
    // tries fail, this turn simply brings no new monster.
    for (int attempt = 0; attempt < kRespawnTries; ++attempt) {
        const MapPoint cell = map->randomSpawnPoint();
        if (cheapDistanceBetweenPoints(cell, players) < kRespawnDistance ||
            !map->getTileAtPoint(cell)->canActorEnterTile()) {
            continue;
        }
        // The list is known not to be empty here, so the upper bound is at least 0; five names
        // give the indices 0 to 4.
        const int drawn = randomInt(0, static_cast<int>(names->count()) - 1);
        auto* name = dynamic_cast<engine::String*>(names->objectAtIndex(static_cast<std::size_t>(drawn)));
        if (name == nullptr) {
            return;
        }
        Monster* monster = Monster::createMonsterWithName(name->getString());
        // The cell and its tile are set before adopt, which introduces the monster to the map
        // without choosing a place for it.
        monster->setMapPoint(cell);
        map->getTileAtPoint(cell)->setActor(monster);
        adopt(monster, false);
        return;
    }
}

// --- Joining and leaving ---

void AgentActionsController::agentSpawned(VTLMessage* message) {
    if (auto* monster = dynamic_cast<Monster*>(message->objectForArg(MessageArgActor))) {
        adopt(monster, true);
    }
}

// A new monster acts from the next turn on: it joins all agents but not the waiting ones.
void AgentActionsController::adopt(Monster* monster, bool balance) {
    MonsterController* controller = MonsterController::create(monster);
    // The factor is worked out afresh, so a monster that spawns later is scaled to the players
    // present now. Respawned monsters come in with balance off and keep the values they were
    // created with.
    if (balance) {
        balanceMonsterForMultiplayer(controller, calculateMultiplayerFactor());
    }
    // A controller does not register itself, so its owner does it here; actorDecayed makes the
    // matching call when the monster leaves.
    controller->registerForMessages();
    allAgents_->addObject(controller);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->spawnNewMonster(monster);
    }
}

void AgentActionsController::actorDecayed(VTLMessage* message) {
    auto* corpse = dynamic_cast<engine::Node*>(message->objectForArg(MessageArgActor));
    if (corpse == nullptr) {
        return;
    }
    // Dropping the controller and detaching the node may each release the corpse, which is still
    // needed for the last line.
    engine::RefPtr<engine::Node> keepCorpse(corpse);
    // The strong reference matters: the two lists may hold the last ones, and the controller still
    // has to be unregistered after leaving them.
    if (engine::RefPtr<MonsterController> controller = controllerOf(corpse)) {
        allAgents_->removeObject(controller.get());
        waitingAgents_->removeObject(controller.get());
        // A corpse's controller must not answer for anyone any more.
        controller->unregisterForMessages();
    }
    // Runs even when no controller was found, so a decayed node that is not one of these agents is
    // detached too.
    corpse->removeFromParentAndCleanup(true);
}

MonsterController* AgentActionsController::controllerOf(engine::Ref* actor) const {
    // Without this check a null argument would match the first controller whose actor is already
    // gone, as its getActor returns null as well.
    if (actor == nullptr) {
        return nullptr;
    }
    for (engine::Ref* entry : *allAgents_) {
        if (asController(entry)->getActor() == actor) {
            return asController(entry);
        }
    }
    return nullptr;
}

// --- Sight and balance ---

void AgentActionsController::updateFog() {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return;
    }
    // The centre of sight is either the players' average position or the map's focus point, both
    // turned from positions into cells by dividing and cutting off the fraction. With a tile size
    // of 40, an x of 130 gives 3.25 and so column 3.
    const engine::Vec2 centre =
        map->getTrackDefFocusPoint() ? map->getAveragePlayerPosition() : map->getFocusPoint();
    const float tile = static_cast<float>(tileSize());
    const MapPoint centreCell(static_cast<int>(centre.x / tile), static_cast<int>(centre.y / tile));
    TileMask* sight = TileMask::createFogTileMask();
    for (engine::Ref* entry : *map->getMonsters()) {
        auto* monster = static_cast<Monster*>(entry);
        const MapPoint cell = monster->getMapPoint();
        // The mask is asked with the offset from the centre, not with a map cell, and only for
        // monsters already within kSightDistance.
        const bool visible = cheapDistanceBetweenPoints(cell, centreCell) <= kSightDistance &&
                             sight->doesTileMaskContainOffset(cell - centreCell);
        engine::Sprite* sprite = monster->getSprite();
        // A boss out of sight is left at the opacity it has instead of being faded out; in sight
        // it is faded in like the others.
        if (sprite == nullptr || (!visible && monster->getIsBoss())) {
            continue;
        }
        const std::uint8_t opacity = visible ? 255 : 0;
        fadeTo(sprite, opacity);
        // The sprite's direct children get the same fade, so that they appear and vanish together
        // with it. Deeper descendants are not visited.
        for (const engine::RefPtr<engine::Node>& child : sprite->getChildren()) {
            fadeTo(child.get(), opacity);
        }
    }
}

void AgentActionsController::balanceMonsterForMultiplayer(MonsterController* controller, float factor) {
    // The monster can be gone while its controller is still listed, so both are checked before
    // scaling.
    if (Monster* monster = controller != nullptr ? controller->getMonster() : nullptr) {
        monster->balanceForMultiplayer(factor);
    }
}

void AgentActionsController::balanceMonstersForMultiplayer() {
    const float factor = calculateMultiplayerFactor();
    for (engine::Ref* entry : *allAgents_) {
        balanceMonsterForMultiplayer(asController(entry), factor);
    }
}

float AgentActionsController::calculateMultiplayerFactor() const {
    VTLMap* map = VTLMap::getSharedMap();
    int players = 0;
    if (map != nullptr) {
        for (const engine::RefPtr<Player>& player : map->getPlayers()) {
            // Empty player slots are not counted: two players in four slots give 2 and a factor of
            // 2 * kPlayerFactorStep, while a lone player gives 1.
            players += player ? 1 : 0;
        }
    }
    // A level without players leaves its monsters as they are rather than scaling them to nothing.
    return players > 1 ? static_cast<float>(players) * kPlayerFactorStep : 1.0f;
}
