// Feeds bytes as the saved run "vtlmap.vtlmap" beside a fixed layout "randomDungeon.map", restores it as
// the game does when a game scene is built, and saves what came back again.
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
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLMapArchiver.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace {

// The layout the corpus runs were saved with: two rooms joined by doors, 26 x 24 cells with the border.
const char* const kLayout =
    "14,12\n"
    "a small random level: two rooms joined by a door\n"
    ".,wall,0,7,1,\n"
    ":,ground-room,1,0,5,\n"
    "<,stairs-up,0,10,0,\n"
    ">,stairs-down,0,10,0,\n"
    "$,shopkeeper,0,9,0,\n"
    "D,door,0,6,0,\n"
    "\n"
    "..............\n"
    ".:$:::::::>::.\n"
    ".::::::::::::.\n"
    ".::::::::::::.\n"
    "..D...D.......\n"
    ".::::::::::::.\n"
    ".::::<:::::::.\n"
    ".::::::::::::.\n"
    ".::::::::::::.\n"
    ".::::::::::::.\n"
    ".::::::::::::.\n"
    "..............\n";

// Runs once per process. The layout is written here a single time, while the save beside it is
// replaced for each input.
void prepare() {
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerItemsSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerMetaSerializeableTypes();
    registerWorldSerializeableTypes();
    ArchiveWriter::setEchoToStandardOutput(false);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantrels-run-save-fuzz";
    // A folder left by an earlier run is no error, so it is simply used again.
    std::filesystem::create_directories(folder);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Must come before the write below, which reads the path back to build the file name.
    files.setWritablePath(folder.string());
    files.writeFileAtomically(files.getWritablePath() + VTLMap::kLayoutFile, kLayout);
    getGameSettings()->inTutorial = false;
}

}  // namespace

// Each input goes through the disk, because loadMap takes no bytes and finds the save by its fixed
// name in the writable folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The view carries its length, so zero bytes inside the input reach the file, and an empty
    // input asks for an empty file instead of leaving the previous save to be loaded.
    files.writeFileAtomically(files.getWritablePath() + VTLMap::kRunSaveFile,
                              std::string_view(reinterpret_cast<const char*>(data), size));
    // The result serves only as a success test; the map itself is then reached through
    // getSharedMap.
    if (VTLMapArchiver::loadMap() != nullptr) {
        ArchiveWriter writer;
        // The text is not compared with the input, since a restored run need not save back to the
        // same bytes.
        writer.buildArchiveText(VTLMap::getSharedMap());
        // Has to happen while the shared map still exists, so before destroySharedMap.
        VTLMap::getSharedMap()->clearStaged();
    }
    // Runs after a failed load too, so that no shared map is carried into the next input.
    VTLMap::destroySharedMap();
    VTLMessageRouter::sharedMessageController()->clear();
    engine::AutoreleasePool::getInstance().drain();
    // Comes after the drain, when the pool has let go of this input's objects.
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
