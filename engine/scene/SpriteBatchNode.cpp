/*
 * Keeps a batch to one texture: accepts compares texture objects by pointer, addChild applies it
 * on entry, and Sprite::setDisplayFrame asks again when a child changes its frame.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& textureFile) {
    return createWithTexture(TextureCache::getInstance().addImage(textureFile));
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture) {
    auto* batch = new SpriteBatchNode();
    if (!batch->initWithTexture(texture)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool SpriteBatchNode::initWithTexture(Texture* texture) {
    if (texture == nullptr) {
        VTL_ASSERT(texture != nullptr);
        return false;
    }
    texture_ = texture;
    return true;
}

bool SpriteBatchNode::accepts(const SpriteFrame* frame) const {
    return frame != nullptr && frame->getTexture() == texture_.get();
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // A null child fails the cast and is refused like any other node. So is a sprite made for a
    // missing frame, because its display frame is null and accepts returns false.
    if (sprite == nullptr || !accepts(sprite->getDisplayFrame())) {
        VTL_ASSERT(sprite != nullptr && accepts(sprite->getDisplayFrame()));
        return;
    }
    Node::addChild(child, zOrder, tag);
}

}  // namespace engine
