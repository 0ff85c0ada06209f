#pragma once

#include <optional>

#include "svn/core/VTLDirection.h"
#include "svn/core/VTLMessageTypes.h"
#include "svn/loop/VTLInputResponder.h"

// The bottom of every bound input stack: turns its player's characters into request messages for the
// player's controller and the interface. The left stick walks (moving, attacking, swapping, shopping or
// taking the stairs, by what lies ahead); the d-pad only turns the player. A dead player's characters
// do nothing.
class GameInputResponder : public VTLInputResponder {
public:
    static GameInputResponder* create(const KeyMapping& mapping, Player* player);

    void buttonPressed(char c) override;
    void buttonReleased(char) override {}
    // The request for a step from the player's cell in the direction.
    void gestureInDirection(_VTLDirection direction);

private:
    GameInputResponder(const KeyMapping& mapping, Player* player) : VTLInputResponder(mapping, player) {}

    // Posts a request of the player, with the direction when one is given.
    void postRequest(_messageType type, Player* player,
                     std::optional<_VTLDirection> direction = std::nullopt);
};
