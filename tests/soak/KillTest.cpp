#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "support/ScratchFolder.h"
#include "tools/soak/SanitizedBuild.h"
#include "tools/soak/SaveCheck.h"

// The driver plays in a process of its own and is killed with SIGKILL at a seeded moment, again and
// again in one save folder; after each kill the settings and the run save must restore as whole files
// and no temporary file may outlive the next start.
namespace {

constexpr bool kSanitized = kSanitizedBuild;
// Each driver lives long enough to reach the levels, where the run is saved, before it is killed; a
// sanitized build starts many times slower.
constexpr int kKills = kSanitized ? 6 : 20;
constexpr int kShortestLifeMs = kSanitized ? 2000 : 50;
constexpr int kLongestLifeMs = kSanitized ? 6000 : 900;

pid_t startDriver(long seed, const std::string& folder) {
    const pid_t child = fork();
    if (child != 0) {
        return child;
    }
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const std::string seedText = std::to_string(seed);
    execl(VTL_SOAK_PROGRAM, VTL_SOAK_PROGRAM, "--seed", seedText.c_str(), "--turns", "100000",
          "--no-frame-budget", "--save-dir", folder.c_str(), "--resources", VTL_BUILD_RESOURCES_DIR,
          static_cast<char*>(nullptr));
    _exit(127);
}

TEST(SoakKill, EveryKillLeavesTheSettingsAndTheRunSaveWholeAndNoTemporaryFileBehind) {
    const std::string folder = scratchFolder("soak-kill");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    unsigned short lives[3] = {29, 11, 0x330e};
    int killed = 0;
    int intact = 0;
    int torn = 0;
    for (int attempt = 0; attempt < kKills; ++attempt) {
        const pid_t driver = startDriver(100 + attempt, folder);
        ASSERT_GT(driver, 0);
        const long lifeMs = kShortestLifeMs + nrand48(lives) % (kLongestLifeMs - kShortestLifeMs);
        usleep(static_cast<useconds_t>(lifeMs * 1000));
        kill(driver, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(driver, &status, 0), driver);
        killed += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 1 : 0;
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "the driver did not start";

        const SaveCheck check = SaveCheck::run(folder, VTL_BUILD_RESOURCES_DIR);
        if (check.intact()) {
            ++intact;
        } else {
            ++torn;
            ADD_FAILURE() << "kill " << attempt << " after " << lifeMs << " ms: " << check.summary();
        }
    }
    std::cout << "kills: tries " << kKills << " killed " << killed << " intact " << intact << " torn " << torn
              << "\n";
    EXPECT_EQ(torn, 0);
    EXPECT_GT(killed, 0) << "every run ended before its kill";
}

}  // namespace
