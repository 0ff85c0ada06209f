/*
 * Darkens the view around a node with four mirrored copies of one picture and two side bars. The
 * copies are children made once in init, while the bars are redrawn in each draw call.
 */
#include "svn/world/Fog.h"

#include "engine/scene/CustomDrawing.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr std::uint8_t kQuarterOpacity = 128;
constexpr float kCorridorHalfWidth = 160.0f;
constexpr float kBarOuterX = 640.0f;
constexpr float kBarHalfHeight = 1000.0f;

// Where each quarter of the picture (its top-left quarter as drawn) goes, and how it is turned.
struct Quarter {
    float xSign;
    float ySign;
    bool flipX;
    bool flipY;
};

// The third row is the picture as stored, up and to the left; the others mirror it, so flips must
// change together with signs.
constexpr Quarter kQuarters[] = {
    {-1.0f, -1.0f, false, true},
    {1.0f, -1.0f, true, true},
    {-1.0f, 1.0f, false, false},
    {1.0f, 1.0f, true, false},
};

}  // namespace

// The caller gets an autoreleased node and must retain it or add it to a parent to keep it.
Fog* Fog::create() {
    auto* fog = new Fog();
    if (!fog->init()) {
        delete fog;
        return nullptr;
    }
    fog->autorelease();
    return fog;
}

bool Fog::init() {
    for (const Quarter& quarter : kQuarters) {
        engine::Sprite* sprite = engine::Sprite::create("fog.png");
        const engine::Size& size = sprite->getContentSize();
        sprite->setOpacity(kQuarterOpacity);
        // Half the size moves each quarter off the origin: a 200 by 100 picture in the third row
        // goes to (-100, 50).
        sprite->setPosition(quarter.xSign * size.width / 2.0f, quarter.ySign * size.height / 2.0f);
        sprite->setFlipX(quarter.flipX);
        sprite->setFlipY(quarter.flipY);
        addChild(sprite, 0);
    }
    return true;
}

void Fog::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    const engine::Color4F halfBlack{0.0f, 0.0f, 0.0f, 0.5f};
    engine::CustomDrawing drawing(renderer, *this, "Fog", nodeToWindow);
    drawing.drawSolidRect(engine::Vec2(-kBarOuterX, -kBarHalfHeight),
                          engine::Vec2(-kCorridorHalfWidth, kBarHalfHeight), halfBlack);
    drawing.drawSolidRect(engine::Vec2(kCorridorHalfWidth, -kBarHalfHeight),
                          engine::Vec2(kBarOuterX, kBarHalfHeight), halfBlack);
}
