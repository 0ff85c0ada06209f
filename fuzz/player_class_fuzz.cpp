// Feeds bytes as the class file "PlayerClasses.plist" and sets up a player of every class from it, in
// the difficulty and mode the first byte picks, with the item catalogue of the tests' players.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/PropertyList.h"
#include "engine/io/FileUtils.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/PassiveStatSkills.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"

namespace {

void prepare() {
    const std::string source = __FILE__;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(source.substr(0, source.rfind("/fuzz/")) + "/tests/fixtures/players");
    std::string writable = (std::filesystem::temp_directory_path() / "vtl-player-class-fuzz-XXXXXX").string();
    if (mkdtemp(writable.data()) != nullptr) {
        files.setWritablePath(writable);
    }
    registerPassiveStatSkills();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    const int mode = size > 0 ? data[0] : 0;
    GameSettings* settings = getGameSettings();
    settings->difficulty = mode % 4;
    settings->inTutorial = (mode & 0x10) != 0;
    {
        engine::RefPtr<engine::Ref> root =
            engine::PropertyList::readData(reinterpret_cast<const char*>(data), size);
        for (int playerClass = NoPlayerClass; playerClass <= AllPlayerClasses; ++playerClass) {
            engine::RefPtr<Player> player = Player::create();
            player->initWithPlayerClass(static_cast<PlayerClass>(playerClass), root.get());
            player->gainXP(1000);
        }
    }
    VTLMessageRouter::sharedMessageController()->clear();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
