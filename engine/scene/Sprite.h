#pragma once

#include <string>

#include "engine/backend/Renderer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Texture;

// A node that shows one sprite frame. Its content size is the frame's
// original size, its anchor the middle; the trimmed picture is drawn where the
// frame's offset puts it. A missing frame or picture draws the placeholder
// instead, so that nothing missing goes unseen or crashes.
class Sprite : public Node {
public:
    // The whole picture of a file in the resource root.
    static Sprite* create(const std::string& file);
    // A frame from the sprite frame cache; a missing name gives a placeholder box of 40x40.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rectInPixels);

    // Shows another frame and takes its original size as the content size. None is refused.
    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* getDisplayFrame() const { return frame_.get(); }
    // True when the frame shows the same rectangle of the same texture.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // None while a missing frame is shown.
    Texture* getTexture() const;
    // The frame's name, else the picture's file name; the name asked for when it was missing.
    const std::string& getDisplayName() const { return displayName_; }
    bool isShowingPlaceholder() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow) override;
    // The textured quad as drawn, without handing it to a renderer.
    const TriangleDraw& makeQuad(const AffineTransform& nodeToWindow);

protected:
    Sprite();
    bool initWithFrame(SpriteFrame* frame);
    bool initAsMissing(const std::string& name, const Size& box);

private:
    RefPtr<SpriteFrame> frame_;
    std::string displayName_;
    // Reused from frame to frame so that drawing does not allocate.
    TriangleDraw quad_;
};

}  // namespace engine
