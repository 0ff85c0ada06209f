#pragma once

#include <array>
#include <deque>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Node.h"
#include "svn/core/VTLController.h"

class Actor;
class TurnAction;

// The turn engine of a level. A player's decision (18) starts a turn of four phases: pre-move actions,
// actions, movement, passes. Entering a phase asks the monster side for its actions (28 to 31) once;
// its answer (33) fills the phase's list, the list runs, and the phase ends when every expected impact
// (17) and every action end (20) has come in. After the last phase the turn ends (32). Holds (53, 54)
// stop everything; the release that brings the count back to 0 resets the engine (55). A watchdog ends
// a turn that makes no progress for 3 seconds.
//
// With several players each decision starts its action at once (phase 0); the monster phases begin
// when every player has decided and every one of those actions has finished.
class TurnController : public VTLController {
public:
    static constexpr int kIdlePhase = 5;
    static constexpr int kPlayersActingPhase = 0;
    static constexpr int kMaxPlayers = 4;
    static constexpr float kLockupSeconds = 3.0f;

    static TurnController* create(int numberOfPlayers);
    ~TurnController() override;

    // 17, 20, 18, 33, 35, 53, 54, 72.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

    int getPhase() const { return phase_; }
    int getHoldCount() const { return holdCount_; }
    bool isTurnInProgress() const { return turnInProgress_; }
    int getOutstandingImpacts() const { return outstandingImpacts_; }
    int getActionsInFlight() const { return actionsInFlight_; }
    // Actions waiting in the four lists.
    std::size_t getQueuedActionCount() const;
    bool hasWatchdog() const { return static_cast<bool>(watchdog_); }

private:
    using ActionList = std::deque<engine::RefPtr<TurnAction>>;

    struct DecidedPlayer {
        engine::WeakRef<Actor> player;
        engine::RefPtr<TurnAction> action;
    };

    explicit TurnController(int numberOfPlayers);

    void actionStepFinished();
    void actorActionEnded();
    void playerTurnDecided(VTLMessage* message);
    void startTurn();
    void agentTurnsDecided(VTLMessage* message);
    void runNextTurnPhase();
    void runMovementPhase();
    void executeTurnAction(TurnAction* action);
    void checkForEndOfTurnPhase();
    bool everyPlayerHasDecided() const;
    void endTurn();
    void resetDecidedPlayers();
    void actorDied(VTLMessage* message);
    void releaseTurns();
    // Both counters, the decided players and the four lists back to empty; no turn in progress.
    void clearTurnState();
    void scheduleLockupCheck();
    void stopLockupCheck();
    void fixLockup();
    void poll(float dt);
    ActionList* listForPhase(int phase);

    bool turnInProgress_ = false;
    int holdCount_ = 0;
    ActionList preMoveList_;
    ActionList actionList_;
    ActionList movementList_;
    ActionList passList_;
    int numberOfPlayers_;
    std::array<DecidedPlayer, kMaxPlayers> decidedPlayers_;
    int outstandingImpacts_ = 0;
    int actionsInFlight_ = 0;
    int phase_ = kIdlePhase;
    // The one pending lock-up check and the level node it runs on; both go with the level.
    engine::WeakRef<engine::Action> watchdog_;
    engine::WeakRef<engine::Node> watchdogNode_;
};
