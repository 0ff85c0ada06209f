#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/world/Actor.h"

// An actor with two floats of its own for meters to watch.
class WatchedActor : public Actor {
public:
    static WatchedActor* create() {
        auto* actor = new WatchedActor();
        actor->autorelease();
        return actor;
    }
    float rollMeleeDamage() override { return 0.0f; }
    float rollRangedDamage() override { return 0.0f; }
    int getSerializeableType() const override { return 0; }

    float value = 0.0f;
    float maximum = 0.0f;
};

// A running scene drawn into a recording renderer at 30 frames a second, with the interface fixtures as
// the resource root. Pictures the fixtures lack draw as the engine's placeholder.
class InterfaceTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/interface");
        director().setWinSizeInPixels(engine::Size(1280.0f, 720.0f));
        director().runWithScene(engine::Scene::create());
        director().setRenderer(&renderer_);
        director().mainLoop(0.0f);
    }

    void TearDown() override {
        director().end();
        engine::AutoreleasePool::getInstance().drain();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }
    engine::Scene* scene() const { return director().getRunningScene(); }

    void frame(float dt = kFrame) {
        director().mainLoop(dt);
        elapsed_ += dt;
    }

    // Frames of 1/30 s until `seconds` have passed since the test began.
    void advanceTo(float seconds) {
        while (elapsed_ < seconds - 1e-4f) {
            frame();
        }
    }

    // The recorded calls of one kind and name, in drawing order.
    std::vector<const engine::RecordingRenderer::Call*> drawn(std::string_view kind,
                                                              std::string_view name = {}) const {
        return renderer_.findAll(kind, name);
    }

    engine::RecordingRenderer renderer_;
    float elapsed_ = 0.0f;
};
