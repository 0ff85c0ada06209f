#pragma once

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "svn/Types.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLController.h"

class LevelData;
class Monster;
class MonsterController;
class TurnAction;
class VTLMessage;

// The monster side of the turn engine. It keeps the controllers of every monster of the level and
// answers each phase request (28 to 31) with exactly one message 33 holding the best action of every
// monster that may act in that phase. At a turn end it respawns monsters on the first two levels of a
// world, clears every monster's targets and lets the level's tile agents act. It fades monsters in and
// out of the players' sight, scales them for several players, and takes in monsters that are summoned
// (34) or whose corpse decays (36).
//
// A monster leaves the waiting agents when it reports the end of an action (20), so one that acted
// early in a turn is not asked again; every other living monster passes in the pass phase.
class AgentActionsController : public VTLController {
public:
    // A monster acts, outside a cutscene, only while one of its cells is nearer than this to the
    // players' averaged cell.
    static constexpr int kActingDistance = 8;
    static constexpr int kMaxMonstersForRespawn = 9;
    static constexpr int kRespawnTries = 5;
    static constexpr int kRespawnDistance = 13;
    static constexpr int kSightDistance = 4;
    static constexpr float kFogFadeSeconds = 0.2f;
    static constexpr int kFogFadeTag = 0x466f67;
    static constexpr float kPlayerFactorStep = 0.66f;

    // Both lists get the controllers in order, every monster is scaled for the number of players, the
    // respawn names are read on levels 1 and 2 outside the tutorial, and the fog is updated once.
    static AgentActionsController* createWithAgents(engine::Array* agents);

    // 19, 20, 28 to 31, 32, 34, 35 (nothing is done with it), 36, 62, 63, 66.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

    // Answers the request of the phase (0 pre-move to 3 pass) with one 33, possibly empty.
    void turnPhaseRequested(TurnActionPhaseType phase);
    // The first waiting controller of the message's actor leaves the waiting agents.
    void actorActionEnded(VTLMessage* message);
    void turnEnded();
    // Monsters outside the players' sight fade out, those inside fade in; a hidden boss stays as it is.
    void updateFog();
    void agentSpawned(VTLMessage* message);
    // The corpse's controller leaves both lists and the bus, and the corpse leaves the level.
    void actorDecayed(VTLMessage* message);
    void balanceMonsterForMultiplayer(MonsterController* controller, float factor);
    void balanceMonstersForMultiplayer();
    // n x 0.66 for n > 1 players, otherwise 1.
    float calculateMultiplayerFactor() const;

    // The highest-utility action of the monster for the phase, its target set, or none.
    TurnAction* chooseAction(MonsterController* controller, TurnActionPhaseType phase);

    engine::Array* getAllAgents() const { return allAgents_.get(); }
    engine::Array* getWaitingAgents() const { return waitingAgents_.get(); }
    LevelData* getLevelData() const { return levelData_.get(); }
    bool isInCutscene() const { return inCutscene_; }

private:
    AgentActionsController();

    bool isEligible(Monster* monster, TurnActionPhaseType phase, MapPoint players) const;
    // The candidates of the phase, in the actor controller's order.
    std::vector<TurnAction*> candidatesFor(MonsterController* controller, TurnActionPhaseType phase) const;
    bool acceptsTarget(TurnAction* action, Monster* monster) const;
    void respawn();
    MonsterController* controllerOf(engine::Ref* actor) const;
    void adopt(Monster* monster, bool balance);

    engine::RefPtr<engine::Array> allAgents_;
    engine::RefPtr<engine::Array> waitingAgents_;
    engine::RefPtr<LevelData> levelData_;
    bool inCutscene_ = false;
};
