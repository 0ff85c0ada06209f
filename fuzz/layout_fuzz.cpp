// Feeds bytes as a layout file: the first byte picks the level it is for (an ordinary level of one of the
// three worlds, or a boss arena), the rest is the layout's text. The text goes through the layout rules
// both ways round, as the checker reads it, and is then written as the level's layout and built into a
// new level, as the game builds one, falling back to the room made in code when the rules refuse it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextureCache.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/LayoutFile.h"
#include "svn/world/LayoutRules.h"
#include "svn/world/VTLMap.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace {

struct Level {
    int level;
    int world;
};

constexpr Level kLevels[] = {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {4, 2}, {4, 3}};

void prepare() {
    registerCoreSerializeableTypes();
    registerItemsSerializeableTypes();
    registerWorldSerializeableTypes();
    ArchiveWriter::setEchoToStandardOutput(false);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantrels-layout-fuzz";
    std::filesystem::create_directories(folder);
    engine::FileUtils::getInstance().setWritablePath(folder.string());
    getGameSettings()->inTutorial = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    if (size == 0) {
        return 0;
    }
    const Level& chosen = kLevels[data[0] % (sizeof(kLevels) / sizeof(kLevels[0]))];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const LayoutKind kind = VTLMap::layoutKindFor(chosen.level, chosen.world, false);
    LayoutRules::checkEverything(text, kind, {});
    LayoutFile::parse(LayoutFile::mirroredText(text));

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.writeFileAtomically(files.getWritablePath() + VTLMap::kLayoutFile, text);
    VTLMap* level = VTLMap::create(chosen.level, chosen.world);
    level->preSave();
    level->clearStaged();
    VTLMap::destroySharedMap();
    engine::AutoreleasePool::getInstance().drain();
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
