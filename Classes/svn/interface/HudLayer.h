#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Node.h"
#include "svn/core/VTLController.h"
#include "svn/world/VTLMap.h"

class Player;

// The heads-up display of one level. It is a receiver on the bus, not a node: it owns the root node
// that the game scene adds above the level, and it answers the messages that change what the players
// see. The players are the level's four slots at creation; an empty slot stays empty.
class HudLayer : public VTLController {
public:
    using PlayerSlots = std::array<engine::RefPtr<Player>, VTLMap::kPlayerSlots>;

    // A new autoreleased display for the level's player slots.
    static HudLayer* create(const PlayerSlots& players);
    ~HudLayer() override;

    // The root node, scale 1.
    engine::Node* getHud() const { return root_.get(); }

    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

private:
    HudLayer() = default;
    void initWithPlayers(const PlayerSlots& players);

    std::array<engine::WeakRef<Player>, VTLMap::kPlayerSlots> players_;
    engine::RefPtr<engine::Node> root_;
};
