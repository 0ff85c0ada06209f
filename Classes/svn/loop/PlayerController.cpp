/*
 * Turns the messages for one player into turn decisions. updateWithMessage sorts them,
 * routeRequest drops requests that are not for this living player, and the handlers aim an action
 * and give it to announceTurnDecision. There it may be swapped for a random one, refused,
 * announced for the turn, or started at once if it costs no turn. Skills that need a target first
 * go through an overlay that answers with targetSelected. decided_ blocks further decisions until
 * the turn or the free action ends. Deaths bring experience or, once no player lives, the end of
 * the game.
 */
#include "svn/loop/PlayerController.h"

#include <cstdio>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/Array.h"
#include "engine/data/Integer.h"
#include "engine/data/String.h"
#include "engine/time/Director.h"
#include "svn/actions/UseItem.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/Radial.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameScene.h"
#include "svn/loop/MoveTurnAction.h"
#include "svn/loop/PassAction.h"
#include "svn/loop/PlayerDeath.h"
#include "svn/loop/TargetingLayer.h"
#include "svn/loop/TurnAction.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/ScoreScene.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

// The team of a player in control of itself. announceTurnDecision treats a player on another team
// as confused.
constexpr float kPlayersTeam = 1.0f;
constexpr int kBossLevel = 4;
constexpr int kRangedWalk = 3;
constexpr int kDirections = 4;

void post(VTLMessage* message) {
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

void postLine(const std::string& text) {
    postLogText(text.c_str());
}

// Empty for a missing argument, one of another type or a number outside up to left. The range is
// checked before the cast because the value is later used to find a cell.
std::optional<_VTLDirection> directionIn(VTLMessage* message) {
    auto* direction = engine::refAs<engine::Integer>(message->objectForArg(MessageArgDirection));
    if (direction == nullptr || direction->getValue() < DirectionUp ||
        direction->getValue() > DirectionLeft) {
        return std::nullopt;
    }
    return static_cast<_VTLDirection>(direction->getValue());
}

bool animationsOff() {
    return getGameSettings()->noAnimationToggled;
}

// The level whose end of the game has begun: one end per level, however many players die together.
engine::WeakRef<VTLMap>& endedLevel() {
    // A weak reference, so it does not keep an old level alive. Once that level is gone it reads
    // as empty, and the next level can have its own end.
    static engine::WeakRef<VTLMap> level;
    return level;
}

}  // namespace

PlayerController* PlayerController::create(Player* player) {
    auto* controller = new PlayerController(player);
    controller->autorelease();
    return controller;
}

PlayerController::PlayerController(Player* player) : ActorController(player), player_(player) {
    if (player != nullptr) {
        player->setEquipmentObserver(this);
    }
    // The actions are looked up by model name among the player's turn actions. A name that is not
    // found leaves a null, which the request handlers test for before they aim. The item action is
    // built here instead of being looked up.
    attack_ = lastTurnActionNamed("Attack");
    rangedAttack_ = lastTurnActionNamed("RangedAttack");
    swapAction_ = lastTurnActionNamed("Swap Places");
    useItemAction_ = UseItem::create(player, makeUseItemTurnActionModel());
}

PlayerController::~PlayerController() = default;

Player* PlayerController::getPlayer() const {
    return player_.get();
}

void PlayerController::initializeDefaultRegistry() {
    // The base registration has to stay: updateWithMessage also handles deaths, and their type is
    // not in the list below. A new case in either switch needs its type registered as well.
    ActorController::initializeDefaultRegistry();
    for (_messageType type : {MessageTypeMoveRequested,
                              MessageTypeSwapRequested,
                              MessageTypeAttackRequested,
                              MessageTypeItemUseTriggered,
                              MessageTypePickupRequested,
                              MessageTypeRangedAttackRequested,
                              MessageTypeTargetedAttackRequested,
                              MessageTypeFaceDirectionRequested,
                              MessageTypePassRequested,
                              MessageTypeSkillRequested,
                              MessageTypeImpromptuSkillRequested,
                              MessageTypeEquipmentChanged,
                              MessageTypeUseStairsRequested,
                              MessageTypePlayerTurnDecided,
                              MessageTypeActorActionEnded,
                              MessageTypeTurnEnded,
                              MessageTypeSkillPurchased,
                              MessageTypeTurnStateReset,
                              MessageTypeGrantShiftAction,
                              MessageTypeTemporaryAttackGained,
                              MessageTypeTemporaryAttackRemoved,
                              MessageTypeCutsceneBegan,
                              MessageTypeCutsceneEnded}) {
        addMessageTypeToRegistry(type);
    }
}

void PlayerController::updateWithMessage(VTLMessage* message) {
    // Handling a message, a death above all, may drop the last outside reference to this
    // controller. This one keeps it alive until the method returns.
    engine::RefPtr<PlayerController> keepAlive(this);
    switch (message->getType()) {
        case MessageTypeActorDied:
            // Its own death goes through the actor controller, which hands it on once.
            if (isForOwnActor(message)) {
                ActorController::updateWithMessage(message);
            } else {
                actorDied(message);
            }
            break;
        case MessageTypePlayerTurnDecided:
            playerTurnDecided();
            break;
        case MessageTypeActorActionEnded:
            actorActionEnded(message);
            break;
        case MessageTypeTurnEnded:
            turnEnded();
            break;
        case MessageTypeTurnStateReset:
            decided_ = false;
            break;
        case MessageTypeCutsceneBegan:
            cutsceneRunning_ = true;
            break;
        case MessageTypeCutsceneEnded:
            cutsceneRunning_ = false;
            break;
        default:
            routeRequest(message);
            break;
    }
}

