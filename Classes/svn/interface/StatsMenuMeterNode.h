#pragma once

#include "engine/base/WeakRef.h"
#include "engine/scene/Node.h"

class Player;

// The top of the stats menu: the player's portrait beside three bars for health, energy and
// experience. The bars read the player's values each time they are drawn; once the player is gone they
// are not drawn.
class StatsMenuMeterNode : public engine::Node {
public:
    // The bars' full width.
    static constexpr float kBarWidth = 84.0f;

    static StatsMenuMeterNode* create(Player* player);

    // How much of a bar is filled for the value of the maximum: none for a maximum not above 0, else
    // the whole part of 84 × value ÷ maximum held within 0 and 84.
    static int filledWidth(float value, float maximum);

    // The outline, the filled part and the rest of each bar.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

private:
    StatsMenuMeterNode() = default;
    bool initWithPlayer(Player* player);
    void addPortrait(Player* player);

    engine::WeakRef<Player> player_;
};
