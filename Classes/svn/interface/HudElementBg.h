#pragma once

#include <array>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// The bevelled parchment panel behind every HUD element, menu and tooltip, centred on its own origin.
// A growing panel starts at half its size on the far side of its origin and grows into place in 0.375
// seconds. Its text is shown one line at a time, 4 seconds apart.
class HudElementBg : public engine::Node {
public:
    static HudElementBg* create(const engine::Size& size, bool grow);

    // Replaces the lines (none counts as empty text; an empty text is one empty line). The previous
    // lines go with their pending reveals.
    void setText(const char* text);
    // Shows the first line still hidden.
    void showNextTextLabel();
    // One growth step, integrated over `dt`; the schedule ends once the panel has its full size.
    void updateSize(float dt);
    void updateCornerPositions();

    const engine::Vec2& getOrigin() const { return origin_; }
    const engine::Vec2& getCorner() const { return corner_; }
    const engine::Vec2& getTargetCorner() const { return targetCorner_; }
    // Turned 0, 90, 180 and 270 degrees.
    const std::array<engine::RefPtr<engine::Sprite>, 4>& getCornerPieces() const { return cornerPieces_; }
    const std::vector<engine::RefPtr<engine::Label>>& getLines() const { return lines_; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

private:
    HudElementBg() = default;
    bool initWithSize(const engine::Size& size, bool grow);
    void removeLines();
    void scheduleReveals();
    // The panel's scale times that of every ancestor: lines thicken with the panel.
    float accumulatedScale() const;

    engine::Vec2 origin_;
    engine::Vec2 corner_;
    engine::Vec2 targetCorner_;
    engine::Color4F fillColour_;
    std::array<engine::RefPtr<engine::Sprite>, 4> cornerPieces_;
    std::vector<engine::RefPtr<engine::Label>> lines_;
};