void PlayerController::routeRequest(VTLMessage* message) {
    const _messageType type = message->getType();
    // Requests are recognised by their place in the enum, so a new request type must lie between
    // MessageTypeMoveRequested and MessageTypeUseStairsRequested, or it goes to the base class and
    // not to the switch below.
    const bool request = type >= MessageTypeMoveRequested && type <= MessageTypeUseStairsRequested;
    const bool playerNotice = type == MessageTypeSkillPurchased || type == MessageTypeGrantShiftAction ||
                              type == MessageTypeTemporaryAttackGained ||
                              type == MessageTypeTemporaryAttackRemoved;
    if (!request && !playerNotice) {
        ActorController::updateWithMessage(message);
        return;
    }
    // The handlers called below rely on this check: they use player_ without testing it, and they
    // need not ask whether the request was meant for another player.
    if (!isOwnLivingPlayer(message)) {
        return;
    }
    // Read once for all cases. Those that need a direction do nothing without one, and the others
    // ignore it.
    const std::optional<_VTLDirection> direction = directionIn(message);
    switch (type) {
        case MessageTypeMoveRequested:
            if (direction) {
                moveRequested(*direction);
            }
            break;
        case MessageTypeSwapRequested:
            if (direction) {
                swapRequested(*direction);
            }
            break;
        case MessageTypeAttackRequested:
            if (direction) {
                // The same request serves both kinds of weapon, and the weapon in hand at this
                // moment decides which attack is aimed.
                usesRangedWeapon() ? rangedAttackRequested(*direction) : meleeAttackRequested(*direction);
            }
            break;
        case MessageTypeRangedAttackRequested:
            if (direction) {
                rangedAttackRequested(*direction);
            }
            break;
        case MessageTypePickupRequested:
            pickupRequested();
            break;
        case MessageTypeItemUseTriggered:
            itemUseTriggered(engine::refAs<SuperItem>(message->objectForArg(MessageArgItem)));
            break;
        case MessageTypeTargetedAttackRequested:
            targetedAttackRequested();
            break;
        case MessageTypeFaceDirectionRequested:
            if (direction) {
                faceRequested(*direction);
            }
            break;
        case MessageTypePassRequested:
            passRequested(message);
            break;
        case MessageTypeSkillRequested:
            skillRequested(message);
            break;
        case MessageTypeImpromptuSkillRequested:
            impromptuSkillRequested(message);
            break;
        case MessageTypeEquipmentChanged:
            playerEquippedItem(engine::refAs<SuperItem>(message->objectForArg(MessageArgItem)));
            break;
        case MessageTypeUseStairsRequested:
            useStairs(message);
            break;
        case MessageTypeSkillPurchased:
            skillPurchased(message);
            break;
        case MessageTypeGrantShiftAction:
            // The grant lives in the move's model: with the flag down, the next step is started as
            // a free action. The step itself raises the flag again when it is done, and turnEnded
            // raises it if the grant was not used.
            if (getMoveAction() != nullptr && getMoveAction()->getModel() != nullptr) {
                getMoveAction()->getModel()->takesTurnForPlayer = false;
            }
            break;
        case MessageTypeTemporaryAttackGained:
            // Replaces attack_ but leaves the player's list of turn actions as it is, so
            // temporaryAttackRemoved can find the player's own attack there again.
            if (auto* granted = engine::refAs<TurnAction>(message->objectForArg(MessageArgSkill))) {
                attack_ = granted;
            }
            break;
        case MessageTypeTemporaryAttackRemoved:
            temporaryAttackRemoved();
            break;
        default:
            break;
    }
}

bool PlayerController::isOwnLivingPlayer(VTLMessage* message) const {
    Player* player = player_.get();
    return player != nullptr && message->objectForArg(MessageArgActor) == player &&
           player->getHealth() > 0.0f;
}

// --- Deciding ---

void PlayerController::announceTurnDecision(TurnAction* action) {
    Player* player = player_.get();
    if (player == nullptr || action == nullptr) {
        return;
    }
    // An impromptu skill is in no list and may have no owner but its caller, so it is held here
    // and then by decidedAction_ until the turn ends.
    engine::RefPtr<TurnAction> chosen(action);
    if (player->getTeam() != kPlayersTeam) {
        // The replacement is made before the refusal test, so what is tested is the action that
        // would really run, not the one the player asked for.
        chosen = randomizeDecision(action);
        const bool passes = chosen.get() == getPassAction();
        const std::string modelName = chosen->getModel() != nullptr ? chosen->getModel()->getName() : "";
        postLine(passes ? "Confused " + player->getName() + " passes turn"
                        : "Confused " + player->getName() + " executes " + modelName);
    }
    if (refuses(chosen.get())) {
        return;
    }
    decidedAction_ = chosen;
    // Raised before the decision is posted or the free action starts, so a request arriving during
    // either is already refused.
    decided_ = true;
    if (chosen->takesTurnForPlayer()) {
        VTLMessage* decision = VTLMessage::create(MessageTypePlayerTurnDecided);
        decision->setObjectForArg(player, MessageArgActor);
        decision->setObjectForArg(chosen.get(), MessageArgTurnAction);
        post(decision);
        return;
    }
    startFreeAction(chosen.get());
}

