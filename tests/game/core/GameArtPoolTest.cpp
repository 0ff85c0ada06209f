#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "svn/core/GameArtPool.h"

namespace {

// The sheet names of the cache's "could not be read" lines, in order.
std::vector<std::string> unreadSheets(const engine::LogCapture& log) {
    const std::string head = "sprite sheet '";
    const std::string tail = "' could not be read";
    std::vector<std::string> names;
    for (const engine::LogLine& line : log.lines()) {
        std::size_t end = line.text.find(tail);
        if (line.text.rfind(head, 0) == 0 && end != std::string::npos) {
            names.push_back(line.text.substr(head.size(), end - head.size()));
        }
    }
    return names;
}

}  // namespace

// The pool loads once per process, so the whole story is one test. The fixture folder holds only
// "multiplayer-coins.plist": every other sheet fails and shows its place in the order.
TEST(GameArtPoolTest, LoadsEverySheetOnceInOrderEvenWhenSheetsFail) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string previousRoot = files.getResourceRoot();
    files.setResourceRoot(VTL_FIXTURES_DIR "/anim/pool");

    engine::LogCapture log;
    initializeGameArtPool();
    std::vector<std::string> failed = unreadSheets(log);

    ASSERT_EQ(failed.size(), 67u);
    EXPECT_EQ(failed.front(), "hud-border.plist");
    EXPECT_EQ(failed.back(), "glassbreak.plist");
    EXPECT_EQ(failed[26], "Satan's Bodyguard.plist");
    EXPECT_EQ(failed[64], "skill-icons-bruiser.plist");
    EXPECT_EQ(failed[65], "monster-idles.plist");
    EXPECT_EQ(std::set<std::string>(failed.begin(), failed.end()).size(), failed.size());
    EXPECT_NE(engine::SpriteFrameCache::getInstance().spriteFrameByName("pool-coin_02.png"), nullptr);

    log.clear();
    std::size_t frames = engine::SpriteFrameCache::getInstance().count();
    initializeGameArtPool();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().count(), frames);

    files.setResourceRoot(previousRoot);
}
