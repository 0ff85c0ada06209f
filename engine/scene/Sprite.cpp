/*
 * Turns a sprite frame into a textured quad, or into the placeholder mark when there is no real
 * picture. The factories all end in build, with either initWithFrame or initAsMissing, so a null
 * frame or texture still yields a sprite. setDisplayFrame changes frame, name and content size
 * together, and draw then picks its path through isShowingPlaceholder. makeQuad refills the one
 * quad the sprite keeps, so the reference it returns shows new contents after the next call.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/Placeholder.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

// The init step comes in as a lambda written inside a Sprite member, which may call the protected
// init methods that this free function cannot.
template <typename Init>
Sprite* build(Sprite* sprite, Init init) {
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// The quad's corners in order: bottom-left, bottom-right, top-left, top-right.
enum Corner { kBottomLeft, kBottomRight, kTopLeft, kTopRight };

// Texture coordinates of each corner in pixels, y down from the picture's top row.
void cornerTexels(const SpriteFrame& frame, Vec2 (&texels)[4]) {
    // The rectangle holds the unturned size, so a turned frame covers h by w texels. With origin
    // (10, 20), w 30 and h 8 it spans x 10 to 18 and y 20 to 50, and the top-left corner is at
    // (18, 20).
    const Rect& rect = frame.getRectInPixels();
    float x = rect.origin.x;
    float y = rect.origin.y;
    float w = rect.size.width;
    float h = rect.size.height;
    if (frame.isRotated()) {
        // Stored turned a quarter clockwise: the picture's top edge runs down the stored right edge.
        texels[kTopLeft] = {x + h, y};
        texels[kTopRight] = {x + h, y + w};
        texels[kBottomRight] = {x, y + w};
        texels[kBottomLeft] = {x, y};
        return;
    }
    texels[kTopLeft] = {x, y};
    texels[kTopRight] = {x + w, y};
    texels[kBottomRight] = {x + w, y + h};
    texels[kBottomLeft] = {x, y + h};
}

}  // namespace

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::getInstance().addImage(file));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().spriteFrameByName(name);
    if (frame == nullptr) {
        Placeholder::reportMissing("sprite frame", name);
        return build(new Sprite(), [&](Sprite* sprite) {
            return sprite->initAsMissing(name, Placeholder::kMissingFrameSize);
        });
    }
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return build(new Sprite(), [&](Sprite* sprite) {
        if (frame == nullptr) {
            VTL_ASSERT(frame != nullptr);
            return sprite->initAsMissing("", Placeholder::kMissingFrameSize);
        }
        return sprite->initWithFrame(frame);
    });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (texture == nullptr) {
        return createWithSpriteFrame(nullptr);
    }
    const Size& size = texture->getContentSizeInPixels();
    return createWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rectInPixels) {
    return createWithSpriteFrame(texture != nullptr ? SpriteFrame::create(texture, rectInPixels) : nullptr);
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    quad_.vertices.resize(4);
    // Two triangles share the diagonal from bottom-right to top-left. These indices stay fixed;
    // makeQuad rewrites only the vertices.
    quad_.indices = {kBottomLeft, kBottomRight, kTopLeft, kTopLeft, kBottomRight, kTopRight};
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initAsMissing(const std::string& name, const Size& box) {
    // frame_ stays empty, which is what sends draw to the placeholder. The box must be set here
    // because no frame supplies a size.
    displayName_ = name;
    setContentSize(box);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        VTL_ASSERT(frame != nullptr);
        return;
    }
    // The batch checks a sprite's texture when it is added; this check keeps the rule when the
    // frame changes later. It comes before any assignment, so a refused frame leaves the sprite as
    // it was.
    if (auto* batch = dynamic_cast<SpriteBatchNode*>(getParent());
        batch != nullptr && !batch->accepts(frame)) {
        VTL_ASSERT(batch->accepts(frame));
        return;
    }
    frame_ = frame;
    Texture* texture = frame->getTexture();
    // The name is copied, so a frame that gets its name later does not rename sprites already
    // showing it.
    displayName_ = !frame->getName().empty() ? frame->getName()
                   : texture != nullptr      ? texture->getName()
                                             : "";
    setContentSize(frame->getOriginalSizeInPixels());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame != nullptr && frame_ && frame->getTexture() == frame_->getTexture() &&
           frame->getRectInPixels() == frame_->getRectInPixels();
}

Texture* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

bool Sprite::isShowingPlaceholder() const {
    Texture* texture = getTexture();
    return texture == nullptr || texture->isPlaceholder();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWindow) {
    if (isShowingPlaceholder()) {
        Placeholder::draw(renderer, *this, nodeToWindow, displayName_);
        return;
    }
    renderer.drawTriangles(makeQuad(nodeToWindow));
}

const TriangleDraw& Sprite::makeQuad(const AffineTransform& nodeToWindow) {
    quad_.info = drawInfo("Sprite", displayName_, nodeToWindow);
    quad_.texture = getTexture();
    // The vertices keep their earlier values here, so a caller must look at the quad's texture
    // before using them.
    if (quad_.texture == nullptr) {
        return quad_;
    }

    // Worked out anew for each quad, so a changed offset on a shared frame shows at the next draw.
    Rect placed = frame_->getTrimmedRectInOriginal();
    const Size& box = getContentSize();
    // Same order as Corner, since one index below reads positions, texels and vertices alike.
    Vec2 corners[4] = {{placed.getMinX(), placed.getMinY()},
                       {placed.getMaxX(), placed.getMinY()},
                       {placed.getMinX(), placed.getMaxY()},
                       {placed.getMaxX(), placed.getMaxY()}};
    Vec2 texels[4];
    cornerTexels(*frame_, texels);
    const Size& textureSize = quad_.texture->getContentSizeInPixels();
    // Turns pixels into 0 to 1 coordinates: texel 64 of a 256 wide texture becomes 0.25. An empty
    // texture gives 0 instead of a division by zero.
    float inverseWidth = textureSize.width > 0.0f ? 1.0f / textureSize.width : 0.0f;
    float inverseHeight = textureSize.height > 0.0f ? 1.0f / textureSize.height : 0.0f;
    const DrawInfo& info = quad_.info;
    Color4B color{info.color.r, info.color.g, info.color.b, info.opacity};
    for (int corner = 0; corner < 4; ++corner) {
        // Flipping mirrors the picture inside the content box, keeping each corner's texels.
        Vec2 point = corners[corner];
        // Mirroring about the whole box also moves the trimmed margin across: in a box 40 wide, a
        // picture from 5 to 25 ends up between 15 and 35.
        if (isFlipX()) {
            point.x = box.width - point.x;
        }
        if (isFlipY()) {
            point.y = box.height - point.y;
        }
        Vertex& vertex = quad_.vertices[corner];
        vertex.position = nodeToWindow.apply(point);
        vertex.texCoord = {texels[corner].x * inverseWidth, texels[corner].y * inverseHeight};
        vertex.color = color;
    }
    return quad_;
}

}  // namespace engine