// Silent refusals, in order: a second decision, anything but the pass during a cutscene, an action
// that cannot be used now, and one the player may not use while it can only act on itself. The dead
// decide nothing.
bool PlayerController::refuses(TurnAction* action) const {
    // The order matters because asking for the utility can have effects: a move may pick a
    // direction or tell the player in the log that it is immobilized. A dead or already decided
    // player is turned away before that happens.
    return player_->getHealth() <= 0.0f || decided_ || (cutsceneRunning_ && action != getPassAction()) ||
           action->utilityOfExecution() == 0.0f || !allowedBySelfOnlyRule(action);
}

bool PlayerController::allowedBySelfOnlyRule(TurnAction* action) const {
    Player* player = player_.get();
    // With the restriction at 0 everything passes. Otherwise the model must carry the flag, and an
    // action without a model is refused.
    return player->getOnlyAffectingSelf() == 0.0f ||
           (action->getModel() != nullptr && action->getModel()->onlyAffectingSelf);
}

void PlayerController::startFreeAction(TurnAction* action) {
    // Tells actorActionEnded that the coming end belongs to a free action. It is set before the
    // start, so even an end reported during the start would be recognised. decided_ stays up
    // meanwhile and keeps a second action from starting.
    freeActionRunning_ = true;
    if (animationsOff()) {
        action->beginExecutionNoAnimation();
    } else {
        action->beginExecution();
    }
}

TurnAction* PlayerController::randomizeDecision(TurnAction* action) {
    Player* player = player_.get();
    MoveTurnAction* move = getMoveAction();
    VTLMap* map = VTLMap::getSharedMap();
    // A confused step stays a step and only its direction is drawn. Anything else is exchanged for
    // a random action.
    if (action != move || move == nullptr) {
        return randomAction();
    }
    const int start = randomInt(0, kDirections - 1);
    for (int step = 0; step < kDirections; ++step) {
        const auto direction = static_cast<_VTLDirection>((start + step) % kDirections);
        const MapPoint cell = mapPointInDirection(player->getMapPoint(), direction);
        if (map != nullptr && map->getTileAtPoint(cell)->canActorEnterTile()) {
            // The utility of 2.0 given by the original request stays with the move, because
            // setDirectionOfMovement does not set it. If no neighbouring tile can be entered, this
            // line is not reached and the requested direction is kept.
            move->setDirectionOfMovement(direction);
            break;
        }
    }
    return move;
}

// Each candidate is tried once from a random start; when none can be used the player passes.
TurnAction* PlayerController::randomAction() {
    std::vector<TurnAction*> candidates;
    if (TurnAction* attack = weaponAttack()) {
        candidates.push_back(attack);
    }
    // The pass is put in without conditions, so the list has at least one entry and the remainder
    // below does not divide by 0.
    candidates.push_back(getPassAction());
    for (engine::Ref* entry : *getTurnActions()) {
        auto* skill = static_cast<TurnAction*>(entry);
        TurnActionModel* model = skill->getModel();
        // Skills that need a second target are left out, since aimsAtRandom fills in just the
        // first. Skills at level 0 are left out too.
        if (model != nullptr && model->secondaryTargetingType == 0 && model->level != 0) {
            candidates.push_back(skill);
        }
    }
    const int count = static_cast<int>(candidates.size());
    const int start = randomInt(0, count);
    for (int k = 0; k < count; ++k) {
        // The walk wraps around: three candidates and a start of 2 are visited as 2, 0, 1.
        TurnAction* candidate = candidates[static_cast<std::size_t>((start + k) % count)];
        // Reaching the pass ends the walk, so candidates that would come after it are not tried.
        if (candidate == getPassAction()) {
            return candidate;
        }
        // A candidate is aimed before its utility is asked, because the utility may depend on the
        // target.
        if (!passesRadialChecks(candidate) || !aimsAtRandom(candidate)) {
            continue;
        }
        if (candidate->utilityOfExecution() > 0.0f && allowedBySelfOnlyRule(candidate)) {
            return candidate;
        }
    }
    return getPassAction();
}

// The checks the radial menu makes before it lets a skill be asked for; the weapon attacks are no
// skills and pass them.
bool PlayerController::passesRadialChecks(TurnAction* candidate) const {
    if (candidate == attack_.get() || candidate == rangedAttack_.get()) {
        return true;
    }
    return Radial::canRequestSkill(player_.get(), candidate->getModel());
}

// A candidate that targets gets one of its cells at random; one without cells is left out this time.
bool PlayerController::aimsAtRandom(TurnAction* candidate) {
    if (candidate->getModel() == nullptr || candidate->getModel()->targetingType == 0) {
        return true;
    }
    const std::vector<MapPoint> offsets = candidate->getTargetingOffsets(1);
    if (offsets.empty()) {
        return false;
    }
    const int drawn = randomInt(0, static_cast<int>(offsets.size()) - 1);
    // Offsets count from the player, so its cell is added: for a player at (4, 7) the offset (1,
    // 0) aims at (5, 7).
    candidate->setTargetLocation(player_->getMapPoint() + offsets[static_cast<std::size_t>(drawn)]);
    return true;
}

