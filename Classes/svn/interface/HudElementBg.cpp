/*
 * Draws a bordered box and reveals text in it line by line. The box runs from origin_, which stays
 * fixed, to corner_, which either starts at targetCorner_ or is moved there by the scheduled
 * updateSize; draw and updateCornerPositions both read these two points, so fill, bevel and corner
 * sprites stay together during growth. setText drops the old lines, adds hidden labels and queues
 * timed calls of showNextTextLabel, so the progress of the reveal lives in the labels' visibility
 * alone.
 */
#include "svn/interface/HudElementBg.h"

#include <cmath>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/CustomDrawing.h"
#include "svn/interface/TruncatedInt.h"

namespace {

constexpr engine::Color4F kParchment{230.0f / 255.0f, 226.0f / 255.0f, 207.0f / 255.0f, 1.0f};
constexpr float kParchmentMargin = 6.0f;
constexpr float kGrowthInterval = 0.01f;
// Each growth second covers four times the distance from the origin to the target corner.
constexpr float kGrowthRate = 4.0f;
// Growth ends once both axes are this close to the target, so no exact float match is needed.
constexpr float kGrownWithin = 0.005f;
// Border lines stop this far inside the corners.
constexpr float kLineInset = 5.0f;

constexpr float kTextTopGap = 48.0f;
constexpr float kTextX = 12.0f;
constexpr float kTextFontSize = 16.0f;
constexpr engine::Size kTextBox{248.0f, 64.0f};
constexpr engine::Color3B kTextColour{1, 0, 0};
constexpr float kRevealSeconds = 4.0f;

// One ring of the bevel: its colour and how far outside the box it runs on the left and bottom sides,
// and on the right and top sides.
struct BevelLine {
    engine::Color4F colour;
    // Going outwards, the left and bottom rings are black at 6, shaded at 7 to 10 and black again
    // at 11; the right and top ones lie one further out.
    float leftBottom;
    float rightTop;
};

constexpr engine::Color4F bytes(float r, float g, float b) {
    return engine::Color4F{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Black first, then the four shades.
constexpr BevelLine kBevel[] = {
    {bytes(0, 0, 0), 6.0f, 7.0f},         {bytes(0, 0, 0), 11.0f, 12.0f},
    {bytes(240, 238, 205), 10.0f, 11.0f}, {bytes(205, 199, 171), 9.0f, 10.0f},
    {bytes(140, 136, 124), 8.0f, 9.0f},   {bytes(114, 110, 103), 7.0f, 8.0f},
};

// Gives at least one piece whatever the text: an empty text gives one empty piece, "a\nb" gives
// two, and "a\n" gives "a" and an empty one.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

HudElementBg* HudElementBg::create(const engine::Size& size, bool grow) {
    auto* panel = new HudElementBg();
    panel->initWithSize(size, grow);
    panel->autorelease();
    return panel;
}

bool HudElementBg::initWithSize(const engine::Size& size, bool grow) {
    origin_ = engine::Vec2(-size.width / 2.0f, -size.height / 2.0f);
    targetCorner_ = engine::Vec2(size.width / 2.0f, size.height / 2.0f);
    // A growing panel 260 wide has its origin at x -130, starts with the corner at x -65 and ends
    // with it at 130.
    corner_ = grow ? origin_ * 0.5f : targetCorner_;
    fillColour_ = kParchment;
    setContentSize(engine::Size(targetCorner_.x - origin_.x, targetCorner_.y - origin_.y));
    const float turns[] = {0.0f, 90.0f, 180.0f, 270.0f};
    for (std::size_t i = 0; i < cornerPieces_.size(); ++i) {
        cornerPieces_[i] = engine::Sprite::createWithSpriteFrameName("hud-border_01.png");
        cornerPieces_[i]->setRotation(turns[i]);
        addChild(cornerPieces_[i].get());
    }
    if (grow) {
        schedule(engine::scheduleSelector(&HudElementBg::updateSize), kGrowthInterval);
    } else {
        updateCornerPositions();
    }
    return true;
}

void HudElementBg::updateSize(float dt) {
    // With a target x of 130 the corner moves 520 a second, or 5.2 in a step of 0.01 seconds. Both
    // axes cover the same share of their way, so they arrive together.
    corner_.x += targetCorner_.x * kGrowthRate * dt;
    corner_.y += targetCorner_.y * kGrowthRate * dt;
    // The last step can overshoot, so both axes snap to the target as soon as one passes it.
    if (corner_.x > targetCorner_.x || corner_.y > targetCorner_.y) {
        corner_ = targetCorner_;
    }
    updateCornerPositions();
    if (std::fabs(corner_.x - targetCorner_.x) <= kGrownWithin &&
        std::fabs(corner_.y - targetCorner_.y) <= kGrownWithin) {
        unschedule(engine::scheduleSelector(&HudElementBg::updateSize));
    }
}

void HudElementBg::updateCornerPositions() {
    // The order matches the turns set in initWithSize: bottom right, bottom left, top left, top
    // right.
    cornerPieces_[0]->setPosition(corner_.x, origin_.y);
    cornerPieces_[1]->setPosition(origin_);
    cornerPieces_[2]->setPosition(origin_.x, corner_.y);
    cornerPieces_[3]->setPosition(corner_);
}

void HudElementBg::setText(const char* text) {
    removeLines();
    // Measured from the target corner, so text set during growth already gets its final place; a
    // panel 140 high gives 70 - 48 = 22.
    int y = truncatedInt(targetCorner_.y - kTextTopGap);
    for (const std::string& piece : splitLines(text != nullptr ? text : "")) {
        engine::Label* label =
            engine::Label::create(piece, "PixAntiqua.ttf", kTextFontSize, kTextBox,
                                  engine::TextHAlignment::Left, engine::TextVAlignment::Top);
        label->setColor(kTextColour);
        label->setVisible(false);
        label->setPosition(kTextX, static_cast<float>(y));
        addChild(label, 1);
        lines_.emplace_back(label);
        y = truncatedInt(static_cast<float>(y) - label->getContentSize().height);
    }
    scheduleReveals();
}

void HudElementBg::removeLines() {
    for (const engine::RefPtr<engine::Label>& line : lines_) {
        line->removeFromParentAndCleanup(true);
    }
    lines_.clear();
}

// Every reveal runs on the first line, so removing that line cancels them all.
void HudElementBg::scheduleReveals() {
    // A strong reference would close a cycle from panel to label to action and back to the panel.
    // The weak one also lets a callback find the panel gone.
    engine::WeakRef<HudElementBg> panel(this);
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        // Three lines get delays of 0, 4 and 8 seconds. No callback carries an index: each shows
        // the first line still hidden, so the lines appear in order.
        lines_.front()->runAction(
            engine::Sequence::create(engine::DelayTime::create(kRevealSeconds * static_cast<float>(k)),
                                     engine::CallFunc::create([panel] {
                                         if (HudElementBg* owner = panel.get()) {
                                             owner->showNextTextLabel();
                                         }
                                     })));
    }
}

void HudElementBg::showNextTextLabel() {
    for (const engine::RefPtr<engine::Label>& line : lines_) {
        if (!line->isVisible()) {
            line->setVisible(true);
            return;
        }
    }
}

float HudElementBg::accumulatedScale() const {
    float scale = 1.0f;
    for (const engine::Node* node = this; node != nullptr; node = node->getParent()) {
        scale *= node->getScale();
    }
    return scale;
}

void HudElementBg::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    const float left = origin_.x;
    const float bottom = origin_.y;
    const float right = corner_.x;
    const float top = corner_.y;
    engine::CustomDrawing drawing(renderer, *this, "HudElementBg", nodeToWindow);
    drawing.drawSolidRect(engine::Vec2(left - kParchmentMargin, bottom - kParchmentMargin),
                          engine::Vec2(right + kParchmentMargin, top + kParchmentMargin), fillColour_);
    drawing.setLineWidth(accumulatedScale());
    for (const BevelLine& line : kBevel) {
        // For a full panel of 260 by 140 the first ring has x0 = -136 and x1 = 137, and its left
        // side runs from y -65 to 65.
        const float x0 = left - line.leftBottom;
        const float y0 = bottom - line.leftBottom;
        const float x1 = right + line.rightTop;
        const float y1 = top + line.rightTop;
        drawing.drawLine(engine::Vec2(x0, bottom + kLineInset), engine::Vec2(x0, top - kLineInset),
                         line.colour);
        drawing.drawLine(engine::Vec2(left + kLineInset, y0), engine::Vec2(right - kLineInset, y0),
                         line.colour);
        drawing.drawLine(engine::Vec2(x1, bottom + kLineInset), engine::Vec2(x1, top - kLineInset),
                         line.colour);
        drawing.drawLine(engine::Vec2(left + kLineInset, y1), engine::Vec2(right - kLineInset, y1),
                         line.colour);
    }
    drawing.setLineWidth(1.0f);
}
