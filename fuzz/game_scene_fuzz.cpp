// Feeds bytes as the saved run "vtlmap.vtlmap" beside the layout it was saved with, builds a game scene
// over it as a continued game does (a run that does not restore gives a new level instead), and plays
// one turn headless: the player passes through controller 1 and the frames run until the turn ends.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextureCache.h"
#include "engine/time/Director.h"
#include "svn/actions/ActionsFactories.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/PassiveStatSkills.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameScene.h"
#include "svn/loop/LoopFactories.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/world/VTLMap.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace {

// At this step the 120 frames of kTurnFrames come to 4 s, one second more than the watchdog needs.
constexpr float kFrame = 1.0f / 30.0f;
// The watchdog ends a stalled turn after 3 s; a turn gets a little longer than that.
constexpr int kTurnFrames = 120;

// The layout the corpus runs were saved with: the flow fixtures' one room, drawn mirrored.
const char* const kLayout =
    "16,11\n"
    "one open room with the stairs up in the middle of its top wall\n"
    ".,wall,0,7,1,\n"
    ":,ground-room,1,0,5,\n"
    "<,stairs-up,0,10,0,\n"
    ">,stairs-down,0,10,0,\n"
    "$,shopkeeper,0,9,0,\n"
    "\n"
    "\n"
    "................\n"
    ".::::::<:::::::.\n"
    ".::::::::::::::.\n"
    ".::::::::::::::.\n"
    ".::::::::::::::.\n"
    ".::::::::::::::.\n"
    ".::::::::::::::.\n"
    ".::::::::::::::.\n"
    ".::::::::::::::.\n"
    ".>::::::::::::$.\n"
    "................\n";

// It registers for turn ends alone, so any message it receives sets the flag without a look at its
// type. The flag is never reset; each turn needs a new watch.
class TurnWatch : public VTLController {
public:
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeTurnEnded); }
    void updateWithMessage(VTLMessage*) override { ended = true; }
    bool ended = false;
};

// Runs once per process. All types and factories are registered before the first scene is built,
// since restoring a run and building its controllers draw on them.
void prepare() {
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerItemsSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerMetaSerializeableTypes();
    registerWorldSerializeableTypes();
    registerPassiveStatSkills();
    registerEffectsFactories();
    registerActionsFactories();
    registerLoopFactories();
    ArchiveWriter::setEchoToStandardOutput(false);
    // Two steps up from this source file is the folder that holds both fuzz and tests. If the
    // compiler was given a relative path, the result is relative too and depends on the working
    // directory.
    const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot((source / "tests" / "fixtures" / "flow").string());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantrels-game-scene-fuzz";
    std::filesystem::create_directories(folder);
    files.setWritablePath(folder.string());
    GameSettings* settings = getGameSettings();
    settings->inTutorial = false;
    // Only the first slot has a class, so a new level starts with a single player.
    settings->pcMap = {PlayerClassWizard, NoPlayerClass, NoPlayerClass, NoPlayerClass};
}

// Reports controller 1 with every button up except, when asked, the face-left one, which is the
// pass.
void report(bool faceLeft) {
    Java_com_cindral_VTL_VantrelsOuya_updateController(nullptr, nullptr, 1, false, false, false, faceLeft,
                                                       false, false, false, false, false, false, false, false,
                                                       false, 0);
}

// The first frame lets the scene start before the watch registers and the button goes down. A
// frame then runs between press and release, so the game gets to see the button held.
void playOneTurn() {
    engine::Director& director = engine::Director::getInstance();
    director.mainLoop(kFrame);
    engine::RefPtr<TurnWatch> watch(new TurnWatch());
    // The new object starts with one reference and RefPtr adds its own; releasing the first leaves
    // watch as the sole owner.
    watch->release();
    watch->registerForMessages();
    getController(1)->setLockTimer(0.0f);
    report(true);
    director.mainLoop(kFrame);
    report(false);
    // Stops at the turn's end or when the frames run out, so a turn that never ends cannot hang
    // the run.
    for (int frame = 0; frame < kTurnFrames && !watch->ended; ++frame) {
        director.mainLoop(kFrame);
    }
    watch->unregisterForMessages();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Both files are written again for each input, so whatever a played turn saved over them does
    // not carry into the next.
    files.writeFileAtomically(files.getWritablePath() + VTLMap::kLayoutFile, kLayout);
    files.writeFileAtomically(files.getWritablePath() + VTLMap::kRunSaveFile,
                              std::string_view(reinterpret_cast<const char*>(data), size));
    auto* scene = new GameScene(nullptr);
    scene->autorelease();
    engine::Director::getInstance().runWithScene(scene);
    playOneTurn();
    // The director stops first, while the map and messages its scene uses still exist. Controller
    // 1 outlives the scene and is cleared by hand. Textures go last, after the pool has released
    // the objects that may hold them.
    engine::Director::getInstance().end();
    VTLMap::destroySharedMap();
    VTLMessageRouter::sharedMessageController()->clear();
    getController(1)->clear();
    engine::AutoreleasePool::getInstance().drain();
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
