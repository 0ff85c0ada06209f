#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// The Crusader's "Healing", once per level: his health becomes one and a half times its maximum,
// whatever it was, under a spotlight and rising particles.
class Healing : public TurnAction {
public:
    static Healing* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Marks the model used on this level, pays and shows the light.
    void executeSetup();
    // The new health, then 17 and 20.
    void castFinished();

private:
    friend class TurnAction;
    Healing();

    engine::RefPtr<VTLAnimationSet> animations_;
    engine::RefPtr<engine::Sprite> spotlight_;
    engine::RefPtr<engine::Sprite> particles_;
};
