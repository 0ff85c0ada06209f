// Feeds bytes to the animation-set reader as the text of a ".anim" file, over a small family of cached
// frames, and walks every animation it built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/core/VTLAnimationSet.h"

namespace {

// Fresh frames for every input, so offsets shifted by one input never carry into the next.
void cacheFrames(engine::Texture* texture) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    cache.removeSpriteFrames();
    for (const char* name : {"f_01.png", "f_02.png", "f_03.png", "f_10.png", "f_00.png", "f_0-1.png"}) {
        cache.addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0.0f, 0.0f, 8.0f, 8.0f)),
                             name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::RefPtr<engine::Texture> texture =
        engine::Texture::createWithSize("fuzz.png", {64.0f, 32.0f});
    cacheFrames(texture);

    std::string_view text(reinterpret_cast<const char*>(data), size);
    VTLAnimationSet* set = VTLAnimationSet::createWithText(text, "f");
    for (const std::string& name : set->getAnimationNames()) {
        engine::Animation* animation = set->getAnimation(name);
        float duration = animation->getDuration();
        for (const engine::AnimationFrame& frame : animation->getFrames()) {
            engine::Vec2 offset = frame.spriteFrame->getOffsetInPixels();
            duration += offset.x + offset.y;
        }
        static_cast<void>(duration);
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
