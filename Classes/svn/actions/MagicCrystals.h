#pragma once

#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// The Wizard's crystals: up to five drop from above the window onto the chosen cell and its four
// neighbours, in a random order, one after another, each striking a targetable actor below it for
// 10 x level magic damage, three times as much (and critical) with a chance of 10 + 5 x level percent.
// A cell that is a wall without an actor, or the caster's own cell, takes no crystal. Always five
// reports, one per cell, then the end.
class MagicCrystals : public TurnAction {
public:
    static constexpr int kSlots = 5;

    struct Slot {
        // (0, 0) for a cell that takes no crystal.
        MapPoint cell;
        bool tripleDamage = false;
    };

    static MagicCrystals* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays, turns and fills the slots; a cell without a crystal reports at once.
    void commonSetup();
    // Makes the crystal and dust sprites once.
    void initSprites();
    // The crystals fall.
    void castFinished();
    // The next falling crystal strikes.
    void crystalImpacted();

    const std::array<Slot, kSlots>& getSlots() const { return slots_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getCrystals() const { return crystals_; }
    int getImpactCount() const { return impacts_; }

protected:
    friend class TurnAction;
    MagicCrystals();

private:
    bool takesCrystal(MapPoint cell) const;
    void strikeSlot(std::size_t slot);

    std::array<Slot, kSlots> slots_{};
    std::vector<engine::RefPtr<engine::Sprite>> crystals_;
    std::vector<engine::RefPtr<engine::Sprite>> dust_;
    engine::RefPtr<VTLAnimationSet> flashes_;
    engine::RefPtr<VTLAnimationSet> puffs_;
    int impacts_ = 0;
    std::size_t nextToStrike_ = 0;
    engine::Size window_;
};
