#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

class Actor;

// A vertical bar that watches a value and its maximum, both floats of an actor, and eases toward their
// ratio every frame while it is in the scene: a falling bar drops at once, a rising one closes three
// times the remaining gap per second and snaps once within 1 point. The bar has no lower bound, so a
// negative value draws below it.
//
// The number label shows the value's whole part. The meter never adds the label to itself: its owner
// places it, and a label without a parent is never updated. The actor is watched, not owned: once it is
// gone the meter stops updating and keeps what it shows.
class HudMeter : public engine::Node {
public:
    // 20 wide and 78 high: origin (-10, -39), fill top (10, 39).
    static HudMeter* create(const float* value, const float* maximum, Actor* actor);
    // 11.5 wide and 170 high: origin (-5, -85), fill top (6.5, 85).
    static HudMeter* createSmallMeter(const float* value, const float* maximum, Actor* actor);

    void onEnter() override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;
    // One easing step; a maximum not above 0, or a ratio that is not finite, counts as ratio 0.
    void updateBar(float dt);

    engine::Label* getLabel() const { return label_.get(); }
    const engine::Vec2& getOrigin() const { return origin_; }
    const engine::Vec2& getFillTop() const { return fillTop_; }
    // Owners recolour the fill; its alpha stays.
    void setFillColour(float r, float g, float b);
    const engine::Color4F& getFillColour() const { return fillColour_; }
    const engine::Color4F& getBackgroundColour() const { return backgroundColour_; }

private:
    HudMeter() = default;
    bool initWithValue(const float* value, const float* maximum, Actor* actor, const engine::Vec2& origin,
                       const engine::Vec2& fillTop);
    // True while the actor lives and both values can be read.
    bool canRead() const;
    float targetTop() const;
    void updateLabel();

    const float* value_ = nullptr;
    const float* maximum_ = nullptr;
    engine::WeakRef<Actor> actor_;
    engine::Vec2 origin_;
    engine::Vec2 fillTop_;
    engine::Color4F backgroundColour_;
    float lastShown_ = 0.0f;
    engine::RefPtr<engine::Label> label_;
    engine::Color4F fillColour_;
};
