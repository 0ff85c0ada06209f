#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// The Crusader's "Martyrin'": a hymn under a spotlight and a shield, then for 8 turns more armour, a
// shield that throws back shots and an aura that may pacify those around him.
class Martyrin : public TurnAction {
public:
    // The shield and the spotlight join the level hidden.
    static Martyrin* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays and plays the hymn.
    void commonExecInit();
    // The three buffs, 17 and 20, then the three log lines.
    void castFinished();

private:
    friend class TurnAction;
    Martyrin();

    void showSpotlight();
    void showShield();

    engine::RefPtr<VTLAnimationSet> animations_;
    engine::RefPtr<engine::Sprite> shield_;
    engine::RefPtr<engine::Sprite> spotlight_;
};
