#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/String.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/TurnAction.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"

// Shared pieces of the turn tests: a clock that the frame loop advances, a recording tap on the bus,
// a scripted action, a stand-in for the monster side and a search for seeds with given draws.

namespace turn_test {

// Seconds of frames stepped since the last reset; messages are stamped with it.
inline double& testClock() {
    static double now = 0.0;
    return now;
}

// Steps the frame loop for about `seconds`, `dt` at a time.
inline void advance(double seconds, float dt = 0.1f) {
    const double end = testClock() + seconds - 1e-6;
    while (testClock() < end) {
        testClock() += dt;
        engine::Director::getInstance().mainLoop(dt);
    }
}

inline void post(VTLMessage* message) {
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

inline VTLMessage* message(_messageType type, engine::Ref* actor = nullptr, engine::Ref* action = nullptr) {
    VTLMessage* made = VTLMessage::create(type);
    made->setObjectForArg(actor, MessageArgActor);
    made->setObjectForArg(action, MessageArgTurnAction);
    return made;
}

inline void post(_messageType type, engine::Ref* actor = nullptr, engine::Ref* action = nullptr) {
    post(message(type, actor, action));
}

// Every message of the listed types in delivery order, stamped with the clock, as seen after the
// receivers registered before it.
class Recorder : public VTLController {
public:
    struct Entry {
        engine::RefPtr<VTLMessage> message;
        double time;
    };

    static Recorder* create(std::vector<_messageType> types) {
        auto* recorder = new Recorder();
        recorder->types_ = std::move(types);
        recorder->autorelease();
        recorder->registerForMessages();
        return recorder;
    }
    void initializeDefaultRegistry() override {
        for (_messageType type : types_) {
            addMessageTypeToRegistry(type);
        }
    }
    void updateWithMessage(VTLMessage* message) override { entries.push_back({message, testClock()}); }

    std::vector<int> types() const {
        std::vector<int> found;
        for (const Entry& entry : entries) {
            found.push_back(entry.message->getType());
        }
        return found;
    }
    int count(_messageType type) const {
        int found = 0;
        for (const Entry& entry : entries) {
            found += entry.message->getType() == type ? 1 : 0;
        }
        return found;
    }
    // The time of the n-th message of the type (from 0), or -1.
    double timeOf(_messageType type, int nth = 0) const {
        for (const Entry& entry : entries) {
            if (entry.message->getType() == type && nth-- == 0) {
                return entry.time;
            }
        }
        return -1.0;
    }
    // The texts carried by the messages of the type, in order.
    std::vector<std::string> texts(_messageType type = MessageTypeLogRequested) const {
        std::vector<std::string> found;
        for (const Entry& entry : entries) {
            auto* text = dynamic_cast<engine::String*>(entry.message->objectForArg(MessageArgText));
            if (entry.message->getType() == type && text != nullptr) {
                found.push_back(text->getCString());
            }
        }
        return found;
    }
    void clear() { entries.clear(); }

    std::vector<Entry> entries;

private:
    std::vector<_messageType> types_;
};

// An actor with fixed melee damage and a name.
class TestActor : public Actor {
public:
    static TestActor* create(const std::string& name = "Dummy", float health = 20.0f) {
        auto* actor = new TestActor();
        actor->setName(name);
        actor->setMaxHealth(health);
        actor->setHealth(health);
        actor->setMaxEnergy(10.0f);
        actor->setEnergy(10.0f);
        actor->autorelease();
        return actor;
    }
    float rollMeleeDamage() override { return meleeDamage; }
    float rollRangedDamage() override { return meleeDamage; }
    int getSerializeableType() const override { return 33; }

    float meleeDamage = 5.0f;
};

// An action whose reports are set by the test: its steps (17) at once, its end (20) after a delay, or
// never. It counts its starts by path.
class ScriptedAction : public TurnAction {
public:
    static ScriptedAction* create(Actor* actor, int phase, int responses, float endAfter = 0.0f) {
        TurnActionModel* model = makeTurnActionModel("Scripted", responses, 0, phase, 0);
        auto* action = new ScriptedAction();
        action->initWithActor(actor, model);
        action->stepsPosted = responses;
        action->endAfter = endAfter;
        action->autorelease();
        return action;
    }

    void beginExecution() override {
        ++starts;
        startTimes.push_back(testClock());
        run();
    }
    void beginExecutionNoAnimation() override {
        ++startsWithoutAnimation;
        startTimes.push_back(testClock());
        run();
    }
    float utilityOfExecution() override { return utility; }
    void finish() { announceActorTurnEnded(); }

    int stepsPosted = 0;
    float endAfter = 0.0f;
    bool reportsEnd = true;
    float utility = 1.0f;
    int starts = 0;
    int startsWithoutAnimation = 0;
    std::vector<double> startTimes;

private:
    void run() {
        for (int step = 0; step < stepsPosted; ++step) {
            postActionStepFinished();
        }
        if (!reportsEnd) {
            return;
        }
        if (endAfter <= 0.0f) {
            finish();
            return;
        }
        getActor()->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(endAfter), engine::CallFunc::create(this, &ScriptedAction::finish)));
    }
};

