/*
 * Draws text as a row of equal cells cut from one texture, batched into a single triangle draw.
 * `initWithString` fixes the cell size and first character and loads the picture, and `setString`
 * sizes the node from the text length. On each draw `cellFor` turns a character into a pixel
 * position, which becomes texture coordinates on a quad. Without a usable picture a placeholder is
 * drawn instead.
 */
#include "engine/scene/LabelAtlas.h"

#include "engine/backend/Renderer.h"
#include "engine/base/Log.h"
#include "engine/scene/Placeholder.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    auto* label = new LabelAtlas();
    if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    // `cellFor` divides by both sizes, so zero must be refused here; on failure `create` deletes
    // the label and returns null.
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("picture font '%s' not made: cells of %d x %d", charMapFile.c_str(), itemWidth, itemHeight);
        return false;
    }
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startCharMap;
    texture_ = TextureCache::getInstance().addImage(charMapFile);
    // Must follow the cell size above, from which it works out the content size.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    // The length is in bytes, one cell each, which matches the byte-by-byte walk in `draw`. Three
    // bytes in cells of 16 x 32 make a node of 48 x 32.
    setContentSize(Size(static_cast<float>(text_.size()) * static_cast<float>(itemWidth_),
                        static_cast<float>(itemHeight_)));
}

bool LabelAtlas::hasPicture() const {
    return texture_ && !texture_->isPlaceholder();
}

// Needs a texture, which `draw` has checked through `hasPicture`. In a 128 x 64 picture with cells
// of 16 x 32 there are 8 columns and 2 rows. With a start of 48, character 57 has index 9, so
// column 1 and row 1, giving pixel (16, 32); character 65 has index 17, past the 16 cells, and is
// refused.
bool LabelAtlas::cellFor(unsigned char character, int& cellX, int& cellY) const {
    Size pictureSize = texture_->getContentSizeInPixels();
    // Whole-number division leaves out a partial cell at the right or bottom edge.
    int columns = static_cast<int>(pictureSize.width) / itemWidth_;
    int rows = static_cast<int>(pictureSize.height) / itemHeight_;
    int index = static_cast<int>(character) - startChar_;
    if (index < 0 || columns == 0 || index >= columns * rows) {
        return false;
    }
    cellX = (index % columns) * itemWidth_;
    cellY = (index / columns) * itemHeight_;
    return true;
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWindow) {
    if (!hasPicture()) {
        static const std::string unnamed;
        Placeholder::draw(renderer, *this, nodeToWindow, texture_ ? texture_->getName() : unnamed);
        return;
    }
    TriangleDraw glyphs;
    glyphs.info = drawInfo("LabelAtlas", text_, nodeToWindow);
    glyphs.texture = texture_.get();
    Size pictureSize = texture_->getContentSizeInPixels();
    Color4B color{getColor().r, getColor().g, getColor().b, getOpacity()};
    float width = static_cast<float>(itemWidth_);
    float height = static_cast<float>(itemHeight_);
    for (std::size_t place = 0; place < text_.size(); ++place) {
        int cellX = 0;
        int cellY = 0;
        if (!cellFor(static_cast<unsigned char>(text_[place]), cellX, cellY)) {
            // Nothing is added, yet `x` comes from `place`, so later characters keep their
            // positions.
            continue;
        }
        float left = static_cast<float>(cellX) / pictureSize.width;
        float right = static_cast<float>(cellX + itemWidth_) / pictureSize.width;
        float top = static_cast<float>(cellY) / pictureSize.height;
        float bottom = static_cast<float>(cellY + itemHeight_) / pictureSize.height;
        float x = static_cast<float>(place) * width;
        // Taken from the vertices so far, not from `place`, since blanks add none: if the second
        // of three characters is missing, the third starts at vertex 4.
        int first = static_cast<int>(glyphs.vertices.size());
        // Corners run from lower left to lower right, upper right and upper left. Texture rows
        // count down from the top while node y grows upwards, so y 0 takes the cell's `bottom`.
        glyphs.vertices.push_back(Vertex{nodeToWindow.apply(Vec2(x, 0.0f)), Vec2(left, bottom), color});
        glyphs.vertices.push_back(
            Vertex{nodeToWindow.apply(Vec2(x + width, 0.0f)), Vec2(right, bottom), color});
        glyphs.vertices.push_back(
            Vertex{nodeToWindow.apply(Vec2(x + width, height)), Vec2(right, top), color});
        glyphs.vertices.push_back(Vertex{nodeToWindow.apply(Vec2(x, height)), Vec2(left, top), color});
        glyphs.indices.insert(glyphs.indices.end(),
                              {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    if (!glyphs.vertices.empty()) {
        renderer.drawTriangles(glyphs);
    }
}

}  // namespace engine
