// Turns bytes into what reaches the title from outside: controller reports and stick positions for any
// player number, typed bytes of any value, runs of frames, and the outcomes of the background picture
// loads (arrived, failed or still held). The first byte says whether a saved run exists, so Continue is
// offered. Whatever arrives, a title replaces itself with at most one game scene.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/headless/HeldImageLoader.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextInput.h"
#include "engine/scene/TextureCache.h"
#include "engine/time/Director.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/meta/TitleScene.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// prepare() passes the addresses of these three to engine singletons once per process, so they
// have to outlive a single input.
engine::RecordingRenderer renderer;
engine::RecordingAudioDevice audio;
engine::HeldImageLoader loads;

// A cursor over the input. Reading past the end gives 0 instead of failing, so an operation cut
// short by the end of the input still runs, with zeros for its missing arguments, and run() stops
// at its next look at empty().
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    // Takes four bytes as the bit pattern of a float, so NaN, infinities and denormals can come
    // out as well as plain numbers. On a little-endian machine 00 00 80 3f gives 1.0.
    float anyFloat() {
        std::uint8_t raw[4] = {byte(), byte(), byte(), byte()};
        float value = 0.0f;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void prepare() {
    registerMetaSerializeableTypes();
    ArchiveWriter::setEchoToStandardOutput(false);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantrels-title-input-fuzz";
    std::filesystem::create_directories(folder);
    engine::FileUtils::getInstance().setWritablePath(folder.string());
    engine::View& view = engine::View::getInstance();
    view.setFrameSize(engine::View::kDefaultDesignSize);
    view.setDesignResolutionSize(engine::View::kDefaultDesignSize);
    engine::Director& director = engine::Director::getInstance();
    view.applyTo(director);
    director.setRenderer(&renderer);
    engine::AudioEngine::getInstance().setDevice(&audio);
    engine::TextureCache::getInstance().setAsyncLoader(&loads);
}

// Counts the game scenes that have run; a scene is kept so that a new one cannot reuse its address.
class GameSceneWatch {
public:
    // Calling this again while the same game scene runs adds nothing. A scene that came and went
    // between two calls would not be counted, so frames() looks after each frame.
    void look() {
        auto* game = dynamic_cast<GameScene*>(engine::Director::getInstance().getRunningScene());
        if (game != nullptr && game != last_.get()) {
            last_ = game;
            ++count_;
        }
    }
    int count() const { return count_; }

private:
    engine::RefPtr<GameScene> last_;
    int count_ = 0;
};

void frames(int count, GameSceneWatch& watch) {
    for (int i = 0; i < count; ++i) {
        engine::Director::getInstance().mainLoop(kFrame);
        // What the frame recorded is dropped at once, so that long runs of frames do not pile up
        // draws and sounds.
        renderer.clear();
        audio.clearCalls();
        watch.look();
    }
}

// Plays operations until the input is used up. The remainder of the first byte by 6 picks the
// operation and some cases reuse its upper bits as a parameter. Each pass takes at least that
// byte, so the loop ends.
void run(Bytes& bytes, GameSceneWatch& watch) {
    while (!bytes.empty()) {
        const std::uint8_t op = bytes.byte();
        switch (op % 6) {
            case 0: {
                // The signed remainder runs from -5 to 5, which covers the real pads and numbers
                // on both sides of them: 0xff is -1 and gives player -1, 0x0a gives player 4.
                const int player = static_cast<std::int8_t>(bytes.byte()) % 6;
                const unsigned flags = bytes.byte() | (bytes.byte() << 8u);
                // Bits 0 to 12 become the thirteen buttons in the entry's order; the top three of
                // the sixteen have no effect.
                auto flag = [flags](int bit) -> jboolean { return (flags >> bit) & 1u; };
                Java_com_cindral_VTL_VantrelsOuya_updateController(
                    nullptr, nullptr, player, flag(0), flag(1), flag(2), flag(3), flag(4), flag(5), flag(6),
                    flag(7), flag(8), flag(9), flag(10), flag(11), flag(12), 0);
                break;
            }
            case 1: {
                const int player = static_cast<std::int8_t>(bytes.byte()) % 6;
                const float x = bytes.anyFloat(), y = bytes.anyFloat();
                Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(nullptr, nullptr, player, x, y,
                                                                            0.0f, 0.0f, 0.0f, 0.0f);
                break;
            }
            case 2: {
                // One to four bytes: 7 gives 1 + 3 = 4. The text may hold zero bytes and has no
                // terminator at full length, so the length goes along with it.
                const std::size_t length = 1 + bytes.byte() % 4;
                char text[4] = {};
                for (std::size_t i = 0; i < length; ++i) {
                    text[i] = static_cast<char>(bytes.byte());
                }
                engine::TextInputHook::getInstance().insertText(text, static_cast<int>(length));
                break;
            }
            case 3:
                // The upper five bits give 1 to 32 frames: op 27 has remainder 3, and 27 >> 3 = 3
                // makes 4 frames.
                frames(1 + (op >> 3), watch);
                break;
            case 4:
                // The top bit decides how the next held load ends: op 4 lets it arrive, op 130
                // (also remainder 4) makes it fail.
                if ((op & 0x80) != 0) {
                    loads.failNext();
                } else {
                    loads.releaseNext();
                }
                break;
            default:
                loads.releaseAll();
                // One to four seconds of frames at 30 a second: op 5 gives 30 frames, op 29 gives
                // 30 * (1 + 3) = 120.
                frames(30 * (1 + (op >> 3) % 4), watch);
                break;
        }
        watch.look();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    engine::LogCapture quiet;
    Bytes bytes(data, size);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string runSave = files.getWritablePath() + VTLMap::kRunSaveFile;
    // The folder is shared by successive inputs, so a save left by the last one has to go before
    // this input decides whether there is one.
    std::filesystem::remove(runSave);
    if ((bytes.byte() & 1) != 0) {
        files.writeFileAtomically(runSave, "a run saved before the title was made");
    }
    resetGameSettings();
    GameSceneWatch watch;
    {
        auto* title = new TitleScene();
        title->autorelease();
        engine::Director::getInstance().runWithScene(title);
        frames(1, watch);
        run(bytes, watch);
        // Two more frames let a scene change asked for by the last operation take effect and be
        // counted.
        frames(2, watch);
    }
    // No game scene at all is a normal outcome, since many inputs do not start a run. A second one
    // aborts, which the fuzzer reports as a crash.
    if (watch.count() > 1) {
        std::abort();
    }
    engine::Director::getInstance().end();
    // Empties the queue of held loads, so that none of this title's pictures completes during the
    // next input.
    while (loads.failNext()) {
    }
    VTLMessageRouter::sharedMessageController()->clear();
    VTLMap::destroySharedMap();
    // The controller records are shared across inputs and numbered from 1. A button, stick or lock
    // timer left over would make the next input's result depend on this one.
    for (int n = 1; n <= ConsoleController::kControllers; ++n) {
        getController(n)->clear();
        getController(n)->updateJoystick(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        getController(n)->setLockTimer(0.0f);
    }
    resetGameSettings();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
