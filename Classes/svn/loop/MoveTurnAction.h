#pragma once

#include "engine/base/Geometry.h"
#include "svn/core/VTLDirection.h"
#include "svn/loop/TurnAction.h"

// Steps the actor one cell. A player's direction comes from input; a monster's is chosen toward its
// goal by `findMovementDirection`. The map takes the actor to its new cell when the step starts, so
// every later move of the phase sees it there; the node slides after it. After each step the action
// is reset (no direction, no utility) and is reused for the next one.
//
// A move whose model does not take the turn (a granted free move) holds the turn engine from its start
// to its end and announces the actor's move when it ends.
class MoveTurnAction : public TurnAction {
public:
    static constexpr float kPlayerUtility = 2.0f;
    static constexpr float kClosingUtility = 0.9f;
    static constexpr float kSidewaysUtility = 0.5f;

    static MoveTurnAction* create(Actor* actor, TurnActionModel* model);

    void beginExecution() override;
    void beginExecutionNoAnimation() override;
    float utilityOfExecution() override;

    // A player's requested step: always worth 2.0 when it can be made.
    void setHighPriorityDirectionOfMovement(_VTLDirection direction);
    // Sets the step; a monster first picks up ammunition lying on the cell ahead. A step that cannot be
    // made gives the previous direction back.
    void setDirectionOfMovement(_VTLDirection direction);
    _VTLDirection getDirectionOfMovement() const { return direction_; }
    float getUtility() const { return utility_; }

    // The monsters' choice of a step toward their goal, with the utility it is worth.
    _VTLDirection findMovementDirection();
    // The target tile can be entered and the actor is not stunned; otherwise the move ends here.
    bool lastSecondCheck();
    void move(float duration);
    void doneMoving();
    // One tile's step in points.
    engine::Vec2 offsetForDirection() const;

private:
    friend class TurnAction;
    MoveTurnAction() = default;

    MapPoint targetCell() const;
    void pickUpAmmunitionAhead(_VTLDirection direction);
    void wander(MapPoint& goal) const;

    _VTLDirection direction_ = DirectionNone;
    _VTLDirection previousDirection_ = DirectionNone;
    float utility_ = 0.0f;
};
