// Feeds bytes to the sprite sheet reader: first as geometry text, then as a
// whole sheet description whose frames are cut, shown and drawn.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"

namespace {

// Looks the frames up by name in the shared cache, so it must run after the sheet is added and
// before the cache is emptied.
void drawEveryFrame(engine::Dictionary* sheet) {
    auto* frames = sheet->objectForKeyAs<engine::Dictionary>("frames");
    // A sheet may lack "frames" or hold another type there; then there is nothing to draw.
    if (frames == nullptr) {
        return;
    }
    engine::RecordingRenderer renderer;
    for (const std::string& name : frames->allKeys()) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
        // Mirrors each sprite so that drawing has to handle flipped frames.
        sprite->setFlipX(true);
        sprite->draw(renderer, engine::AffineTransform::identity());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One 64 by 32 texture serves every input; the static reference keeps it alive when the pool
    // is drained.
    static engine::RefPtr<engine::Texture> texture =
        engine::Texture::createWithSize("fuzz.png", {64.0f, 32.0f});
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Both parsers get the raw bytes whether or not they form a property list, and their results
    // are dropped.
    engine::SpriteFrameCache::parseRect(text);
    engine::SpriteFrameCache::parsePoint(text);

    auto* sheet = dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text.data(), text.size()));
    if (sheet != nullptr) {
        engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
        engine::SpriteFrameCache::textureFileNameOf(sheet, "fuzz.plist");
        cache.addSpriteFramesWithDictionary(sheet, texture, "fuzz.plist");
        drawEveryFrame(sheet);
        // The cache is shared, so names from this sheet must not be found by the next input.
        cache.removeSpriteFrames();
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
