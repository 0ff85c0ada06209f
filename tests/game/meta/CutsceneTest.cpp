/*
 * Plays a three-frame cutscene by hand against an image loader that holds each load until the test
 * releases or fails it. A frame starts only when the frame before it has ended its timeline and
 * its own pictures have arrived, and the tests bring these two events about in different orders.
 * The fake show records what the base class does: the frames started, the sprites of the running
 * frame and the number of finishes. The fixture hooks the loader into the shared texture cache, so
 * it has to be in place before a show starts and unhooked before the fixture goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/data/String.h"
#include "engine/headless/HeldImageLoader.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "svn/meta/Cutscene.h"

namespace {

// A three-frame show whose frames list the given pictures; each started frame puts its sprites into
// the scene, and the test ends each frame's timeline itself.
class FakeShow : public engine::Scene, public Cutscene {
public:
    // The pool holds the only reference that create leaves behind, so a show lives until the pool
    // is drained or its scope ends. The pictures have to be set before startCutscene, which asks
    // for frame 1's list at once.
    static FakeShow* create(std::vector<std::vector<std::string>> pictures) {
        auto* show = new FakeShow();
        show->init();
        show->pictures_ = std::move(pictures);
        show->frameCount = 3;
        show->autorelease();
        return show;
    }

    void populateAssetsForFrame(int frame) override {
        // Frames count from 1 and the lists from 0, so frame 2 reads pictures_[1]. A frame outside
        // the lists adds nothing and therefore has nothing to wait for.
        if (frame >= 1 && frame <= static_cast<int>(pictures_.size())) {
            for (const std::string& name : pictures_[static_cast<std::size_t>(frame - 1)]) {
                pendingAssets->addObject(engine::String::create(name));
            }
        }
    }
    void runNextFrame() override {
        // The base step comes first: currentFrame and frameAssets are read below as those of the
        // frame that has just started.
        Cutscene::runNextFrame();
        started.push_back(currentFrame);
        shown.clear();
        for (std::size_t i = 0; i < frameAssets->count(); ++i) {
            engine::Sprite* sprite = retrieveAsset(static_cast<int>(i));
            addChild(sprite);
            // The counted reference keeps a sprite alive for the checks even after the show has
            // taken it out of the scene.
            shown.emplace_back(sprite);
        }
    }
    // Only counts, so a second finish would show up as 2 and the scene stays in place for further
    // calls.
    void cutsceneFinished() override { ++finished; }
    // As the finale's skip does: the running frame becomes the last.
    void makeRunningFrameLast() { currentFrame = frameCount; }

    std::vector<int> started;
    std::vector<engine::RefPtr<engine::Sprite>> shown;
    int finished = 0;

private:
    std::vector<std::vector<std::string>> pictures_;
};

class CutsceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource root and the texture cache are shared by the whole process, so the old root
        // is kept here and put back in TearDown.
        oldRoot_ = engine::FileUtils::getInstance().getResourceRoot();
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/scenes");
        engine::TextureCache::getInstance().setAsyncLoader(&loads);
    }
    void TearDown() override {
        // The loader is a member of the fixture while the cache outlives it, so the cache must let
        // go of it first. Draining the pool then releases the shows the test made.
        engine::TextureCache::getInstance().setAsyncLoader(nullptr);
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils::getInstance().setResourceRoot(oldRoot_);
    }
    static std::vector<std::string> namesOf(const std::vector<engine::RefPtr<engine::Sprite>>& sprites) {
        std::vector<std::string> names;
        for (const engine::RefPtr<engine::Sprite>& sprite : sprites) {
            names.push_back(sprite->getDisplayName());
        }
        return names;
    }

    engine::HeldImageLoader loads;

private:
    std::string oldRoot_;
};

// With nothing to wait for, frame 1 runs before startCutscene returns, and frame 2's first picture
// is already asked for. Ending frame 1 later starts frame 2 inside endCurrentFrame, as both of its
// pictures have arrived by then.
TEST_F(CutsceneTest, AFirstFrameWithoutPicturesStartsInsideStartAndTheNextFrameLoadsMeanwhile) {
    FakeShow* show = FakeShow::create({{}, {"wide.png", "tall.png"}, {}});
    show->startCutscene();
    EXPECT_EQ(show->started, std::vector<int>{1});
    EXPECT_EQ(loads.pendingNames(), std::vector<std::string>{"wide.png"}) << "one load at a time, in order";
    loads.releaseNext();
    EXPECT_EQ(loads.pendingNames(), std::vector<std::string>{"tall.png"});
    loads.releaseNext();
    EXPECT_EQ(show->started, std::vector<int>{1}) << "frame 1's timeline has not ended";
    show->endCurrentFrame();
    EXPECT_EQ(show->started, (std::vector<int>{1, 2}));
    EXPECT_EQ(namesOf(show->shown), (std::vector<std::string>{"wide.png", "tall.png"}));
}

// Here the timeline ends before the pictures are complete, so the start of frame 2 falls to the
// load that completes the list and not to endCurrentFrame.
TEST_F(CutsceneTest, ALateLastPictureStartsTheNextFrameInItsOwnStepAndTakesTheOldSpritesAway) {
    FakeShow* show = FakeShow::create({{"wide.png"}, {"tall.png", "wide.png"}, {}});
    show->startCutscene();
    EXPECT_TRUE(show->started.empty()) << "frame 1 waits for its picture";
    loads.releaseNext();
    ASSERT_EQ(show->started, std::vector<int>{1});
    // A reference of its own, because starting frame 2 clears the shown list and removes this
    // sprite from its parent.
    engine::RefPtr<engine::Sprite> first = show->shown.at(0);

    loads.releaseNext();
    show->endCurrentFrame();
    EXPECT_EQ(show->started, std::vector<int>{1}) << "the last picture of frame 2 is still loading";
    EXPECT_EQ(first->getParent(), show) << "frame 1's last state stays on screen";
    loads.releaseNext();
    EXPECT_EQ(show->started, (std::vector<int>{1, 2}));
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(CutsceneTest, PicturesComeInListingOrderAndAFileListedTwiceGivesTwoSprites) {
    FakeShow* show = FakeShow::create({{"tall.png", "wide.png", "tall.png"}, {}, {}});
    show->startCutscene();
    loads.releaseAll();
    ASSERT_EQ(show->shown.size(), 3u);
    EXPECT_EQ(namesOf(show->shown), (std::vector<std::string>{"tall.png", "wide.png", "tall.png"}));
    // The names are equal, so only comparing the pointers tells two sprites from one used twice.
    EXPECT_NE(show->shown[0], show->shown[2]);
    EXPECT_EQ(show->shown[1]->getContentSize(), engine::Size(4.0f, 2.0f));
    // The frame has assets 0 to 2. Index 3 still yields a sprite, so a caller gets the placeholder
    // and no null.
    EXPECT_TRUE(show->retrieveAsset(3)->isShowingPlaceholder()) << "a picture the frame does not have";
}

// The first two ends start frames 2 and 3, the third finishes the show, and the fourth must change
// nothing.
TEST_F(CutsceneTest, TheLastFrameFinishesOnceAndNoFrameFollowsIt) {
    FakeShow* show = FakeShow::create({{}, {}, {}});
    show->startCutscene();
    show->endCurrentFrame();
    show->endCurrentFrame();
    EXPECT_EQ(show->finished, 0);
    show->endCurrentFrame();
    show->endCurrentFrame();
    EXPECT_EQ(show->started, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(show->finished, 1);
}

// The failed load still takes slot 1, so tall.png keeps index 2 and later calls by index find the
// right picture.
TEST_F(CutsceneTest, AFailedLoadShowsThePlaceholderInItsPlaceAndTheShowGoesOn) {
    engine::LogCapture log;
    FakeShow* show = FakeShow::create({{"wide.png", "lost-for-good.png", "tall.png"}, {}, {}});
    show->startCutscene();
    loads.releaseNext();
    loads.failNext();
    loads.releaseNext();
    ASSERT_EQ(show->started, std::vector<int>{1});
    ASSERT_EQ(show->shown.size(), 3u);
    EXPECT_FALSE(show->shown[0]->isShowingPlaceholder());
    EXPECT_TRUE(show->shown[1]->isShowingPlaceholder());
    EXPECT_FALSE(show->shown[2]->isShowingPlaceholder());
    EXPECT_EQ(log.count("lost-for-good.png"), 1);
}

// The move to frame 2 is already waiting for wide.png when the running frame becomes number 3, the
// last. The arrival must therefore check the frame again and finish instead of starting another
// one.
TEST_F(CutsceneTest, AFrameMadeTheLastWhileTheNextOnesPicturesLoadFinishesWhenTheyArrive) {
    FakeShow* show = FakeShow::create({{}, {"wide.png"}, {}});
    show->startCutscene();
    show->endCurrentFrame();
    show->makeRunningFrameLast();
    loads.releaseAll();
    EXPECT_EQ(show->started, std::vector<int>{1}) << "no frame beyond the last";
    EXPECT_EQ(show->finished, 1);
    show->endCurrentFrame();
    EXPECT_EQ(show->finished, 1);
}

TEST_F(CutsceneTest, LoadsThatArriveAfterAStopOrTheShowsEndAreDropped) {
    FakeShow* stopped = FakeShow::create({{"wide.png"}, {}, {}});
    stopped->startCutscene();
    stopped->stopCutscene();
    loads.releaseAll();
    // Neither the late picture nor the end of a timeline may revive a stopped show.
    stopped->endCurrentFrame();
    EXPECT_TRUE(stopped->started.empty());
    EXPECT_EQ(stopped->finished, 0);

    engine::WeakRef<FakeShow> gone;
    {
        // Leaving this block drains the scope's pool and with it the show's only counted
        // reference, while wide.png is still held.
        engine::AutoreleasePool::Scope scope;
        FakeShow* show = FakeShow::create({{"wide.png", "tall.png"}, {}, {}});
        show->startCutscene();
        gone = show;
    }
    ASSERT_FALSE(gone) << "the pending load does not keep the scene";
    // The count is 1 because tall.png would be asked for only after wide.png had been handled by a
    // living show.
    EXPECT_EQ(loads.releaseAll(), 1) << "the held load completes into nothing and asks for no other";
}

}  // namespace
