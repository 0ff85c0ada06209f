#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/actions/LightningBallXMover.h"
#include "svn/loop/TurnAction.h"

// The Dark Pope's lightning: a ball sinks below him and swoops over one second onto a player's cell,
// striking whoever stands there for godly damage of 6 to 8 plus his strength. Preferred over his
// ordinary actions (2.0) whenever he can pay. One report, then the end.
class DarkPopeLightning : public TurnAction {
public:
    static DarkPopeLightning* create(Actor* actor, TurnActionModel* model);

    // Chooses a player as the Pope's target, whether or not he can pay.
    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    void commonSetup();
    // The ball's flight.
    void castFinished();
    void lightningImpacted();

    LightningBallXMover* getMover() const { return mover_.get(); }
    engine::Sprite* getBall() const { return ball_.get(); }

protected:
    friend class TurnAction;
    DarkPopeLightning();

private:
    engine::RefPtr<LightningBallXMover> mover_;
    engine::RefPtr<engine::Sprite> ball_;
};
