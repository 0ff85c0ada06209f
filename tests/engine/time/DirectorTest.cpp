/*
 * Checks what one call of mainLoop does and in which order, and how scenes are started, swapped
 * and ended around it. Small helper classes write to a shared log when they are drawn, updated,
 * destroyed, entered or left, so a test can compare the whole sequence at once. A scene change
 * asked for by runWithScene or replaceScene waits for the start of the next frame, while end()
 * takes effect at once.
 */
#include <string>
#include <vector>

#include "TimeTestSupport.h"
#include "engine/backend/Renderer.h"

namespace engine::timetest {
namespace {

using Log = std::vector<std::string>;

// Marks the drawing phase: beginFrame() logs one line for a frame, and the draw calls stay silent
// so that scene contents don't alter the log.
class FrameRenderer : public Renderer {
public:
    explicit FrameRenderer(Log* log) : log_(log) {}
    void beginFrame() override { log_->push_back("draw"); }
    void drawTriangles(const TriangleDraw&) override {}
    void drawText(const TextDraw&) override {}

private:
    Log* log_;
};

// Dies loudly, so that the pool drain shows in the log.
class Droppable : public Ref {
public:
    explicit Droppable(Log* log) : log_(log) {}
    ~Droppable() override { log_->push_back("drain"); }

private:
    Log* log_;
};

class Ticker : public Node {
public:
    static Ticker* create(Log* log) {
        auto* node = new Ticker();
        node->log_ = log;
        node->autorelease();
        return node;
    }
    void update(float) override { log_->push_back("update"); }
    void tick(float) { log_->push_back("timer"); }

private:
    Log* log_ = nullptr;
};

class NamedScene : public Scene {
public:
    static NamedScene* create(std::string name, Log* log) {
        auto* scene = new NamedScene();
        scene->init();
        scene->name_ = std::move(name);
        scene->log_ = log;
        scene->autorelease();
        return scene;
    }
    // Logged before the base call, so the scene's own line comes ahead of whatever the base class
    // sets off on entering.
    void onEnter() override {
        log_->push_back(name_ + " enter");
        Scene::onEnter();
    }
    void onExit() override {
        log_->push_back(name_ + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + " cleanup");
        Scene::cleanup();
    }

private:
    std::string name_;
    Log* log_ = nullptr;
};

class DirectorFrame : public DirectorTest {
protected:
    // Outlives TearDown, where the last scene still reports its exit.
    Log events;
};

TEST_F(DirectorFrame, RunsActionsThenUpdatesThenTimersThenDrainsThenDraws) {
    FrameRenderer renderer(&events);
    Scene* scene = startScene();
    Ticker* ticker = Ticker::create(&events);
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    ticker->schedule(scheduleSelector(&Ticker::tick));
    ticker->runAction(Track::create(10.0f, [&](float) { events.push_back("action"); }));
    (new Droppable(&events))->autorelease();
    director().setRenderer(&renderer);

    // One frame, one line from each phase. The pool is the Droppable's only owner, so its
    // destructor marks the drain, which comes before drawing.
    director().mainLoop(kFrame);

    EXPECT_EQ(events, (Log{"action", "update", "timer", "drain", "draw"}));
}

TEST_F(DirectorFrame, SwapsScenesAtTheNextFrameBoundary) {
    NamedScene* first = NamedScene::create("first", &events);
    director().runWithScene(first);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    director().mainLoop(kFrame);
    EXPECT_EQ(director().getRunningScene(), first);

    NamedScene* second = NamedScene::create("second", &events);
    Node* newcomer = Node::create();
    second->addChild(newcomer);
    // Started before the scene is entered, so it is held back until then. The swap comes ahead of
    // the actions in a frame, and the newcomer steps in the very frame that enters its scene.
    newcomer->runAction(Track::create(1.0f, [&](float) { events.push_back("newcomer steps"); }));
    director().replaceScene(second);
    EXPECT_EQ(director().getRunningScene(), first);
    director().mainLoop(kFrame);

    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_EQ(events, (Log{"first enter", "first exit", "first cleanup", "second enter", "newcomer steps"}));
}

TEST_F(DirectorFrame, CountsFramesFromOneDuringTheirCallbacks) {
    Scene* scene = startScene();
    unsigned seen = 0;
    addNode(scene)->runAction(CallOnce::create([&] { seen = director().getFrameCount(); }));
    director().mainLoop(kFrame);
    // startScene() has used frame 1. The counter goes up before the callbacks run, so this one
    // sees 2.
    EXPECT_EQ(seen, 2u);
}

TEST_F(DirectorFrame, PauseStopsTimeButStillDrawsAndDrains) {
    FrameRenderer renderer(&events);
    Scene* scene = startScene();
    Ticker* ticker = Ticker::create(&events);
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    std::vector<float> progress;
    ticker->runAction(Track::create(3 * kFrame, [&](float p) { progress.push_back(p); }));
    director().setRenderer(&renderer);
    director().mainLoop(kFrame);
    events.clear();

    director().pause();
    (new Droppable(&events))->autorelease();
    frames(2);
    // Two paused frames draw twice but show one drain, as the Droppable dies just once; no update
    // line appears.
    EXPECT_EQ(events, (Log{"drain", "draw", "draw"}));
    EXPECT_EQ(progress.size(), 1u);

    director().resume();
    frames(2);
    ASSERT_EQ(progress.size(), 3u);
    // Paused time is not made up for: the track goes on from 1/3 to 2/3, then to 1.
    EXPECT_FLOAT_EQ(progress[1], 2.0f / 3.0f);
    EXPECT_EQ(progress[2], 1.0f);
    EXPECT_EQ(ticker->numberOfRunningActions(), 0u);
}

TEST_F(DirectorFrame, EndExitsTheSceneAndLetsAFreshOneRun) {
    int alive = 0;
    NamedScene* first = NamedScene::create("first", &events);
    director().runWithScene(first);
    director().mainLoop(kFrame);
    first->addChild(CountedNode::create(&alive));
    first->getChildren()[0]->runAction(Track::create(5.0f));

    director().end();
    // The child still has the pool's reference from create(), as no frame has run since, so it
    // can't die before this drain.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(events, (Log{"first enter", "first exit", "first cleanup"}));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getFrameCount(), 0u);

    Scene* next = startScene();
    int steps = 0;
    addNode(next)->runAction(Track::create(1.0f, [&](float) { ++steps; }));
    frames(2);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(steps, 2);
}

TEST_F(DirectorFrame, CallbackMayEndTheWholeScene) {
    int alive = 0;
    Scene* scene = startScene();
    CountedNode* doomed = CountedNode::create(&alive);
    scene->addChild(doomed);
    int laterSteps = 0;
    doomed->runAction(CallOnce::create([&] {
        director().end();
        // Still alive until the call returns.
        EXPECT_EQ(doomed->getParent(), scene);
        EXPECT_FALSE(doomed->isRunning());
    }));
    // Its target comes after the doomed node in the same frame, so end() must drop this action
    // before its turn.
    addNode(scene)->runAction(Track::create(1.0f, [&](float) { ++laterSteps; }));
    AutoreleasePool::getInstance().drain();

    director().mainLoop(kFrame);

    EXPECT_EQ(alive, 0);
    EXPECT_EQ(laterSteps, 0);
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST_F(DirectorFrame, CallbackMayReplaceTheScene) {
    NamedScene* first = NamedScene::create("first", &events);
    director().runWithScene(first);
    director().mainLoop(kFrame);
    NamedScene* second = NamedScene::create("second", &events);
    first->addChild(Node::create());
    // The pool holds the second scene until this frame's drain. The callback runs ahead of that,
    // so by then the director has the scene and keeps it for the swap in the next frame.
    first->getChildren()[0]->runAction(CallOnce::create([&] { director().replaceScene(second); }));

    director().mainLoop(kFrame);
    EXPECT_EQ(director().getRunningScene(), first);
    director().mainLoop(kFrame);
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_EQ(events, (Log{"first enter", "first exit", "first cleanup", "second enter"}));
}

}  // namespace
}  // namespace engine::timetest