TurnAction* PlayerController::weaponAttack() const {
    return usesRangedWeapon() ? rangedAttack_.get() : attack_.get();
}

// An unarmed player counts as a melee fighter, and so does one whose weapon has a range other than
// ranged.
bool PlayerController::usesRangedWeapon() const {
    Player* player = player_.get();
    SuperItem* weapon = player != nullptr ? player->getWeapon() : nullptr;
    return weapon != nullptr && weapon->getWeaponAttackRange() == AttackRangeRanged;
}

void PlayerController::passTurn(bool announce) {
    PassAction* pass = getPassAction();
    if (pass == nullptr) {
        return;
    }
    // The flag stays on the shared pass action, so it is set anew for every pass. The pass then
    // takes the same way as other decisions and is refused too if one has already been made.
    pass->setAnnouncePass(announce);
    announceTurnDecision(pass);
}

// --- Requests ---

void PlayerController::moveRequested(_VTLDirection direction) {
    Player* player = player_.get();
    VTLMap* map = VTLMap::getSharedMap();
    MoveTurnAction* move = getMoveAction();
    if (map == nullptr || move == nullptr) {
        return;
    }
    const MapPoint target = mapPointInDirection(player->getMapPoint(), direction);
    // Doors and chests are opened right here and not by an action that announceTurnDecision could
    // refuse, so a player who has already decided must be kept from them first.
    if (!decided_) {
        // A closed door takes up the request completely: the player stays where it is, and opening
        // the door costs the turn through a pass. On the boss level the request ends without
        // effect and without costing a turn.
        if (map->isClosedDoorAtLocation(target)) {
            // The boss arenas' doors stay shut.
            if (map->getLevelNum() != kBossLevel) {
                map->openDoorAtLocation(target);
                passTurn();
            }
            return;
        }
        if (map->isTreasureAtLocation(target)) {
            map->openTreasureAtLocation(target);
            passTurn();
            return;
        }
    }
    // After a decision the step still turns the move, though its announcement is refused.
    move->setHighPriorityDirectionOfMovement(direction);
    // A blocked step gives the move its former direction back, so a mismatch here means the step
    // cannot be made. If the former direction happened to be the same one, the test in refuses
    // still stops the step.
    if (move->getDirectionOfMovement() == direction && move->getUtility() != 0.0f) {
        announceTurnDecision(move);
    }
}

void PlayerController::faceRequested(_VTLDirection direction) {
    Player* player = player_.get();
    // Turning costs the turn, so facing the same way again must not count, and after a decision
    // the player must not turn any more.
    if (decided_ || player->getDirection() == direction) {
        return;
    }
    player->setDirection(direction);
    passTurn();
    player->idle();
    // snprintf cuts a longer line to 63 characters and the closing zero, so long names cannot run
    // over the buffer.
    char line[64];
    std::snprintf(line, sizeof(line), "%s faced %s.", stringForPlayerClass(player->getPlayerClass()),
                  capitalizedStringForDirection(direction));
    postLogText(line);
}

void PlayerController::meleeAttackRequested(_VTLDirection direction) {
    Player* player = player_.get();
    VTLMap* map = VTLMap::getSharedMap();
    if (!attack_ || map == nullptr) {
        return;
    }
    const MapPoint target = mapPointInDirection(player->getMapPoint(), direction);
    attack_->setTargetLocation(target);
    Actor* defender = map->actorAtPoint(target);
    // The original teams are compared, so a change of team by confusion neither makes friends
    // attackable nor protects enemies. An empty cell or an actor the player may not target costs
    // nothing.
    if (defender != nullptr && defender->getOriginalTeam() != player->getOriginalTeam() &&
        defender->getPlayerCanTarget()) {
        announceTurnDecision(attack_.get());
    }
}

// Up to three cells away: the farthest enemy before a wall, a closed door or the walk's end.
void PlayerController::rangedAttackRequested(_VTLDirection direction) {
    Player* player = player_.get();
    VTLMap* map = VTLMap::getSharedMap();
    if (!rangedAttack_ || map == nullptr || !usesRangedWeapon()) {
        return;
    }
    MapPoint cell = player->getMapPoint();
    // The cell (0, 0) stands for no target found and is tested for after the walk.
    MapPoint target = MapPointMake(0, 0);
    for (int step = 0; step < kRangedWalk; ++step) {
        cell = mapPointInDirection(cell, direction);
        Actor* occupant = map->actorAtPoint(cell);
        if (occupant != nullptr && occupant->getOriginalTeam() != player->getOriginalTeam() &&
            occupant->getPlayerCanTarget()) {
            target = cell;
            // An enemy does not stop the walk, so a later one replaces it: with enemies one and
            // three cells away, the one at three is aimed at. With a wall at two cells the walk
            // ends there and the nearer one is kept. Other occupants are passed over as long as
            // their tile is traversable.
            continue;
        }
        if (!map->getTileAtPoint(cell)->getTraversable() || map->isClosedDoorAtLocation(cell)) {
            break;
        }
    }
    if (target == MapPointMake(0, 0)) {
        return;
    }
    rangedAttack_->setTargetLocation(target);
    announceTurnDecision(rangedAttack_.get());
}

