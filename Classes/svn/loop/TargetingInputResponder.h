#pragma once

#include "engine/base/RefPtr.h"
#include "svn/loop/TargetingLayer.h"
#include "svn/loop/VTLInputResponder.h"

// While a player chooses a target, moves the overlay's selection with the d-pad or the left stick,
// confirms with O and cancels with A. Every other button moves the selection down.
class TargetingInputResponder : public VTLInputResponder {
public:
    static TargetingInputResponder* create(const KeyMapping& mapping, Player* player,
                                           TargetingLayer* overlay);

    void buttonPressed(char c) override;
    void buttonReleased(char) override {}
    TargetingLayer* getOverlay() const { return overlay_.get(); }

private:
    TargetingInputResponder(const KeyMapping& mapping, Player* player, TargetingLayer* overlay)
        : VTLInputResponder(mapping, player), overlay_(overlay) {}

    engine::RefPtr<TargetingLayer> overlay_;
};
