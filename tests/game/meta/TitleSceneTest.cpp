#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/time/Director.h"
#include "svn/meta/TitleScene.h"
#include "svn/world/VTLMap.h"

namespace {

TEST(TitleSceneTest, MakingATitleEndsTheLevelThatIsLeftEvenWhileItsSceneStillHoldsIt) {
    engine::RefPtr<engine::Node> oldScene = engine::Node::create();
    VTLMap* level = VTLMap::create(2, 1);
    oldScene->addChild(level);
    engine::WeakRef<VTLMap> watched(level);

    auto* title = new TitleScene();
    title->autorelease();

    EXPECT_EQ(VTLMap::getSharedMap(), nullptr);
    EXPECT_EQ(oldScene->getChildrenCount(), 0u);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(watched) << "nothing else keeps the level";
}

TEST(TitleSceneTest, WithoutALevelTheTitleIsMadeAndShown) {
    auto* title = new TitleScene();
    title->autorelease();
    engine::Director& director = engine::Director::getInstance();
    director.runWithScene(title);
    director.mainLoop(1.0f / 30.0f);
    EXPECT_EQ(director.getRunningScene(), title);
    director.end();
}

}  // namespace
