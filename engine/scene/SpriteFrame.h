#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Texture.h"

namespace engine {

// A rectangle of a texture drawn as one picture. Sheet packers trim the
// transparent border and may store the picture turned a quarter clockwise:
// the rectangle is the trimmed picture as shown (unturned), the original
// size the untrimmed one, and the offset moves the trimmed picture's centre
// from the original's centre (y up). All in pixels.
//
// Sprites share their frame object, so a change to the offset is seen by
// every sprite showing the frame.
class SpriteFrame : public Ref {
public:
    // The whole rectangle as the picture: no trim, no turn.
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels);
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated,
                               const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rect_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2& getOffsetInPixels() { return offset_; }
    const Vec2& getOffsetInPixels() const { return offset_; }
    void setOffsetInPixels(const Vec2& offset) { offset_ = offset; }
    const Size& getOriginalSizeInPixels() const { return originalSize_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // The rectangle the trimmed picture covers inside the original box, y up.
    Rect getTrimmedRectInOriginal() const;

    // The name it was first added to the frame cache under; empty until then.
    const std::string& getName() const { return name_; }
    // Only a frame without a name takes one.
    void setNameIfUnnamed(const std::string& name);

private:
    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                const Size& originalSize);

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
