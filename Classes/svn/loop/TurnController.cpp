/*
 * Runs game turns as a state machine driven by messages. A turn goes through the pre-move, action,
 * movement and pass phases; each first posts a request, and the monsters' answer fills that
 * phase's list and sets it running. Two counters, of actions in flight and of impacts still to be
 * reported, hold a phase open until both reach zero. A delayed check ends a turn that makes no
 * progress. A single player's decision starts the phases directly; with several players, each
 * one's first decision runs at once and the phases follow when all have decided and finished.
 */
#include "svn/loop/TurnController.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "svn/core/Delay.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/TurnAction.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"

namespace {

constexpr int kPreMovePhase = 1;
constexpr int kActionPhase = 2;
constexpr int kMovementPhase = 3;
constexpr int kPassPhase = 4;

void post(_messageType type) {
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(type));
}

bool isOwnedBy(const TurnAction* action, const Actor* actor) {
    return action != nullptr && action->getActor() == actor;
}

}  // namespace

TurnController* TurnController::create(int numberOfPlayers) {
    auto* controller = new TurnController(numberOfPlayers);
    controller->autorelease();
    return controller;
}

TurnController::TurnController(int numberOfPlayers) : numberOfPlayers_(numberOfPlayers) {}

TurnController::~TurnController() {
    // The pending check calls fixLockup on this object, so it has to be stopped before the object
    // goes.
    stopLockupCheck();
}

void TurnController::initializeDefaultRegistry() {
    addMessageTypeToRegistry(MessageTypeActionStepFinished);
    addMessageTypeToRegistry(MessageTypeActorActionEnded);
    addMessageTypeToRegistry(MessageTypePlayerTurnDecided);
    addMessageTypeToRegistry(MessageTypeAgentTurnsDecided);
    addMessageTypeToRegistry(MessageTypeActorDied);
    addMessageTypeToRegistry(MessageTypeHoldTurns);
    addMessageTypeToRegistry(MessageTypeReleaseTurns);
    addMessageTypeToRegistry(MessageTypeTurnPollRequested);
}

void TurnController::updateWithMessage(VTLMessage* message) {
    // A release without a hold leaves the count at -1; the next message brings it back to 0, so it
    // cannot cancel a later hold.
    if (holdCount_ < 0) {
        holdCount_ = 0;
    }
    const _messageType type = message->getType();
    // Messages that arrive during a hold are dropped, not kept for later.
    if (holdCount_ != 0 && type != MessageTypeHoldTurns && type != MessageTypeReleaseTurns) {
        return;
    }
    switch (type) {
        case MessageTypeActionStepFinished:
            actionStepFinished();
            break;
        case MessageTypeActorActionEnded:
            actorActionEnded();
            break;
        case MessageTypePlayerTurnDecided:
            playerTurnDecided(message);
            break;
        case MessageTypeAgentTurnsDecided:
            agentTurnsDecided(message);
            break;
        case MessageTypeActorDied:
            actorDied(message);
            break;
        case MessageTypeHoldTurns:
            ++holdCount_;
            break;
        case MessageTypeReleaseTurns:
            releaseTurns();
            break;
        case MessageTypeTurnPollRequested:
            poll(0.0f);
            break;
        default:
            break;
    }
}

std::size_t TurnController::getQueuedActionCount() const {
    return preMoveList_.size() + actionList_.size() + movementList_.size() + passList_.size();
}

// A report that nothing is waiting for (a late one after a reset, or one from outside any turn) would
// drive the count below zero and stall the next phase; it is dropped.
void TurnController::actionStepFinished() {
    if (phase_ == kIdlePhase || outstandingImpacts_ == 0) {
        engine::log("Turn engine: a step report with no impact outstanding (phase %d) is ignored", phase_);
        return;
    }
    --outstandingImpacts_;
    checkForEndOfTurnPhase();
}

void TurnController::actorActionEnded() {
    if (phase_ == kIdlePhase || actionsInFlight_ == 0) {
        engine::log("Turn engine: an action end with no action in flight (phase %d) is ignored", phase_);
        return;
    }
    --actionsInFlight_;
    checkForEndOfTurnPhase();
}

void TurnController::playerTurnDecided(VTLMessage* message) {
    if (turnInProgress_) {
        return;
    }
    auto* player = dynamic_cast<Actor*>(message->objectForArg(MessageArgActor));
    auto* action = dynamic_cast<TurnAction*>(message->objectForArg(MessageArgTurnAction));
    if (player == nullptr || action == nullptr) {
        engine::log("Turn engine: a decision without a player or an action is ignored");
        return;
    }
    bool filledEmptySlot = false;
    bool stored = false;
    // Takes the player's own slot or the first empty one. When the slots are all held by other
    // players, the decision is dropped.
    for (DecidedPlayer& slot : decidedPlayers_) {
        Actor* decided = slot.player.get();
        if (decided == nullptr) {
            slot.player = player;
            filledEmptySlot = true;
        }
        if (decided == nullptr || decided == player) {
            slot.action = action;
            stored = true;
            break;
        }
    }
    if (!stored) {
        return;
    }
    if (numberOfPlayers_ > 1) {
        // Just the decision that fills an empty slot is executed; a later one from the same player
        // replaces the stored action without running it.
        if (filledEmptySlot) {
            phase_ = kPlayersActingPhase;
            executeTurnAction(action);
        }
        return;
    }
    if (numberOfPlayers_ == 1) {
        startTurn();
    }
}

