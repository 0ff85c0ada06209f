/*
 * Keeps the log as label children of one inner node, so child order is line order, oldest at the
 * front and newest at the back. addText appends a label, trims from the front and then has
 * placeLines recompute the position of each remaining label. The background is drawn by the box
 * itself in draw, and the labels are left to the scene graph.
 */
#include "svn/interface/LogTextBox.h"

#include <string>

#include "engine/scene/CustomDrawing.h"
#include "engine/scene/Label.h"

namespace {

constexpr engine::Color4F kColour{32.0f / 255.0f, 32.0f / 255.0f, 32.0f / 255.0f, 128.0f / 255.0f};
constexpr engine::Size kSize{300.0f, 150.0f};
constexpr float kLineHeight = 14.0f;
constexpr float kLineX = 8.0f;
// The newest line's baseline box sits this far below one line height.
constexpr float kLineDrop = 8.0f;
constexpr float kFontSize = 12.0f;
constexpr float kOutlineWidth = 6.0f;

}  // namespace

LogTextBox* LogTextBox::create() {
    auto* box = new LogTextBox();
    box->init();
    box->autorelease();
    return box;
}

bool LogTextBox::init() {
    colour_ = kColour;
    // The rectangle runs from the untouched origin_ to this corner, in the node's own coordinates.
    corner_ = engine::Vec2(kSize.width, kSize.height);
    setContentSize(kSize);
    lines_ = engine::Node::create();
    addChild(lines_.get(), 1);
    return true;
}

void LogTextBox::addText(const char* text) {
    const std::string line = text != nullptr ? text : "";
    // The child count is tested first because newestLineIsEmpty reads the back of the child list,
    // which must not be empty. A first empty line is therefore accepted, and a second one directly
    // after it is dropped.
    if (line.empty() && lines_->getChildrenCount() > 0 && newestLineIsEmpty()) {
        return;
    }
    engine::Label* label =
        engine::Label::create(line, "PixAntiqua.ttf", kFontSize, engine::Size(kSize.width, kLineHeight),
                              engine::TextHAlignment::Left, engine::TextVAlignment::Bottom);
    lines_->addChild(label);
    while (lines_->getChildrenCount() > kMaxLines) {
        lines_->removeChild(lines_->getChildren().front().get(), true);
    }
    placeLines();
    label->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
}

bool LogTextBox::newestLineIsEmpty() const {
    const auto* newest = static_cast<const engine::Label*>(lines_->getChildren().back().get());
    return newest->getString().empty();
}

// Heights count down from the oldest line: with 10 lines the first sits at 10 * 14 - 8 = 132 and
// the last at 14 - 8 = 6. A single line also gets 6, so the newest stays put as the log fills.
void LogTextBox::placeLines() {
    const auto& lines = lines_->getChildren();
    const float count = static_cast<float>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        lines[k]->setPosition(kLineX, (count - static_cast<float>(k)) * kLineHeight - kLineDrop);
    }
}

void LogTextBox::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    engine::CustomDrawing drawing(renderer, *this, "LogTextBox", nodeToWindow);
    drawing.drawSolidRect(origin_, corner_, colour_);
    drawing.setLineWidth(kOutlineWidth);
    drawing.drawRect(origin_, corner_, colour_);
    drawing.setLineWidth(1.0f);
}
