#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "svn/actions/UseItem.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLDirection.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/PlayerEquipmentObserver.h"
#include "svn/loop/VTLTargetingDelegate.h"

class Player;
class TurnAction;
class TurnActionModel;
class VTLMessage;

// The controller of one player on the bus. It turns the requests of the player's input and menus into
// the player's turn actions and decides them: an action that takes the turn is announced to the turn
// engine (18), a free one starts at once. It runs the targeting dialogue, keeps the weapon attacks in
// step with the equipped weapon, makes a confused player's choices random and a stunned player pass,
// passes by itself during cutscenes and after the player has left the level, and at each turn end
// repeats a direction still held on the player's controller.
//
// It also hears every death: it credits its own player with the experience of a kill made by a player
// (once per victim), tallies the kill when its player is the first slot's class, and when the last
// player has died it records how the run ended and starts the one end of the game of the level.
//
// Every request names its player; requests for another player, or for a dead one, are ignored. The
// attack, ranged attack, swap and decided actions are held by this controller and let go when the
// player dies.
class PlayerController : public ActorController, public VTLTargetingDelegate, public PlayerEquipmentObserver {
public:
    static constexpr float kStunnedPassDelay = 0.1f;
    static constexpr float kStairsClimbSeconds = 0.4f;
    static constexpr float kStairsClimbPoints = 40.0f;
    static constexpr float kStairsFadeSeconds = 0.3f;
    static constexpr float kFadeoutAfter = 2.5f;
    static constexpr float kDeathPicturesAfter = 5.0f;
    static constexpr float kScoreSceneAfter = 10.0f;
    static constexpr int kTargetingResponderKind = 2;

    static PlayerController* create(Player* player);
    ~PlayerController() override;

    // The actor controller's types, then 2, 3, 5 to 9, 12 to 16, 18, 20, 32, 46, 55, 57, 59, 60, 62, 63.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
    // Heard for every death, after the actor controller's handling of its own.
    void actorDied(VTLMessage* message) override;

    // The first level of a new game gives no starting buffs beyond the class's own.
    void loadStartingBuffs() {}
    // The controller record (1 to 4) the player is bound to, read for a held direction at a turn end.
    void setControllerNumber(int number) { controllerNumber_ = number; }
    int getControllerNumber() const { return controllerNumber_; }

    void announceTurnDecision(TurnAction* action);
    // A confused player's choice in place of the given action.
    TurnAction* randomizeDecision(TurnAction* action);
    void targetSkill(TurnAction* action);
    void passTurn(bool announce);
    void passTurn() { passTurn(false); }
    void turnEnded();
    void useStairs(VTLMessage* message);
    void requestLevelChange();

    void targetSelected(MapPoint point) override;
    void targetingCancelled() override;
    void playerEquippedItem(SuperItem* item) override;
    void playerUnequippedItem(SuperItem*) override {}

    // Once per controller, and once per level whichever controller asks first: holds the turns, plays
    // "Death.mp3", saves the settings, fades at 2.5 s, shows the death pictures at 5 s and the score
    // scene at 10 s.
    void endGame();
    void showDeathSprites();
    void transitionToScoreScene();

    Player* getPlayer() const;
    TurnAction* getDecidedAction() const { return decidedAction_.get(); }
    bool hasDecided() const { return decided_; }
    bool isFreeActionRunning() const { return freeActionRunning_; }
    bool isCutsceneRunning() const { return cutsceneRunning_; }
    TurnAction* getPendingAction() const { return pendingAction_.get(); }
    TurnAction* getAttack() const { return attack_.get(); }
    TurnAction* getRangedAttack() const { return rangedAttack_.get(); }
    TurnAction* getSwapAction() const { return swapAction_.get(); }
    UseItem* getUseItemAction() const { return useItemAction_.get(); }
    bool isGameEnded() const { return gameEnded_; }

private:
    explicit PlayerController(Player* player);

    // The message names this controller's player, who is alive.
    bool isOwnLivingPlayer(VTLMessage* message) const;
    void routeRequest(VTLMessage* message);
    void moveRequested(_VTLDirection direction);
    void faceRequested(_VTLDirection direction);
    void meleeAttackRequested(_VTLDirection direction);
    void rangedAttackRequested(_VTLDirection direction);
    void targetedAttackRequested();
    void swapRequested(_VTLDirection direction);
    void pickupRequested();
    void itemUseTriggered(SuperItem* item);
    void passRequested(VTLMessage* message);
    void skillRequested(VTLMessage* message);
    void impromptuSkillRequested(VTLMessage* message);
    void skillPurchased(VTLMessage* message);
    void playerTurnDecided();
    void actorActionEnded(VTLMessage* message);
    void temporaryAttackRemoved();
    void repeatHeldDirection();

    bool refuses(TurnAction* action) const;
    void startFreeAction(TurnAction* action);
    // The confused choice among the weapon attack, the pass and the usable skills.
    TurnAction* randomAction();
    bool aimsAtRandom(TurnAction* candidate);
    bool passesRadialChecks(TurnAction* candidate) const;
    bool allowedBySelfOnlyRule(TurnAction* action) const;
    TurnAction* weaponAttack() const;
    bool usesRangedWeapon() const;
    void showTargets(TurnAction* action, const std::vector<MapPoint>& offsets);
    TurnAction* firstTurnActionNamed(const char* name) const;
    TurnAction* lastTurnActionNamed(const char* name) const;
    void replaceTurnAction(TurnAction* old, TurnAction* replacement);

    void deathHeard(VTLMessage* message);
    bool creditedAlready(Actor* victim);
    void letGoOfActions();

    engine::WeakRef<Player> player_;
    int controllerNumber_ = 0;
    engine::RefPtr<TurnAction> decidedAction_;
    bool decided_ = false;
    bool freeActionRunning_ = false;
    bool cutsceneRunning_ = false;
    engine::RefPtr<TurnAction> pendingAction_;
    bool gameEnded_ = false;
    engine::RefPtr<TurnAction> attack_;
    engine::RefPtr<TurnAction> rangedAttack_;
    engine::RefPtr<TurnAction> swapAction_;
    engine::RefPtr<UseItem> useItemAction_;
    std::vector<engine::WeakRef<Actor>> creditedVictims_;
};
