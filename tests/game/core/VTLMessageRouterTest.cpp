/*
 * Drives the one shared message router with controllers that write each delivery into a log as
 * name(type number), then compares that log with the expected order. A post from a test body is
 * delivered before the call returns, so the log can be read on the next line; a post from inside a
 * receiver only joins the queue. Ownership is tested alongside: the router's lists and the
 * autorelease pool both hold references, and draining the pool leaves the lists as the only owner.
 * Since the router outlives a single test, the fixture empties it before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountedObject.h"
#include "TestController.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "svn/core/VTLMessageRouter.h"

namespace {

using Log = std::vector<std::string>;

VTLMessageRouter* router() {
    return VTLMessageRouter::sharedMessageController();
}

// Called from a test body this runs the whole delivery, including what the receivers post in turn.
// Called from an onMessage callback it queues the message behind the one being delivered.
void post(_messageType type) {
    router()->addMessage(VTLMessage::create(type));
}

void drainPool() {
    engine::AutoreleasePool::getInstance().drain();
}

class VTLMessageRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clear comes before the drain because the router hands its dropped references to the
        // pool; in the other order the controllers would outlive this step.
        router()->clear();
        drainPool();
    }
    void TearDown() override {
        // Ends the controllers while log, a member of this fixture, still exists, since they hold
        // a pointer to it.
        router()->clear();
        drainPool();
    }

    // A registered controller; the router's lists and the pool hold it until the pool drains.
    TestController* registered(const char* name, std::vector<_messageType> types) {
        TestController* controller = TestController::create(name, std::move(types), &log);
        controller->registerForMessages();
        return controller;
    }

    // Shared by the controllers of one test, so its order is the delivery order across receivers.
    Log log;
};

// Registers as usual, then moves itself ahead of the normal receivers of attack messages, as the
// projectile reflector does: only when the base call really registered it.
class PrioritizingController : public TestController {
public:
    static PrioritizingController* create(Log* log) {
        auto* controller = new PrioritizingController(log);
        controller->autorelease();
        return controller;
    }
    void registerForMessages() override {
        // Taken before the base call, because afterwards a fresh registration and a repeated one
        // look the same. Without the check, each repeated call would add another prioritized entry
        // and another delivery.
        const bool wasRegistered = isRegistered();
        VTLController::registerForMessages();
        if (!wasRegistered && isRegistered()) {
            router()->prioritizeController(this, MessageTypeAttackConnected);
        }
    }

private:
    explicit PrioritizingController(Log* log)
        : TestController("P", {MessageTypeActorActionEnded, MessageTypeAttackConnected}, log) {}
};

TEST_F(VTLMessageRouterTest, MessagesPostedDuringDeliveryWaitForTheRemainingReceivers) {
    TestController* a = registered("A", {MessageTypeLogRequested});
    registered("B", {MessageTypeLogRequested});
    registered("C", {MessageTypeActionStepFinished});
    // A posts 17 while 39 is still on its way to B. The expected log has B(39) before C(17), so
    // the new message may not overtake the remaining receivers of the current one.
    a->onMessage = [](VTLMessage*) { post(MessageTypeActionStepFinished); };

    post(MessageTypeLogRequested);
    EXPECT_EQ(log, (Log{"A(39)", "B(39)", "C(17)"}));
}

TEST_F(VTLMessageRouterTest, MessagesPostedByOneReceiverKeepTheirOrder) {
    TestController* a = registered("A", {MessageTypeLogRequested});
    registered("X", {MessageTypeActionStepFinished, MessageTypeTurnEnded});
    a->onMessage = [](VTLMessage*) {
        post(MessageTypeTurnEnded);
        post(MessageTypeItemDropped);  // nobody listens: dropped, and the queue goes on
        post(MessageTypeActionStepFinished);
    };
    post(MessageTypeLogRequested);
    // First in, first out: 32 was posted before 17 and arrives first, and the unheard message
    // between them leaves no trace in the log.
    EXPECT_EQ(log, (Log{"A(39)", "X(32)", "X(17)"}));
}

TEST_F(VTLMessageRouterTest, ControllerIsListedOncePerTypeWhateverItsRegistrations) {
    TestController* a = registered("A", {MessageTypeTurnEnded, MessageTypeActorDied});
    // A second registration is a no-op: the count stays at 3 and the next post is heard once.
    a->registerForMessages();
    EXPECT_EQ(a->getReferenceCount(), 3u);  // the pool and one entry per type
    post(MessageTypeTurnEnded);
    EXPECT_EQ(log, (Log{"A(32)"}));

    a->unregisterForMessages();
    EXPECT_FALSE(a->isRegistered());
    // Both list entries are gone and only the pool's reference is left, which is why a can still
    // be used below.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    post(MessageTypeTurnEnded);
    EXPECT_EQ(log.size(), 1u);

    a->registerForMessages();
    post(MessageTypeActorDied);
    EXPECT_EQ(log, (Log{"A(32)", "A(35)"}));
    EXPECT_EQ(a->getReferenceCount(), 3u);
    // The list of types is built on the first registration and reused by the later one.
    EXPECT_EQ(a->registryBuilds, 1);
}

TEST_F(VTLMessageRouterTest, PrioritizedControllerHearsFirstAndUnregistersFromBothLists) {
    registered("X", {MessageTypeAttackConnected});
    TestController* y = registered("Y", {MessageTypeAttackConnected});
    // Y now stands in the prioritized list and in the normal one, yet the log shows Y(25) once: a
    // controller found in both is delivered to only in its prioritized place.
    router()->prioritizeController(y, MessageTypeAttackConnected);
    post(MessageTypeAttackConnected);
    EXPECT_EQ(log, (Log{"Y(25)", "X(25)"}));

    y->unregisterForMessages();
    // A single unregister has to clear both lists; a leftover prioritized entry would show here as
    // a count of 2.
    EXPECT_EQ(y->getReferenceCount(), 1u);
    log.clear();
    post(MessageTypeAttackConnected);
    EXPECT_EQ(log, (Log{"X(25)"}));
}

TEST_F(VTLMessageRouterTest, PrioritizingTwiceListsTwiceAndDeliversTwice) {
    // Y has no types of its own and is not registered, so the deliveries come from the prioritized
    // list alone. That list does not filter duplicates: two calls give two entries.
    TestController* y = TestController::create("Y", {}, &log);
    router()->prioritizeController(y, MessageTypeDamageDealt);
    router()->prioritizeController(y, MessageTypeDamageDealt);
    post(MessageTypeDamageDealt);
    EXPECT_EQ(log, (Log{"Y(26)", "Y(26)"}));
}

TEST_F(VTLMessageRouterTest, TypeWithOnlyPrioritizedReceiversIsDelivered) {
    TestController* y = TestController::create("Y", {}, &log);
    router()->prioritizeController(y, MessageTypeWeaponHit);
    // The normal list for this type is empty, which must not make the router skip the message.
    post(MessageTypeWeaponHit);
    EXPECT_EQ(log, (Log{"Y(56)"}));
}

TEST_F(VTLMessageRouterTest, OverrideThatPrioritizesOnlyWhenRegisteringListsOnce) {
    registered("X", {MessageTypeAttackConnected});
    PrioritizingController* p = PrioritizingController::create(&log);
    p->registerForMessages();
    // The second call finds the controller registered and does not prioritize again, so P(25)
    // appears once.
    p->registerForMessages();
    post(MessageTypeAttackConnected);
    EXPECT_EQ(log, (Log{"P(25)", "X(25)"}));

    p->unregisterForMessages();
    EXPECT_EQ(p->getReferenceCount(), 1u);
    log.clear();
    post(MessageTypeAttackConnected);
    // P had asked for this type too; after unregistering it hears neither, and X is not listed for
    // it.
    post(MessageTypeActorActionEnded);
    EXPECT_EQ(log, (Log{"X(25)"}));
}

TEST_F(VTLMessageRouterTest, RegistrationChangesDuringDeliveryApplyFromTheNextMessage) {
    TestController* a = registered("A", {MessageTypeLogRequested});
    TestController* b = registered("B", {MessageTypeLogRequested});
    int bDeaths = 0;
    b->deaths = &bDeaths;
    drainPool();  // the router's lists alone hold a and b
    // Created after the drain, so the pool keeps c alive until the first message registers it.
    TestController* c = TestController::create("C", {MessageTypeLogRequested}, &log);
    int deliveries = 0;
    a->onMessage = [b, c, &deliveries](VTLMessage*) {
        // Only the first delivery changes the registrations; on the second message A just listens.
        if (deliveries++ == 0) {
            b->unregisterForMessages();  // its snapshot entry keeps it alive for this message
            c->registerForMessages();
        }
    };
    post(MessageTypeLogRequested);
    // Receivers are fixed when delivery of a message starts: B still hears it although already
    // unregistered, and C does not although already registered.
    EXPECT_EQ(log, (Log{"A(39)", "B(39)"}));
    // The snapshot held the last reference to b, so b dies once the first message is done, without
    // a pool drain.
    EXPECT_EQ(bDeaths, 1);
    post(MessageTypeLogRequested);
    EXPECT_EQ(log, (Log{"A(39)", "B(39)", "A(39)", "C(39)"}));
}

TEST_F(VTLMessageRouterTest, ReceiverChangesTheMessageForLaterReceivers) {
    CountedObject actor;
    TestController* a = registered("A", {MessageTypeAttackConnected});
    TestController* b = registered("B", {MessageTypeAttackConnected});
    a->onMessage = [](VTLMessage* message) { message->setObjectForArg(nullptr, MessageArgActor); };
    // Starts out non-null, so the null checked below proves that B was called and read the slot
    // after A had emptied it.
    engine::Ref* seenByB = &actor;
    b->onMessage = [&seenByB](VTLMessage* message) { seenByB = message->objectForArg(MessageArgActor); };
    VTLMessage* message = VTLMessage::create(MessageTypeAttackConnected);
    message->setObjectForArg(&actor, MessageArgActor);
    router()->addMessage(message);
    EXPECT_EQ(seenByB, nullptr);
    // Only the actor's own reference remains. The slot must be empty by now because actor is a
    // local object and is gone before the fixture drains the message.
    EXPECT_EQ(actor.getReferenceCount(), 1u);
}

TEST_F(VTLMessageRouterTest, DeliveredMessageGetsOneMoreDeferredRelease) {
    int deaths = 0;
    auto* argument = new CountedObject(&deaths);
    registered("A", {MessageTypeLogRequested});
    VTLMessage* message = VTLMessage::create(MessageTypeLogRequested);
    message->setObjectForArg(argument, MessageArgText);
    argument->release();
    message->retain();
    router()->addMessage(message);
    // One reference from create, held by the pool, one from the retain above, and one the router
    // took and left to the pool. The drain gives back two of them, 3 - 2 = 1.
    EXPECT_EQ(message->getReferenceCount(), 3u);
    drainPool();
    EXPECT_EQ(message->getReferenceCount(), 1u);
    // The argument belongs to the message alone by now and dies with it, not with the drain.
    EXPECT_EQ(deaths, 0);
    message->release();
    EXPECT_EQ(deaths, 1);
}

TEST_F(VTLMessageRouterTest, ClearDropsQueuedMessagesEvenWhenADroppedDestructorCallsBack) {
    TestController* a = registered("A", {MessageTypeLogRequested});
    registered("C", {MessageTypeActionStepFinished});
    TestController* d = registered("D", {MessageTypeTurnEnded});
    drainPool();  // the router's lists alone hold a, c and d
    // Held here: the drain that ends d would otherwise end e first.
    engine::RefPtr<TestController> e(TestController::create("E", {MessageTypeActionStepFinished}, &log));
    int dDeaths = 0;
    d->deaths = &dDeaths;
    // Dropped by the clear, d registers e and posts a step message: the one message e may hear.
    d->onDestroy = [late = e.get()] {
        late->registerForMessages();
        post(MessageTypeActionStepFinished);
    };
    // Both posts are waiting in the queue when the clear comes, so neither C(17) nor D(32) may
    // appear in the log.
    a->onMessage = [](VTLMessage*) {
        post(MessageTypeActionStepFinished);
        post(MessageTypeTurnEnded);
        router()->clear();
    };
    post(MessageTypeLogRequested);
    EXPECT_EQ(log, (Log{"A(39)"}));
    EXPECT_EQ(dDeaths, 0) << "the dropped controllers live to the end of the frame";

    // Destroying d runs its callback in the middle of the drain. The router has to accept a
    // registration and deliver a message at that moment, which gives the first E(17).
    drainPool();
    EXPECT_EQ(dDeaths, 1);
    EXPECT_EQ(log, (Log{"A(39)", "E(17)"}));
    post(MessageTypeActionStepFinished);
    // Exactly one more E(17) shows that e was listed once and that no message from before the
    // clear came back.
    EXPECT_EQ(log, (Log{"A(39)", "E(17)", "E(17)"}));
    e->unregisterForMessages();
}

TEST_F(VTLMessageRouterTest, AControllerClearedDuringItsOwnCallOutlivesTheCall) {
    TestController* a = registered("A", {MessageTypeLogRequested});
    int deaths = 0;
    a->deaths = &deaths;
    // From here the router's lists are the only owner of a, so the clear inside its own callback
    // drops the last lasting reference.
    drainPool();
    a->onMessage = [a, &deaths](VTLMessage*) {
        router()->clear();
        EXPECT_EQ(deaths, 0);
        EXPECT_GE(a->getReferenceCount(), 1u);
    };
    post(MessageTypeLogRequested);
    // The release is deferred to the pool: a survives the return from its callback and the end of
    // the delivery, and dies at the drain.
    EXPECT_EQ(deaths, 0);
    drainPool();
    EXPECT_EQ(deaths, 1);
}

TEST_F(VTLMessageRouterTest, TheTapSeesEveryDeliveryInOrderEvenAcrossAClear) {
    TestController* a = registered("A", {MessageTypeLogRequested});
    Log tapped;
    router()->setTap([&tapped](VTLMessage& message) {
        tapped.push_back("tap(" + std::to_string(message.getType()) + ")");
    });
    a->onMessage = [](VTLMessage*) {
        // 32 is queued before the clear and lost; 35 is queued after it and must still go through.
        post(MessageTypeTurnEnded);
        router()->clear();
        post(MessageTypeActorDied);
    };
    post(MessageTypeLogRequested);
    // The tap refers to the local vector tapped, and the shared router would keep calling it after
    // this test has ended.
    router()->setTap(nullptr);
    EXPECT_EQ(tapped, (Log{"tap(39)", "tap(35)"}))
        << "the queued 32 was dropped by the clear; 35 has no receiver";
    EXPECT_EQ(log, (Log{"A(39)"}));
}

TEST_F(VTLMessageRouterTest, ReceiversAreListedInDeliveryOrder) {
    TestController* a = registered("A", {MessageTypeAttackConnected});
    TestController* b = registered("B", {MessageTypeAttackConnected, MessageTypeTurnEnded});
    // B registered after A but moves in front for this type only, and is listed once although it
    // stands in both lists.
    router()->prioritizeController(b, MessageTypeAttackConnected);
    EXPECT_EQ(router()->receiversOf(MessageTypeAttackConnected), (std::vector<VTLController*>{b, a}));
    EXPECT_EQ(router()->receiversOf(MessageTypeTurnEnded), (std::vector<VTLController*>{b}));
    EXPECT_TRUE(router()->receiversOf(MessageTypeActorDied).empty());
}

TEST_F(VTLMessageRouterTest, SurvivorOfClearKeepsItsFlagAndStaysDeaf) {
    TestController* survivor = registered("S", {MessageTypeTurnEnded});
    // Keeps the controller alive beyond the clear, which drops the router's references to it.
    survivor->retain();
    router()->clear();
    // Clear empties the lists without telling the controllers. Because the flag still says
    // registered, the next registerForMessages does nothing, and only an unregister followed by a
    // register makes the controller hear again.
    EXPECT_TRUE(survivor->isRegistered());
    survivor->registerForMessages();
    post(MessageTypeTurnEnded);
    EXPECT_TRUE(log.empty());
    survivor->unregisterForMessages();
    survivor->registerForMessages();
    post(MessageTypeTurnEnded);
    EXPECT_EQ(log, (Log{"S(32)"}));
    survivor->unregisterForMessages();
    survivor->release();
}

TEST_F(VTLMessageRouterTest, UnregisteringAControllerHeldOnlyByTheRouterFreesItCleanly) {
    int deaths = 0;
    TestController* a = registered("A", {MessageTypeTurnEnded, MessageTypeActorDied});
    a->deaths = &deaths;
    drainPool();
    // One reference per type and none from the pool.
    ASSERT_EQ(a->getReferenceCount(), 2u);
    // The last reference goes away inside this call, so the controller must not touch itself after
    // its final list entry is removed. The pointer a is dangling from here on; only the counter
    // may be read.
    a->unregisterForMessages();
    EXPECT_EQ(deaths, 1);
}

TEST_F(VTLMessageRouterTest, NullMessageOrControllerIsIgnoredWithOneAssertionLine) {
    engine::LogCapture capture;
    router()->addMessage(nullptr);
    // Two types but one assertion line: the null check is made once per call, before the types are
    // gone through.
    router()->registerControllerForUpdates(nullptr, {MessageTypeTurnEnded, MessageTypeActorDied});
    router()->unregisterControllerForUpdate(nullptr, MessageTypeTurnEnded);
    router()->prioritizeController(nullptr, MessageTypeAttackConnected);
    EXPECT_EQ(capture.count("function:addMessage line:"), 1);
    EXPECT_EQ(capture.count("function:registerControllerForUpdates line:"), 1);
    EXPECT_EQ(capture.count("function:unregisterControllerForUpdate line:"), 1);
    EXPECT_EQ(capture.count("function:prioritizeController line:"), 1);
    EXPECT_EQ(capture.lines().size(), 4u);
}

}  // namespace
