/*
 * Draws a bar as two rectangles split at one moving height, and keeps a separate number label in
 * step with the same value. Both factories differ only in the corners they pass to initWithValue.
 * Entering the scene schedules updateBar, which moves fillTop_.y toward targetTop and then
 * refreshes the label; draw only reads the resulting corners. The value and maximum pointers are
 * read only after canRead has passed.
 */
#include "svn/interface/HudMeter.h"

#include <cmath>
#include <string>

#include "engine/scene/CustomDrawing.h"
#include "svn/interface/TruncatedInt.h"
#include "svn/world/Actor.h"

namespace {

constexpr engine::Color4F kBackgroundColour{32.0f / 255.0f, 24.0f / 255.0f, 24.0f / 255.0f, 240.0f / 255.0f};
constexpr engine::Color4F kFillColour{56.0f / 255.0f, 177.0f / 255.0f, 28.0f / 255.0f, 192.0f / 255.0f};
constexpr engine::Color3B kLabelColour{191, 185, 165};
constexpr float kLabelFontSize = 14.0f;
constexpr engine::Size kLabelBox{32.0f, 14.0f};
// A rising bar closes this many times the remaining gap per second.
constexpr float kEasingRate = 3.0f;

std::string numberText(float value) {
    return std::to_string(truncatedInt(value));
}

}  // namespace

HudMeter* HudMeter::create(const float* value, const float* maximum, Actor* actor) {
    auto* meter = new HudMeter();
    // The bar starts full, because fillTop is the top right corner; the first update drops it to
    // the real ratio.
    meter->initWithValue(value, maximum, actor, engine::Vec2(-10.0f, -39.0f), engine::Vec2(10.0f, 39.0f));
    meter->autorelease();
    return meter;
}

HudMeter* HudMeter::createSmallMeter(const float* value, const float* maximum, Actor* actor) {
    auto* meter = new HudMeter();
    meter->initWithValue(value, maximum, actor, engine::Vec2(-5.0f, -85.0f), engine::Vec2(6.5f, 85.0f));
    meter->autorelease();
    return meter;
}

bool HudMeter::initWithValue(const float* value, const float* maximum, Actor* actor,
                             const engine::Vec2& origin, const engine::Vec2& fillTop) {
    value_ = value;
    maximum_ = maximum;
    actor_ = actor;
    origin_ = origin;
    fillTop_ = fillTop;
    backgroundColour_ = kBackgroundColour;
    fillColour_ = kFillColour;
    // canRead looks at the three members set above, so they must be assigned first; an unreadable
    // value starts the label at 0.
    lastShown_ = canRead() ? *value_ : 0.0f;
    label_ = engine::Label::create(numberText(lastShown_), "PixAntiqua.ttf", kLabelFontSize, kLabelBox,
                                   engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label_->setColor(kLabelColour);
    return true;
}

void HudMeter::onEnter() {
    engine::Node::onEnter();
    schedule(engine::scheduleSelector(&HudMeter::updateBar));
}

bool HudMeter::canRead() const {
    return actor_ && value_ != nullptr && maximum_ != nullptr;
}

float HudMeter::targetTop() const {
    float ratio = *maximum_ > 0.0f ? *value_ / *maximum_ : 0.0f;
    if (!std::isfinite(ratio)) {
        ratio = 0.0f;
    }
    if (ratio > 1.0f) {
        ratio = 1.0f;
    }
    // The bar is centred on y 0, so its top is -origin_.y. With origin_.y at -39, ratio 0 gives
    // -39, 0.5 gives 0 and 1 gives 39.
    return origin_.y - 2.0f * origin_.y * ratio;
}

void HudMeter::updateBar(float dt) {
    if (!canRead()) {
        return;
    }
    const float target = targetTop();
    const float diff = target - fillTop_.y;
    fillTop_.y += kEasingRate * diff * dt;
    // A negative diff also passes this test, which is what makes a falling bar drop at once.
    if (diff < 1.0f) {
        fillTop_.y = target;
    }
    updateLabel();
}

void HudMeter::updateLabel() {
    // Without a parent lastShown_ stays old too, so the change is still noticed once the label is
    // placed.
    if (lastShown_ == *value_ || label_->getParent() == nullptr) {
        return;
    }
    lastShown_ = *value_;
    label_->setString(numberText(lastShown_));
}

void HudMeter::setFillColour(float r, float g, float b) {
    fillColour_.r = r;
    fillColour_.g = g;
    fillColour_.b = b;
}

void HudMeter::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    engine::CustomDrawing drawing(renderer, *this, "HudMeter", nodeToWindow);
    drawing.drawSolidRect(origin_, fillTop_, fillColour_);
    // The background starts where the fill ends, so the two translucent colours don't blend.
    drawing.drawSolidRect(engine::Vec2(origin_.x, fillTop_.y), engine::Vec2(fillTop_.x, -origin_.y),
                          backgroundColour_);
}
