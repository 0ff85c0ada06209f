#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

class SpriteFrame;

// Groups sprites cut from one texture. Its children must be sprites showing
// frames of that texture; anything else is refused with an assertion line.
// The children draw themselves in z order, one after another from the same
// texture, so each keeps its own entry in a recorded frame.
class SpriteBatchNode : public Node {
public:
    // The texture by bare file name through the texture cache.
    static SpriteBatchNode* create(const std::string& textureFile);
    static SpriteBatchNode* createWithTexture(Texture* texture);

    Texture* getTexture() const { return texture_.get(); }
    // True for a frame cut from this batch's texture.
    bool accepts(const SpriteFrame* frame) const;

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

protected:
    SpriteBatchNode() = default;
    bool initWithTexture(Texture* texture);

private:
    RefPtr<Texture> texture_;
};

}  // namespace engine
