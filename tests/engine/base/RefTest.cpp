/*
 * Pins down the ownership rules of reference-counted objects: a new object starts with a count of
 * one, owned by its creator, and dies when the count reaches zero. Owning pointers, weak pointers
 * and the autorelease pool are checked with a probe that counts destructions in an int of the
 * test. The pool is a singleton shared between tests, so those that use it drain it before they
 * end. The last two tests cover the assertion hook and once-only logging.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

namespace engine {
namespace {

// Reports its destruction through a counter outside itself, which can still be read once the
// object is gone. The int must outlive the probe.
class Probe : public Ref {
public:
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }

private:
    int* deaths_;
};

TEST(Ref, CountsAndDiesAtZero) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->retain();
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    probe->release();
    EXPECT_EQ(deaths, 0);
    probe->release();
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, RetainsCopiesAndReleasesOnDestruction) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    {
        RefPtr<Probe> first(probe);
        probe->release();  // the RefPtr is the only owner now
        RefPtr<Probe> second = first;
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        RefPtr<Probe> moved = std::move(second);
        // A move hands over the reference without changing the count: it stays at 2, now shared by
        // first and moved.
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        EXPECT_FALSE(second);
        // Drops the count from 2 to 1; moved keeps the probe alive until the block ends.
        first = nullptr;
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, SelfAssignmentThroughOwnerKeepsObjectAlive) {
    int deaths = 0;
    RefPtr<Probe> owner(new Probe(&deaths));
    owner->release();
    // The owner holds the sole reference here. An assignment that released the old pointer before
    // retaining the new one would destroy the very object being assigned.
    owner = owner.get();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(owner->getReferenceCount(), 1u);
}

TEST(WeakRef, ReadsNoneOnceObjectIsGone) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    WeakRef<Probe> weak(probe);
    WeakRef<Probe> copy = weak;
    EXPECT_EQ(weak.get(), probe);
    // Two weak references add nothing to the count, so this single release destroys the probe and
    // both must then read as null.
    probe->release();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(copy);
}

TEST(AutoreleasePool, DrainReleasesInOrderIncludingLateAdditions) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    kept->autorelease();
    // The creator's reference now belongs to the pool, and this adds a second. The drain takes the
    // count from 2 to 1, so kept survives while the unnamed probe dies.
    kept->retain();
    (new Probe(&deaths))->autorelease();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(kept));
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(AutoreleasePool, ScopeReleasesOnlyWhatWasAutoreleasedDuringIt) {
    int deaths = 0;
    auto* before = new Probe(&deaths);
    before->autorelease();
    Probe* kept = nullptr;
    {
        AutoreleasePool::Scope scope;
        (new Probe(&deaths))->autorelease();
        kept = new Probe(&deaths);
        kept->autorelease();
        kept->retain();
    }
    // Closing the scope destroyed the unnamed probe and took one of the two references to kept.
    // The probe called before was pooled earlier, so it waits for the drain: 1 death here, 2 after
    // kept is released, 3 after the drain.
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(before));
    kept->release();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 3);
}

TEST(Log, AssertionHookWritesOneErrorLineAndContinues) {
    LogCapture capture;
    VTL_ASSERT(1 + 1 == 3);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].priority, LogPriority::Error);
    // TestBody is the method that the TEST macro generates, so the line names the place where the
    // assertion was written and not the hook's own code.
    EXPECT_NE(capture.lines()[0].text.find("RefTest.cpp function:TestBody line:"), std::string::npos);
}

TEST(Log, LogOnceWritesEachKeyOnce) {
    LogCapture capture;
    // The first argument is the key that is remembered; the rest is a printf-style message.
    logOnce("missing.png", "missing picture %s", "missing.png");
    logOnce("missing.png", "missing picture %s", "missing.png");
    EXPECT_EQ(capture.count("missing picture missing.png"), 1);
}

}  // namespace
}  // namespace engine
