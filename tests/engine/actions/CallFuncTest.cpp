/*
 * Checks when a callback action fires, what it passes on, how long it holds its object and what
 * create() refuses. The listener logs its calls and counts its living instances through a counter
 * in the test, which can still be read after the listener is gone.
 */
#include "ActionTestSupport.h"
#include "engine/base/Log.h"

namespace engine::actiontest {
namespace {

// Counts its living instances and records how its callbacks were called.
class Listener : public Ref {
public:
    explicit Listener(int* alive) : alive_(alive) { ++*alive_; }
    ~Listener() override { --*alive_; }

    void onPlain() { calls.push_back("plain"); }
    void onNode(Node* node) {
        calls.push_back("node");
        nodes.push_back(node);
    }
    void onData(Node* node, void* data) {
        calls.push_back("data");
        nodes.push_back(node);
        datas.push_back(data);
    }

    Log calls;
    std::vector<Node*> nodes;
    std::vector<void*> datas;

private:
    int* alive_;
};

// Used with pointers to Listener's members, so create() has to accept an object of a derived
// class.
class SpecialListener : public Listener {
public:
    using Listener::Listener;
};

using CallFuncAction = ActionTest;

TEST_F(CallFuncAction, CallsEachMemberFormOnItsFirstStepNotAtItsStart) {
    int alive = 0;
    RefPtr<SpecialListener> listener(new SpecialListener(&alive));
    // The RefPtr holds a reference of its own, so the one from `new` is given up.
    listener->release();
    int data = 7;
    CallFunc* actions[] = {CallFunc::create(listener.get(), &Listener::onPlain),
                           CallFunc::create(listener.get(), &Listener::onNode),
                           CallFunc::create(listener.get(), &Listener::onData, &data)};
    for (CallFunc* action : actions) {
        action->startWithTarget(node());
    }
    EXPECT_TRUE(listener->calls.empty());
    for (CallFunc* action : actions) {
        // A step of no time at all is enough to fire the callback and finish the action.
        action->step(0.0f);
        EXPECT_TRUE(action->isDone());
        action->stop();
    }
    EXPECT_EQ(listener->calls, (Log{"plain", "node", "data"}));
    // Two nodes for three calls, since the plain form is passed none.
    EXPECT_EQ(listener->nodes, (std::vector<Node*>{node(), node()}));
    EXPECT_EQ(listener->datas, (std::vector<void*>{&data}));
}

TEST_F(CallFuncAction, KeepsItsObjectAliveUntilTheActionIsDestroyed) {
    int alive = 0;
    auto* listener = new Listener(&alive);
    RefPtr<CallFunc> action(CallFunc::create(listener, &Listener::onPlain));
    // From here the action alone keeps the listener alive; the raw pointer stays usable until
    // action.reset().
    listener->release();
    AutoreleasePool::getInstance().drain();
    ASSERT_EQ(alive, 1);

    play(action.get(), node());
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(listener->calls, (Log{"plain"}));
    EXPECT_EQ(alive, 1);

    action.reset();
    EXPECT_EQ(alive, 0);
}

TEST_F(CallFuncAction, RefusesAMissingObjectOrFunction) {
    LogCapture capture;
    int alive = 0;
    RefPtr<Listener> listener(new Listener(&alive));
    listener->release();
    void (Listener::*none)() = nullptr;
    // The cast gives create() an object type to deduce, which a bare nullptr would not.
    EXPECT_EQ(CallFunc::create(static_cast<Listener*>(nullptr), &Listener::onPlain), nullptr);
    EXPECT_EQ(CallFunc::create(listener.get(), none), nullptr);
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    // One logged line for each refusal.
    EXPECT_EQ(capture.lines().size(), 3u);
}

}  // namespace
}  // namespace engine::actiontest
