#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/AutoreleasePool.h"

#ifdef VTL_GAME_TESTS
#include "svn/actions/ActionsFactories.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/loop/LoopFactories.h"
#include "svn/meta/MetaFactories.h"
#endif

namespace {

// Objects autoreleased by a test are released after it, as the end of a frame would.
class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::getInstance().drain(); }
};

// A home of its own for one run of a test program, inside the build tree: whatever a test writes to
// the home, the XDG folders or the temporary folder stays there and is removed when the run ends.
// Sound and windows go to SDL's dummy drivers, so no test plays or shows anything.
class RunHome {
public:
    RunHome() {
        std::error_code ignored;
        std::filesystem::path parent = std::filesystem::path(VTL_BINARY_DIR) / "test-homes";
        std::filesystem::create_directories(parent, ignored);
        std::string pattern = (parent / "run-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "no run folder under %s; tests use the real home\n", parent.c_str());
            return;
        }
        folder_ = pattern;
        point("HOME", folder_);
        point("XDG_DATA_HOME", folder_ / ".local/share");
        point("XDG_CONFIG_HOME", folder_ / ".config");
        point("TMPDIR", folder_ / "tmp");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~RunHome() {
        std::error_code ignored;
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    RunHome(const RunHome&) = delete;
    RunHome& operator=(const RunHome&) = delete;

private:
    static void point(const char* variable, const std::filesystem::path& folder) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        setenv(variable, folder.c_str(), 1);
    }

    std::filesystem::path folder_;
};

}  // namespace

int main(int argc, char** argv) {
    RunHome home;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    srand48(1);
#ifdef VTL_GAME_TESTS
    // The game's name registries are filled by explicit calls, as at the program start.
    registerEffectsFactories();
    registerActionsFactories();
    registerLoopFactories();
    registerMetaFactories();
#endif
    return RUN_ALL_TESTS();
}
