#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"

namespace engine::timetest {

inline constexpr float kFrame = 1.0f / 30.0f;

// Calls a function on its one step; counts its stops in `stops` when given.
class CallOnce : public ActionInstant {
public:
    static CallOnce* create(std::function<void()> call, int* stops = nullptr) {
        auto* action = new CallOnce();
        action->call_ = std::move(call);
        action->stops_ = stops;
        action->autorelease();
        return action;
    }
    void update(float) override { call_(); }
    void stop() override {
        if (stops_ != nullptr) {
            ++*stops_;
        }
        ActionInstant::stop();
    }

private:
    std::function<void()> call_;
    int* stops_ = nullptr;
};

// Spans a duration and reports every progress value it applies.
class Track : public ActionInterval {
public:
    static Track* create(float duration, std::function<void(float)> onUpdate = {}, int* stops = nullptr) {
        auto* action = new Track();
        action->initWithDuration(duration);
        action->onUpdate_ = std::move(onUpdate);
        action->stops_ = stops;
        action->autorelease();
        return action;
    }
    void update(float progress) override {
        if (onUpdate_) {
            onUpdate_(progress);
        }
    }
    void stop() override {
        if (stops_ != nullptr) {
            ++*stops_;
        }
        ActionInterval::stop();
    }

private:
    std::function<void(float)> onUpdate_;
    int* stops_ = nullptr;
};

// A node that counts its living instances, so that a test sees when the engine lets go.
class CountedNode : public Node {
public:
    static CountedNode* create(int* alive) {
        auto* node = new CountedNode(alive);
        node->autorelease();
        return node;
    }
    ~CountedNode() override { --*alive_; }

private:
    explicit CountedNode(int* alive) : alive_(alive) { ++*alive_; }
    int* alive_;
};

// Resets the director around each test and runs frames at the fixed step.
class DirectorTest : public ::testing::Test {
protected:
    void TearDown() override {
        director().end();
        AutoreleasePool::getInstance().drain();
    }

    static Director& director() { return Director::getInstance(); }

    // A fresh scene, entered by one frame.
    Scene* startScene() {
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        director().mainLoop(kFrame);
        return scene;
    }

    // A plain node added to the running scene.
    Node* addNode(Scene* scene) {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            director().mainLoop(kFrame);
        }
    }
};

}  // namespace engine::timetest
