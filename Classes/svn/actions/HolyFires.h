#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// The Crusader's holy fireballs on the four neighbouring cells, up, right, down, left, 0.3 s apart. Each
// strikes whoever stands there, friend or foe, for 5 x (level + 1) godly damage per actor that stood
// next to the Crusader when it began; a wall without an actor shows nothing. Five reports: one per
// fireball and one at the end.
class HolyFires : public TurnAction {
public:
    static constexpr float kSecondsBetweenFireballs = 0.3f;

    static HolyFires* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays, counts the neighbours and places the fires.
    void setupFireballsForExecution();
    void castFinished();
    void nextFireball();

    int getNeighbourCount() const { return neighbours_; }

protected:
    friend class TurnAction;
    HolyFires();

private:
    std::array<engine::RefPtr<engine::Sprite>, 4> fires_;
    engine::RefPtr<VTLAnimationSet> animations_;
    int fireballIndex_ = 0;
    int neighbours_ = 0;
};