void TurnController::startTurn() {
    if (numberOfPlayers_ != 1) {
        return;
    }
    for (const DecidedPlayer& slot : decidedPlayers_) {
        TurnAction* action = slot.action.get();
        if (action == nullptr) {
            continue;
        }
        TurnActionModel* model = action->getModel();
        // A single player's attack or other non-move goes into the pre-move list, ahead of the
        // monsters' answers for that phase. A move waits in the movement list until its phase
        // comes.
        const bool moves = model != nullptr && model->phaseType == TurnActionPhaseMovement;
        (moves ? movementList_ : preMoveList_).emplace_back(action);
    }
    runNextTurnPhase();
}

// An answer that comes when no phase is waiting for one (its request was queued behind a reset) would
// otherwise start a turn of monsters alone; it is dropped with everything it holds.
void TurnController::agentTurnsDecided(VTLMessage* message) {
    if (phase_ == kIdlePhase || phase_ == kPlayersActingPhase) {
        engine::log("Turn engine: a monster answer outside a turn is dropped");
        return;
    }
    // The answer is filed under the current phase, whatever phase its actions' models name. An
    // empty or missing array adds nothing, and the call below carries on with what the list
    // already holds.
    ActionList* list = listForPhase(phase_);
    if (auto* actions = dynamic_cast<engine::Array*>(message->objectForArg(MessageArgTurnAction))) {
        for (engine::Ref* entry : *actions) {
            if (auto* action = dynamic_cast<TurnAction*>(entry)) {
                list->emplace_back(action);
            }
        }
    }
    runNextTurnPhase();
}

// A phase takes at least two calls: the first advances phase_, posts the request and returns, and
// the second, after the answer, finds phase_ already set and runs the list. For example, in phase
// 1 with no pre-move actions left, it moves to 2 and asks. If two actions come back, the next call
// starts both; once they have finished, the list is empty and the call after that moves to 3.
void TurnController::runNextTurnPhase() {
    turnInProgress_ = true;
    if (holdCount_ != 0) {
        return;
    }
    const bool entering = phase_ == kIdlePhase || phase_ == kPlayersActingPhase;
    _messageType request = MessageTypePreMovePhaseRequested;
    bool asks = false;
    ActionList* list = nullptr;
    if (!preMoveList_.empty() || entering) {
        asks = entering;
        request = MessageTypePreMovePhaseRequested;
        phase_ = kPreMovePhase;
        list = &preMoveList_;
    } else if (!actionList_.empty() || phase_ == kPreMovePhase) {
        asks = phase_ == kPreMovePhase;
        request = MessageTypeActionPhaseRequested;
        phase_ = kActionPhase;
        list = &actionList_;
    } else if (!movementList_.empty() || phase_ == kActionPhase) {
        asks = phase_ == kActionPhase;
        request = MessageTypeMovementPhaseRequested;
        phase_ = kMovementPhase;
        list = &movementList_;
    } else if (!passList_.empty() || phase_ == kMovementPhase) {
        asks = phase_ == kMovementPhase;
        request = MessageTypePassPhaseRequested;
        phase_ = kPassPhase;
        list = &passList_;
    } else {
        endTurn();
        return;
    }
    if (asks) {
        post(request);
        return;
    }
    scheduleLockupCheck();
    if (phase_ == kMovementPhase) {
        runMovementPhase();
        return;
    }
    // The pre-move phase starts one action at a time: the next follows when this one has finished.
    do {
        // Popped before it runs, because for a dead actor executeTurnAction can re-enter this
        // method and take more entries from the same list. The local pointer keeps the action
        // alive once it has left the list.
        engine::RefPtr<TurnAction> action = list->front();
        list->pop_front();
        executeTurnAction(action.get());
    } while (!list->empty() && phase_ != kPreMovePhase);
}

// Every move takes its new cell at once, so each later move is judged against those already started.
void TurnController::runMovementPhase() {
    while (!movementList_.empty()) {
        engine::RefPtr<TurnAction> action = movementList_.front();
        movementList_.pop_front();
        if (action->utilityOfExecution() > 0.0f) {
            executeTurnAction(action.get());
        }
    }
    // If every move was skipped, no report will come, so the phase has to be closed from here.
    checkForEndOfTurnPhase();
}

void TurnController::executeTurnAction(TurnAction* action) {
    engine::RefPtr<TurnAction> keep(action);
    Actor* actor = action->getActor();
    // A skipped action adds nothing to the counters and will send no report, so the check is made
    // here to let the phase go on.
    if (actor == nullptr || actor->getHealth() <= 0.0f) {
        checkForEndOfTurnPhase();
        return;
    }
    if (getGameSettings()->noAnimationToggled) {
        action->beginExecutionNoAnimation();
    } else {
        action->beginExecution();
    }
    // Counted after the action has begun, so its reports must arrive after this call returns. An
    // attack with one response adds 1 to each counter, and the phase waits for both its impact and
    // its end.
    ++actionsInFlight_;
    TurnActionModel* model = action->getModel();
    outstandingImpacts_ += model != nullptr ? model->numResponses : 0;
}

