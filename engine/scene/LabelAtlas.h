#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Text set in a picture font: a picture holding equal cells, one per
// character from `startCharMap` on, left to right and top to bottom. Each
// character of the text takes one cell's width; characters the picture has
// no cell for leave their place blank.
class LabelAtlas : public Node {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);

    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow) override;

protected:
    LabelAtlas() = default;

private:
    bool hasPicture() const;
    // The cell of a character in pixels, or false when the picture has none for it.
    bool cellFor(unsigned char character, int& cellX, int& cellY) const;

    std::string text_;
    // A missing picture is a placeholder texture under the font's name, which also names the placeholder
    // drawn in its stead.
    RefPtr<Texture> texture_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
};

}  // namespace engine