void PlayerController::targetedAttackRequested() {
    Player* player = player_.get();
    SuperItem* weapon = player->getWeapon();
    // Without a weapon the melee attack is aimed. A weapon range other than melee or ranged makes
    // the request do nothing.
    const _atkRng range = weapon != nullptr ? weapon->getWeaponAttackRange() : AttackRangeMelee;
    if (range == AttackRangeMelee && attack_) {
        targetSkill(attack_.get());
    } else if (range == AttackRangeRanged && rangedAttack_) {
        targetSkill(rangedAttack_.get());
    }
}

void PlayerController::swapRequested(_VTLDirection direction) {
    Player* player = player_.get();
    VTLMap* map = VTLMap::getSharedMap();
    if (!swapAction_ || map == nullptr) {
        return;
    }
    const MapPoint cell = mapPointInDirection(player->getMapPoint(), direction);
    Actor* other = map->actorAtPoint(cell);
    // Places are swapped with an ally that is not itself a player, such as a companion on the same
    // original team.
    if (other == nullptr || other->getOriginalTeam() != player->getOriginalTeam() || map->isPlayer(other)) {
        return;
    }
    swapAction_->setTargetLocation(cell);
    announceTurnDecision(swapAction_.get());
}

// The item's own effect is the item code's; the action shows the use and ends the turn.
void PlayerController::itemUseTriggered(SuperItem* item) {
    if (!useItemAction_) {
        return;
    }
    // The item is handed over before the decision, because announceTurnDecision asks the action
    // for its utility and may start it at once.
    useItemAction_->setItem(item);
    announceTurnDecision(useItemAction_.get());
}

// Picking up takes no turn.
void PlayerController::pickupRequested() {
    Player* player = player_.get();
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return;
    }
    // The item leaves the map before it enters the inventory, and in between this reference may be
    // the only one. Whether it fits is checked first, so an item that cannot be carried stays on
    // the ground.
    engine::RefPtr<SuperItem> item(map->getTileAtPoint(player->getMapPoint())->getItem());
    if (!item || !player->canAddItemToInventory(item.get())) {
        return;
    }
    playSoundEffect(item->getPickupSound().c_str());
    map->removeItem(item.get());
    player->addItemToInventory(item.get());
    post(VTLMessage::create(MessageTypeItemPickedUp));
}

void PlayerController::passRequested(VTLMessage* message) {
    // A pass that brings its own text logs that text and then passes silently, so the log does not
    // get a second line for the same turn.
    if (auto* text = engine::refAs<engine::String>(message->objectForArg(MessageArgText))) {
        postLogText(text->getCString());
        passTurn(false);
        return;
    }
    passTurn(true);
}

void PlayerController::skillRequested(VTLMessage* message) {
    auto* model = engine::refAs<TurnActionModel>(message->objectForArg(MessageArgSkill));
    if (model == nullptr) {
        return;
    }
    for (engine::Ref* entry : *getTurnActions()) {
        auto* action = static_cast<TurnAction*>(entry);
        // The model is compared by identity, not by name, so the request has to carry the very
        // object the player's action uses. A model that belongs to no action is ignored.
        if (action->getModel() == model) {
            model->targetingType != 0 ? targetSkill(action) : announceTurnDecision(action);
            return;
        }
    }
}

void PlayerController::impromptuSkillRequested(VTLMessage* message) {
    auto* model = engine::refAs<TurnActionModel>(message->objectForArg(MessageArgSkill));
    // The new action does not join the player's list. After this method it lives on through
    // pendingAction_ while a target is chosen and through decidedAction_ once it is decided.
    engine::RefPtr<TurnAction> action(model != nullptr ? buildTurnActionFromModel(model) : nullptr);
    if (!action) {
        return;
    }
    model->targetingType != 0 ? targetSkill(action.get()) : announceTurnDecision(action.get());
}

void PlayerController::skillPurchased(VTLMessage* message) {
    auto* name = engine::refAs<engine::String>(message->objectForArg(MessageArgText));
    // In this message the skill argument carries the bought level as a number, whereas in skill
    // requests it carries a model.
    auto* level = engine::refAs<engine::Integer>(message->objectForArg(MessageArgSkill));
    if (name == nullptr || level == nullptr || name->getString() != "Skelly Vengeance") {
        return;
    }
    // Level 1 sets the maximum to 1 and level 2 to 3. Other levels leave it unchanged.
    if (level->getValue() == 1) {
        player_->setMaxBackstabCounter(1.0f);
    } else if (level->getValue() == 2) {
        player_->setMaxBackstabCounter(3.0f);
    }
}

void PlayerController::playerTurnDecided() {
    Player* player = player_.get();
    // A player who has taken the stairs makes no more choices, so it passes as soon as a decision
    // is heard. That pass posts the same message again, but decidedAction_ is set by then and ends
    // the chain.
    if (player != nullptr && player->getExitedStage() && !decidedAction_) {
        passTurn();
    }
}

void PlayerController::actorActionEnded(VTLMessage* message) {
    // Only a free action gives the choice back before the turn is over. After an ordinary action
    // the flag is down, and decided_ stays up until turnEnded.
    if (freeActionRunning_ && player_ && message->objectForArg(MessageArgActor) == player_.get()) {
        decided_ = false;
        freeActionRunning_ = false;
    }
}

