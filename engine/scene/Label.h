#pragma once

#include <string>

#include "engine/backend/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// A line or block of TrueType text. Without a box (0 x 0) the label is as big
// as its text; with a box it is the box, and the text wraps inside the box
// width and is aligned inside it. A box with only a width wraps to that width
// and takes the height of its lines. Anchored at its centre.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& box, TextHAlignment hAlignment,
                         TextVAlignment vAlignment = TextVAlignment::Top);

    bool initWithString(const std::string& text, const std::string& fontFile, float fontSize, const Size& box,
                        TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& box);
    const Size& getDimensions() const { return box_; }
    void setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow) override;

protected:
    Label() = default;

private:
    void updateContentSize();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0.0f;
    Size box_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
};

}  // namespace engine
