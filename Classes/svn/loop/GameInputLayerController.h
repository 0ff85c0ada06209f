#pragma once

#include "engine/base/WeakRef.h"
#include "svn/core/VTLController.h"

class GameInputLayer;

// The input layer's receiver on the bus: responders pushed (50) and popped (51) by menus and the
// targeting, a player leaving the level (40) and a request for the title (45). The layer is not held;
// once it is gone the controller does nothing.
class GameInputLayerController : public VTLController {
public:
    static GameInputLayerController* create(GameInputLayer* layer);

    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

private:
    explicit GameInputLayerController(GameInputLayer* layer);

    engine::WeakRef<GameInputLayer> layer_;
};