void PlayerController::temporaryAttackRemoved() {
    if (TurnAction* own = lastTurnActionNamed("Attack")) {
        // If the list holds no "Attack", the temporary one is kept, so the player is not left
        // without an attack.
        attack_ = own;
    }
}

// The first match is what playerEquippedItem replaces. It differs from the last match when several
// actions share a name.
TurnAction* PlayerController::firstTurnActionNamed(const char* name) const {
    for (engine::Ref* entry : *getTurnActions()) {
        auto* action = static_cast<TurnAction*>(entry);
        if (action->getModel() != nullptr && action->getModel()->getName() == name) {
            return action;
        }
    }
    return nullptr;
}

TurnAction* PlayerController::lastTurnActionNamed(const char* name) const {
    TurnAction* found = nullptr;
    for (engine::Ref* entry : *getTurnActions()) {
        auto* action = static_cast<TurnAction*>(entry);
        if (action->getModel() != nullptr && action->getModel()->getName() == name) {
            // The loop runs on after a match, so of several actions with the same name the one
            // furthest back in the list wins.
            found = action;
        }
    }
    return found;
}

// --- Targeting ---

void PlayerController::targetSkill(TurnAction* action) {
    if (action == nullptr) {
        return;
    }
    const std::vector<MapPoint> offsets = action->getTargetingOffsets(1);
    if (offsets.empty()) {
        return;
    }
    // The overlay answers later through targetSelected, which gets just a cell. The action it
    // belongs to is remembered here, and a new request replaces an unfinished one.
    pendingAction_ = action;
    // targetSelected tells the first pick from the second by whether the action already has a
    // target on the map, so the target of an earlier use must be gone before the overlay opens.
    action->resetTargeting();
    showTargets(action, offsets);
}

void PlayerController::showTargets(TurnAction*, const std::vector<MapPoint>& offsets) {
    Player* player = player_.get();
    // The overlay gets this controller so that it can report the chosen cell. It is pushed for
    // this player, and targetingCancelled pops it for the same player.
    TargetingLayer* overlay = TargetingLayer::createWithTargetOffsets(offsets, player->getMapPoint(), this,
                                                                      player->getPlayerClass());
    if (overlay == nullptr) {
        return;
    }
    VTLMessage* push = VTLMessage::create(MessageTypePushResponder);
    push->setObjectForArg(overlay, MessageArgNode);
    push->setObjectForArg(engine::Integer::create(kTargetingResponderKind), MessageArgKind);
    push->setObjectForArg(player, MessageArgActor);
    post(push);
}

void PlayerController::targetSelected(MapPoint point) {
    engine::RefPtr<PlayerController> keepAlive(this);
    engine::RefPtr<TurnAction> pending = pendingAction_;
    VTLMap* map = VTLMap::getSharedMap();
    if (!pending || map == nullptr) {
        targetingCancelled();
        return;
    }
    // On the first pick the action has no target on the map, so the cell becomes its target. If
    // the model asks for a second one, the overlay opens again with the second set of offsets. On
    // that pick the first target is found on the map, the cell becomes target 2 and the action is
    // decided.
    const bool secondTarget = map->isPointOnMap(pending->getTargetLocation());
    if (secondTarget) {
        pending->setTarget2Location(point);
    } else {
        pending->setTargetLocation(point);
    }
    // The old overlay is popped before another may be pushed; the other way round, the pop would
    // hit the new one.
    targetingCancelled();
    TurnActionModel* model = pending->getModel();
    if (!secondTarget && model != nullptr && model->secondaryTargetingType != 0) {
        const std::vector<MapPoint> offsets = pending->getTargetingOffsets(2);
        if (!offsets.empty()) {
            showTargets(pending.get(), offsets);
        }
        return;
    }
    // Cleared before the decision so that a stray later pick finds nothing to aim. The local
    // reference keeps the action alive for the call below.
    pendingAction_ = nullptr;
    announceTurnDecision(pending.get());
}

void PlayerController::targetingCancelled() {
    // pendingAction_ is left alone here, because targetSelected also comes this way between two
    // picks and the second one still needs it.
    VTLMessage* pop = VTLMessage::create(MessageTypePopResponder);
    pop->setObjectForArg(player_.get(), MessageArgActor);
    post(pop);
}

// --- Weapons ---

void PlayerController::playerEquippedItem(SuperItem* item) {
    Player* player = player_.get();
    if (item == nullptr || player == nullptr) {
        return;
    }
    engine::RefPtr<SuperItem> keep(item);
    if (item->isWeapon()) {
        if (item->getWeaponAttackRange() == AttackRangeRanged) {
            // A ranged weapon gets its own action and leaves the melee attack in the list, so
            // usesRangedWeapon can switch between the two.
            engine::RefPtr<TurnAction> ranged(buildTurnActionFromModel(item->makeRangedAttackModel()));
            replaceTurnAction(rangedAttack_.get(), ranged.get());
            rangedAttack_ = ranged;
        } else if (SuperItem* weapon = player->getWeapon()) {
            engine::RefPtr<TurnAction> old(firstTurnActionNamed("Attack"));
            engine::RefPtr<TurnAction> melee(
                buildTurnActionFromModel(weapon->makeMeleeWeaponTurnActionModel()));
            replaceTurnAction(old.get(), melee.get());
            // attack_ follows only if it was the action just replaced. A temporary attack granted
            // meanwhile stays in use, and the new weapon's attack is found in the list when the
            // grant ends.
            if (old && old == attack_) {
                attack_ = melee;
            }
        }
    }
    // Posted for other equipment as well as for weapons, and only after the attacks have been
    // exchanged.
    VTLMessage* equipped = VTLMessage::create(MessageTypeItemEquipped);
    equipped->setObjectForArg(item, MessageArgItem);
    post(equipped);
}

