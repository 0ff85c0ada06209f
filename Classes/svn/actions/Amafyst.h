#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// The Wizard's fairy crystal: it flies from a launcher at the Wizard's hand to an enemy at 200 points a
// second, strikes it for 21 magic damage and bursts into crystal caltrops around the target's cell: on
// level + 1 of the four sides and, from level 3 on, on 1 to 3 of the four corners, only on cells that
// are floor. The caltrops take the Wizard's current team. One report, then the end.
class Amafyst : public TurnAction {
public:
    static constexpr float kPointsPerSecond = 200.0f;

    static Amafyst* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays, turns and, on the first cast, puts the sprites in place.
    void commonSetup();
    // The crystal flies.
    void castFinished();
    // The strike, the burst and the caltrops.
    void crystalImpacted();
    void placeCaltropAtLocation(MapPoint cell);

    engine::Sprite* getLauncher() const { return launcher_.get(); }
    engine::Sprite* getCrystal() const { return crystal_.get(); }
    engine::Sprite* getExplosion() const { return explosion_.get(); }

protected:
    friend class TurnAction;
    Amafyst();

private:
    std::vector<MapPoint> caltropCells();

    engine::RefPtr<VTLAnimationSet> animations_;
    engine::RefPtr<engine::Sprite> launcher_;
    engine::RefPtr<engine::Sprite> crystal_;
    engine::RefPtr<engine::Sprite> explosion_;
    bool animated_ = false;
};
