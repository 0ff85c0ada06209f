#include <gtest/gtest.h>

#include "engine/time/Director.h"
#include "svn/meta/ScoreScene.h"

namespace {

TEST(ScoreSceneTest, IsMadeAndShownByReplacingTheRunningScene) {
    engine::Director& director = engine::Director::getInstance();
    director.runWithScene(ScoreScene::create());
    director.mainLoop(1.0f / 30.0f);
    auto* built = new ScoreScene();
    built->autorelease();
    director.replaceScene(built);
    director.mainLoop(1.0f / 30.0f);
    EXPECT_EQ(director.getRunningScene(), built);
    director.end();
}

}  // namespace
