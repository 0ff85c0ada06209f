// Feeds bytes as a monster table: the first byte picks the level (1 to 4), the rest is the table's text.
// Every block is walked and the named monsters are built, with no definition files at hand.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/data/Array.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextureCache.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/world/MonsterDefinitions.h"
#include "svn/world/MonsterTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = [] {
        registerCoreSerializeableTypes();
        registerItemsSerializeableTypes();
        engine::FileUtils::getInstance().setResourceRoot("/nonexistent-monster-tables");
        return true;
    }();
    (void)prepared;
    if (size == 0) {
        return 0;
    }
    const int level = 1 + data[0] % 4;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::Array* mobs = engine::Array::create();
    engine::Array* names = engine::Array::create();
    readMonsterTable(text, level, mobs, names);
    engine::AutoreleasePool::getInstance().drain();
    // Each name read would otherwise stay in the definition and picture caches for the whole run.
    resetMonsterDefinitions();
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
