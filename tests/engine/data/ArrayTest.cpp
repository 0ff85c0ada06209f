/*
 * Checks the ordered array of reference-counted objects: positions, refused input, ownership and
 * removal during a walk. The fixture fills an array with the strings a, b and c, and its tests
 * compare the contents through texts(). Arrays from create() belong to the autorelease pool, so a
 * test that drains the pool midway, or keeps the array in a field, retains it first and releases
 * it later.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DataTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "engine/data/String.h"

namespace engine {
namespace {

using datatest::Probe;

class ArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        array_ = Array::create();
        // Gives the fixture its own reference, so that array_ stays valid even if the pool is
        // drained; TearDown gives it back.
        array_->retain();
        for (const char* text : {"a", "b", "c"}) {
            array_->addObject(String::create(text));
        }
    }
    void TearDown() override {
        array_->release();
        AutoreleasePool::getInstance().drain();
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (Ref* object : *array_) {
            // The cast is unchecked, so texts() may be used only while the array holds nothing but
            // strings.
            result.push_back(static_cast<String*>(object)->getString());
        }
        return result;
    }

    Array* array_ = nullptr;
};

TEST_F(ArrayTest, InsertsAndRemovesByPosition) {
    array_->insertObject(String::create("first"), 0);
    // An index equal to the count is allowed for insertion and appends.
    array_->insertObject(String::create("end"), array_->count());
    // Positions take the earlier insertions into account: the array is now first, a, b, c, end, so
    // index 2 falls between a and b.
    array_->insertObject(String::create("mid"), 2);
    EXPECT_EQ(texts(), (std::vector<std::string>{"first", "a", "mid", "b", "c", "end"}));
    array_->removeObjectAtIndex(0);
    array_->removeObjectAtIndex(array_->count() - 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "mid", "b", "c"}));
    EXPECT_EQ(array_->objectAtIndexAs<String>(1)->getString(), "mid");
    EXPECT_EQ(static_cast<String*>(array_->lastObject())->getString(), "c");
}

TEST_F(ArrayTest, BadIndexesAndNoneAreRefusedWithAnAssertionLine) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get the array
        // as their argument.
        void (*use)(Array*);
    };
    // With three elements, 3 is the first index refused for reading and removing, whereas
    // insertion accepts 3 and refuses 4. The cast of -1 gives the largest size_t, which an index
    // check that adds one to it would wrap to 0.
    const Case cases[] = {
        {"read past end", [](Array* array) { EXPECT_EQ(array->objectAtIndex(3), nullptr); }},
        {"read at -1",
         [](Array* array) { EXPECT_EQ(array->objectAtIndex(static_cast<std::size_t>(-1)), nullptr); }},
        {"remove past end", [](Array* array) { array->removeObjectAtIndex(3); }},
        {"insert past end", [](Array* array) { array->insertObject(String::create("x"), 4); }},
        {"add none", [](Array* array) { array->addObject(nullptr); }},
        {"insert none", [](Array* array) { array->insertObject(nullptr, 0); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        LogCapture capture;
        testCase.use(array_);
        // Each refused call writes exactly one assertion line and must leave the contents as they
        // were.
        EXPECT_EQ(capture.count("function:"), 1);
        EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "c"}));
    }
}

TEST_F(ArrayTest, RemoveObjectTakesOnlyTheFirstIdenticalOne) {
    Ref* twin = String::create("b");
    array_->removeAllObjects();
    array_->addObject(String::create("b"));  // equal text, different object
    array_->addObject(twin);
    array_->addObject(twin);
    // The answer 1 shows that the search compares pointers; comparing text would stop at the other
    // "b" at index 0.
    EXPECT_EQ(array_->indexOfObject(twin), 1u);

    array_->removeObject(twin);
    // The twin was in the array twice, at 1 and 2. One removal takes the one at 1, and the later
    // one moves down into its place.
    ASSERT_EQ(array_->count(), 2u);
    EXPECT_NE(array_->objectAtIndex(0), twin);
    EXPECT_EQ(array_->objectAtIndex(1), twin);
    EXPECT_TRUE(array_->containsObject(twin));

    array_->removeObject(twin);
    EXPECT_FALSE(array_->containsObject(twin));
    EXPECT_EQ(array_->indexOfObject(twin), Array::kNotFound);
    array_->removeObject(twin);  // absent: nothing happens
    EXPECT_EQ(array_->count(), 1u);
}

TEST(Array, RetainsWhatItHoldsAndReleasesOnRemovalAndDestruction) {
    int deaths = 0;
    Array* array = Array::create();
    array->retain();
    Probe* removed = Probe::create(&deaths);
    Probe* cleared = Probe::create(&deaths);
    array->addObject(removed);
    array->addObject(cleared);
    // Takes away the pool's references to the array and both probes. From here the array is the
    // sole owner of its elements, so each death below can be traced to one array call.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 0) << "the array must hold its own references";

    array->removeObject(removed);
    EXPECT_EQ(deaths, 1);
    array->removeAllObjects();
    EXPECT_EQ(deaths, 2);
    array->addObject(Probe::create(&deaths));
    AutoreleasePool::getInstance().drain();
    // The pool has let go of the array too, so this is its last reference. Destroying the array
    // releases the probe still inside, the third death.
    array->release();
    EXPECT_EQ(deaths, 3);
}

TEST_F(ArrayTest, LoopBodyMayRemoveWithoutBreakingTheWalk) {
    std::vector<std::string> seen;
    // The walk goes by position over the live array. Removing a at 0 moves b down to 0, the walk
    // goes on to 1 and finds c, and b is never visited. A body that removes the current element
    // therefore skips the one after it.
    for (Ref* object : *array_) {
        seen.push_back(static_cast<String*>(object)->getString());
        array_->removeObject(object);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"b"}));
}

TEST(Array, EmptyArrayHasNoLastObjectAndDoesNotAssert) {
    LogCapture capture;
    Array* array = Array::createWithCapacity(8);
    // Asking an empty array for its last object is an ordinary question answered with null, unlike
    // reading a bad index, which logs.
    EXPECT_EQ(array->lastObject(), nullptr);
    for (Ref* object : *array) {
        ADD_FAILURE() << "visited " << object;
    }
    EXPECT_TRUE(capture.lines().empty());
    AutoreleasePool::getInstance().drain();
}

}  // namespace
}  // namespace engine
