/*
 * Holds the text, font and box of a label and keeps the node's content size in step with them.
 * Creation, `setString` and `setDimensions` each end in `updateContentSize`, which asks the cached
 * Font to measure. `draw` does no layout: it copies the state into a TextDraw and leaves wrapping
 * and glyphs to the renderer.
 */
#include "engine/scene/Label.h"

#include "engine/scene/Font.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return create(text, fontFile, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize, const Size& box,
                     TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->initWithString(text, fontFile, fontSize, box, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithString(const std::string& text, const std::string& fontFile, float fontSize,
                           const Size& box, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    box_ = box;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    updateContentSize();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) {
        // The same text has the same size, so setting it again each frame costs no measuring.
        return;
    }
    text_ = text;
    updateContentSize();
}

void Label::setDimensions(const Size& box) {
    box_ = box;
    updateContentSize();
}

// Takes each side from the box when positive and from the measured text otherwise. A box of 200 x
// 0 whose text wraps into three lines of 20 gives 200 x 60; a width of 0 turns wrapping off.
void Label::updateContentSize() {
    // Measured even inside a full box, so that a missing font is reported when the label is made.
    Size measured = Font::fontFor(fontFile_, fontSize_)->measure(text_, box_.width);
    setContentSize(Size(box_.width > 0.0f ? box_.width : measured.width,
                        box_.height > 0.0f ? box_.height : measured.height));
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWindow) {
    if (text_.empty()) {
        return;
    }
    TextDraw text;
    text.info = drawInfo("Label", text_, nodeToWindow);
    text.text = text_;
    text.fontFile = fontFile_;
    text.fontSize = fontSize_;
    // The content size is passed rather than `box_`, so a side left at 0 reaches the renderer as
    // its measured length.
    text.box = getContentSize();
    text.hAlignment = hAlignment_;
    text.vAlignment = vAlignment_;
    text.color = Color4B{getColor().r, getColor().g, getColor().b, getOpacity()};
    text.nodeToWindow = nodeToWindow;
    renderer.drawText(text);
}

}  // namespace engine
