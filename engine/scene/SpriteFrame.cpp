/*
 * Holds a picture's place in a texture and works out where its trimmed part lies in the original
 * box.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels) {
    return create(texture, rectInPixels, false, Vec2(), rectInPixels.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    auto* frame = new SpriteFrame(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {}

Rect SpriteFrame::getTrimmedRectInOriginal() const {
    // Centres the trimmed picture, then shifts it. Original width 40, trimmed width 20 and offset
    // -5 give 10 - 5 = 5, so it spans 5 to 25.
    float x = (originalSize_.width - rect_.size.width) / 2.0f + offset_.x;
    float y = (originalSize_.height - rect_.size.height) / 2.0f + offset_.y;
    return Rect(x, y, rect_.size.width, rect_.size.height);
}

void SpriteFrame::setNameIfUnnamed(const std::string& name) {
    // The first non-empty name stays, even if the frame is later offered another.
    if (name_.empty()) {
        name_ = name;
    }
}

}  // namespace engine