// The old action and its model leave the player; the new one and its model join.
void PlayerController::replaceTurnAction(TurnAction* old, TurnAction* replacement) {
    Player* player = player_.get();
    // The lists may hold the last references to the old action, so it is kept until both removals
    // are done. With no old action this just adds, and with no replacement it just removes.
    engine::RefPtr<TurnAction> keepOld(old);
    if (old != nullptr) {
        player->getTurnActionModels()->removeObject(old->getModel());
        getTurnActions()->removeObject(old);
    }
    if (replacement != nullptr) {
        player->getTurnActionModels()->addObject(replacement->getModel());
        getTurnActions()->addObject(replacement);
    }
}

// --- Stairs ---

void PlayerController::useStairs(VTLMessage*) {
    Player* player = player_.get();
    VTLMap* map = VTLMap::getSharedMap();
    if (decided_ || map == nullptr) {
        return;
    }
    // Keeps the player until the method returns, since taking it off the map may drop a reference
    // to it while it is still being used here.
    engine::RefPtr<Player> keep(player);
    // Climbing is no decision of its own: this mark makes playerTurnDecided pass for the player
    // from now on.
    player->setExitedStage(true);
    player->playAnimation("move-up", true);
    // The level change is requested from the end of the climb, so the player is seen walking up
    // before the level goes away.
    player->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveBy::create(kStairsClimbSeconds, engine::Vec2(0.0f, kStairsClimbPoints)),
        engine::CallFunc::create(this, &PlayerController::requestLevelChange)));
    if (engine::Sprite* sprite = player->getSprite()) {
        sprite->runAction(engine::FadeOut::create(kStairsFadeSeconds));
    }
    // The icons are copied to a second array first, because removing one changes the player's own
    // array, which must not happen while it is being walked through.
    engine::RefPtr<engine::Array> icons = engine::Array::create();
    for (engine::Ref* icon : *player->getBuffIcons()) {
        icons->addObject(icon);
    }
    for (engine::Ref* icon : *icons) {
        player->removeBuffIcon(static_cast<engine::Sprite*>(icon));
    }
    map->removeActorFromMap(player);
}

void PlayerController::requestLevelChange() {
    post(VTLMessage::create(MessageTypeLevelChangeRequested));
}

// --- The turn's end ---

void PlayerController::turnEnded() {
    Player* player = player_.get();
    if (player == nullptr) {
        return;
    }
    // This ends a confusion that put the player on team 0 or below. Teams above 0 are left as they
    // are.
    if (player->getTeam() <= 0.0f) {
        player->setTeam(kPlayersTeam);
    }
    // Everything the old turn left behind is cleared before the code below may make a new
    // decision; otherwise the held direction would be refused as a second one.
    decided_ = false;
    freeActionRunning_ = false;
    decidedAction_ = nullptr;
    if (MoveTurnAction* move = getMoveAction(); move != nullptr && move->getModel() != nullptr) {
        // A granted free step that was not used lapses with the turn.
        move->getModel()->takesTurnForPlayer = true;
    }
    if (player->getStunned() != 0.0f || cutsceneRunning_) {
        if (player->getStunned() != 0.0f) {
            postLine(std::string(stringForPlayerClass(player->getPlayerClass())) +
                     " Stunned and must pass a turn!");
        }
        // The pass comes after a short delay and not from within the end of the turn. It is the
        // one action refuses lets through during a cutscene. The cast picks the passTurn without
        // arguments from its overloads, and the return keeps a held direction from being followed.
        delay(kStunnedPassDelay, this,
              static_cast<void (PlayerController::*)()>(&PlayerController::passTurn));
        return;
    }
    repeatHeldDirection();
}

// The stick first, then the d-pad in the order up, right, down, left; reading either may lock the record.
void PlayerController::repeatHeldDirection() {
    if (player_->getHealth() <= 0.0f) {
        return;
    }
    // Controllers are numbered from 1, so a lower number means the player has none and nothing can
    // be held.
    ConsoleController* record = controllerNumber_ >= 1 ? getController(controllerNumber_) : nullptr;
    if (record == nullptr) {
        return;
    }
    float leftX = 0.0f, leftY = 0.0f, rightX = 0.0f, rightY = 0.0f;
    record->getJoystickValues(&leftX, &leftY, &rightX, &rightY);
    std::optional<_VTLDirection> held;
    // The first match wins, so a stick pushed up and to the right, say 0.7 on both axes, counts as
    // up. Values different from 0 count here, however small.
    if (record->isKeyDown(ControllerButtonDPadUp) || leftY > 0.0f) {
        held = DirectionUp;
    } else if (record->isKeyDown(ControllerButtonDPadRight) || leftX > 0.0f) {
        held = DirectionRight;
    } else if (record->isKeyDown(ControllerButtonDPadDown) || leftY < 0.0f) {
        held = DirectionDown;
    } else if (record->isKeyDown(ControllerButtonDPadLeft) || leftX < 0.0f) {
        held = DirectionLeft;
    }
    if (held) {
        // Goes the same way as a fresh request, so walking on with a held direction also opens
        // doors and chests and can be refused.
        moveRequested(*held);
    }
}