// Stands in for the monster side: answers each phase request (28 to 31) with one 33 holding the
// actions scripted for that phase (empty by default), each set used once.
class PhaseAnswerer : public VTLController {
public:
    static PhaseAnswerer* create() {
        auto* answerer = new PhaseAnswerer();
        answerer->autorelease();
        answerer->registerForMessages();
        return answerer;
    }
    void initializeDefaultRegistry() override {
        for (_messageType type : {MessageTypePreMovePhaseRequested, MessageTypeActionPhaseRequested,
                                  MessageTypeMovementPhaseRequested, MessageTypePassPhaseRequested}) {
            addMessageTypeToRegistry(type);
        }
    }
    void updateWithMessage(VTLMessage* request) override {
        engine::Array* answer = engine::Array::create();
        for (const engine::RefPtr<TurnAction>& action : scripted[request->getType()]) {
            answer->addObject(action.get());
        }
        scripted.erase(request->getType());
        post(MessageTypeAgentTurnsDecided, nullptr, answer);
    }

    std::map<int, std::vector<engine::RefPtr<TurnAction>>> scripted;
};

// Runs `start` inside a message delivery, as the turn engine starts actions.
class DeliveryRunner : public VTLController {
public:
    static void run(std::function<void()> start) {
        engine::RefPtr<DeliveryRunner> runner = new DeliveryRunner();
        runner->release();
        runner->start_ = std::move(start);
        runner->registerForMessages();
        post(MessageTypeTurnPollRequested);
        runner->unregisterForMessages();
    }
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeTurnPollRequested); }
    void updateWithMessage(VTLMessage*) override {
        if (start_) {
            std::function<void()> start = std::move(start_);
            start_ = nullptr;
            start();
        }
    }

private:
    DeliveryRunner() = default;
    std::function<void()> start_;
};

// One draw of `randomInt(lo, hi)` that must land in [atLeast, atMost].
struct Draw {
    int lo;
    int hi;
    int atLeast;
    int atMost;
};

// A d100Check(n) draw that must succeed (the roll exceeds n) or fail.
inline Draw d100(int n, bool succeeds) {
    return succeeds ? Draw{1, 100, n + 1, 100} : Draw{1, 100, 1, n};
}

// Seeds the generator with the first seed whose next draws are the given ones, so that a test can
// script the rolls of the code it drives without changing how that code draws.
inline void seedForDraws(const std::vector<Draw>& draws) {
    for (long seed = 1; seed < 2000000; ++seed) {
        srand48(seed);
        bool fits = true;
        for (const Draw& draw : draws) {
            const int value = draw.lo == draw.hi
                                  ? draw.lo
                                  : static_cast<int>(draw.lo + lrand48() % (draw.hi - draw.lo + 1));
            if (value < draw.atLeast || value > draw.atMost) {
                fits = false;
                break;
            }
        }
        if (fits) {
            srand48(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the scripted draws";
}

}  // namespace turn_test

inline void PrintTo(const MapPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}