void TurnController::checkForEndOfTurnPhase() {
    const bool nothingPending = outstandingImpacts_ == 0 && actionsInFlight_ == 0;
    if (phase_ == kPlayersActingPhase && nothingPending && !everyPlayerHasDecided()) {
        // Players may take as long as they like to decide.
        stopLockupCheck();
        return;
    }
    // Re-armed at each report, so the limit measures the time since the last progress, not the
    // length of the turn.
    scheduleLockupCheck();
    if (nothingPending) {
        runNextTurnPhase();
    }
}

bool TurnController::everyPlayerHasDecided() const {
    const int players = numberOfPlayers_ < kMaxPlayers ? numberOfPlayers_ : kMaxPlayers;
    for (int slot = 0; slot < players; ++slot) {
        if (!decidedPlayers_[static_cast<std::size_t>(slot)].action) {
            return false;
        }
    }
    return true;
}

void TurnController::endTurn() {
    stopLockupCheck();
    // The flag, the slots and the phase are cleared before the message is posted, so a decision
    // made in reply to it can start a new turn.
    turnInProgress_ = false;
    resetDecidedPlayers();
    phase_ = kIdlePhase;
    // A tutorial game plays beside a saved run; its turns are not that run's.
    if (!getGameSettings()->inTutorial) {
        getGameSettings()->currentRun.turnCount += 1;
    }
    post(MessageTypeTurnEnded);
}

void TurnController::resetDecidedPlayers() {
    for (DecidedPlayer& slot : decidedPlayers_) {
        slot.player.reset();
        slot.action = nullptr;
    }
}

void TurnController::actorDied(VTLMessage* message) {
    auto* dead = dynamic_cast<Actor*>(message->objectForArg(MessageArgActor));
    if (dead == nullptr) {
        return;
    }
    // Removes the dead actor's first queued action from each list. An action already started is in
    // no list, so its counts stay until its reports come.
    for (ActionList* list : {&preMoveList_, &actionList_, &movementList_, &passList_}) {
        for (auto entry = list->begin(); entry != list->end(); ++entry) {
            if (isOwnedBy(entry->get(), dead)) {
                list->erase(entry);
                break;
            }
        }
    }
}

void TurnController::releaseTurns() {
    // Holds nest: after two holds, the first release takes the count from 2 to 1 and does nothing
    // more, while the second reaches 0 and discards the turn.
    const bool lastHold = holdCount_ == 1;
    --holdCount_;
    if (!lastHold) {
        return;
    }
    clearTurnState();
    phase_ = kIdlePhase;
    stopLockupCheck();
    post(MessageTypeTurnStateReset);
}

// Leaves phase_ and holdCount_ alone; both callers set the phase to idle afterwards, fixLockup
// through endTurn.
void TurnController::clearTurnState() {
    outstandingImpacts_ = 0;
    actionsInFlight_ = 0;
    resetDecidedPlayers();
    actionList_.clear();
    movementList_.clear();
    passList_.clear();
    preMoveList_.clear();
    turnInProgress_ = false;
}

// One check at a time: arming replaces the pending one.
void TurnController::scheduleLockupCheck() {
    stopLockupCheck();
    engine::Node* node = delayNode();
    if (node == nullptr) {
        return;
    }
    engine::Action* check = node->runAction(
        engine::Sequence::createWithTwoActions(engine::DelayTime::create(kLockupSeconds),
                                               engine::CallFunc::create(this, &TurnController::fixLockup)));
    watchdog_ = check;
    // The node is kept with the action because the stop has to go to the node that runs it.
    watchdogNode_ = node;
}

void TurnController::stopLockupCheck() {
    engine::Node* node = watchdogNode_.get();
    engine::Action* check = watchdog_.get();
    if (node != nullptr && check != nullptr) {
        node->stopAction(check);
    }
    watchdog_.reset();
    watchdogNode_.reset();
}

// Ends the stalled turn once and leaves no check armed.
void TurnController::fixLockup() {
    engine::log("Turn engine: no progress for %.1f s, ending the turn", static_cast<double>(kLockupSeconds));
    // Forgotten first, so that stopLockupCheck inside endTurn does not stop the sequence that is
    // making this call.
    watchdog_.reset();
    watchdogNode_.reset();
    clearTurnState();
    // A hold does not stop the check, so one may still be counted here; left in place, it would
    // block the next turn's messages.
    holdCount_ = 0;
    endTurn();
}

void TurnController::poll(float) {}

TurnController::ActionList* TurnController::listForPhase(int phase) {
    switch (phase) {
        case kPreMovePhase:
            return &preMoveList_;
        case kActionPhase:
            return &actionList_;
        case kMovementPhase:
            return &movementList_;
        // agentTurnsDecided has already turned away the idle and players-acting values, so for it
        // this case means the pass phase.
        default:
            return &passList_;
    }
}