// --- Deaths ---

void PlayerController::actorDied(VTLMessage* message) {
    ActorController::actorDied(message);
    if (isForOwnActor(message)) {
        // The actions are dropped after the base class has handled the death and before the game
        // may end, so nothing decided or still being aimed remains for a dead player.
        letGoOfActions();
    }
    deathHeard(message);
}

void PlayerController::letGoOfActions() {
    decidedAction_ = nullptr;
    pendingAction_ = nullptr;
    attack_ = nullptr;
    rangedAttack_ = nullptr;
    swapAction_ = nullptr;
    useItemAction_ = nullptr;
    decided_ = false;
    freeActionRunning_ = false;
}

void PlayerController::deathHeard(VTLMessage* message) {
    Player* player = player_.get();
    VTLMap* map = VTLMap::getSharedMap();
    auto* dead = engine::refAs<Actor>(message->objectForArg(MessageArgActor));
    if (player == nullptr || map == nullptr || dead == nullptr) {
        return;
    }
    // Once the whole party is dead no more experience is given. Of the controllers that hear the
    // death, the one whose own player died goes on to end the game, and its flag keeps a repeated
    // message from recording the run twice.
    if (PlayerDeath::allPlayersDead(*map)) {
        if (dead == player && !gameEnded_) {
            // The tutorial's death is not the saved run's: its record stays as it was.
            if (!getGameSettings()->inTutorial) {
                PlayerDeath::recordEndOfRun(*player, *map);
            }
            endGame();
        }
        return;
    }
    Actor* killer = dead->getLastAttacker();
    // creditedAlready also writes the victim down, so it must stay last in this condition; asked
    // earlier, it would mark deaths that no player caused.
    if (killer == nullptr || !map->isPlayer(killer) || creditedAlready(dead)) {
        return;
    }
    // It is not asked whether this player struck the blow: a kill by one player credits the player
    // of each controller that gets this far.
    PlayerDeath::creditExperience(*player, *dead, *map);
    // Several controllers may hear the same death, so the kill is tallied only by the one whose
    // player has the first class in pcMap. Otherwise a party of three could count it three times.
    if (player->getPlayerClass() == getGameSettings()->pcMap[0] && !getGameSettings()->inTutorial) {
        PlayerDeath::tallyKill(*dead);
    }
}

// Each victim is credited once, however often its death is heard.
bool PlayerController::creditedAlready(Actor* victim) {
    // Victims that no longer exist are dropped first, which keeps the list from growing over a
    // long level.
    std::erase_if(creditedVictims_, [](const engine::WeakRef<Actor>& credited) { return !credited; });
    for (const engine::WeakRef<Actor>& credited : creditedVictims_) {
        if (credited.get() == victim) {
            return true;
        }
    }
    creditedVictims_.emplace_back(victim);
    return false;
}

// --- The end of the game ---

void PlayerController::endGame() {
    VTLMap* map = VTLMap::getSharedMap();
    if (gameEnded_) {
        return;
    }
    // Set before the level is looked at, so this controller is finished even if another one has
    // already begun the end for the same level.
    gameEnded_ = true;
    if (map == nullptr || endedLevel().get() == map) {
        return;
    }
    // Marks the level before anything is started, so that when players die together the music, the
    // fade and the change of scene begin once.
    endedLevel() = map;
    post(VTLMessage::create(MessageTypeHoldTurns));
    engine::AudioEngine::getInstance().playBackgroundMusic("Death.mp3", false);
    // Saved at once and not with the score scene, so the run's record does not depend on the timed
    // steps below being reached.
    saveGameSettings();
    delay(kFadeoutAfter, map, &VTLMap::dramaticFadeout);
    delay(kDeathPicturesAfter, this, &PlayerController::showDeathSprites);
    delay(kScoreSceneAfter, this, &PlayerController::transitionToScoreScene);
}

void PlayerController::showDeathSprites() {
    Player* player = player_.get();
    VTLMap* map = VTLMap::getSharedMap();
    // Looked up again because this runs some time after the death, and the player or the level may
    // be gone by then.
    if (player != nullptr && map != nullptr) {
        PlayerDeath::showDeathSprites(*map, *player);
    }
}

// Runs as a timed step on the level: the level and this controller stay until the call returns, and
// the game scene stops polling, so no input reaches anything before the score scene takes over.
void PlayerController::transitionToScoreScene() {
    engine::RefPtr<PlayerController> keepAlive(this);
    engine::RefPtr<VTLMap> level(VTLMap::getSharedMap());
    engine::Director& director = engine::Director::getInstance();
    // The cast gives null when another kind of scene is running. Polling is then left alone, and
    // the score scene still takes over.
    if (auto* scene = dynamic_cast<GameScene*>(director.getRunningScene())) {
        scene->stopPolling();
    }
    auto* score = new ScoreScene();
    score->autorelease();
    director.replaceScene(score);
}
