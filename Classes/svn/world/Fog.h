#pragma once

#include "engine/scene/Node.h"

// The dark vignette that limits how much of the dungeon is seen: four quarters of "fog.png" meeting at
// the node's origin, over two half-black bars at the sides that leave a clear corridor from x = -160 to
// 160. A passive node; its owner places and scales it.
class Fog : public engine::Node {
public:
    static Fog* create();

    // The four quarters, each at opacity 128, as children at z order 0.
    bool init() override;
    // The two side bars, below the quarters.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

private:
    Fog() = default;
};
