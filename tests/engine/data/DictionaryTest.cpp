/*
 * Runs one set of typed tests over the string-keyed and the int-keyed dictionary. Keys<D> turns a
 * test number into a key of the right type, so the test bodies speak in numbers and the fixture's
 * helpers convert them. The fixture keeps a retained dictionary and drains the autorelease pool
 * after each test. The cases cover order, lookups after many removals, ownership, refused null
 * objects and changes made from inside a loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Dictionary.h"
#include "engine/data/IntDictionary.h"
#include "engine/data/String.h"

namespace engine {
namespace {

using datatest::Probe;

// Both key kinds share one implementation; every case runs on each.
template <typename D>
struct Keys;
template <>
struct Keys<Dictionary> {
    static std::string at(int number) { return "key" + std::to_string(number); }
};
template <>
struct Keys<IntDictionary> {
    // Gives distinct keys on both sides of zero: 0 becomes -20, 2 becomes -6 and 3 becomes 1.
    static int at(int number) { return number * 7 - 20; }
};

template <typename D>
class OrderedDictionaryTest : public ::testing::Test {
protected:
    using Key = decltype(Keys<D>::at(0));

    void SetUp() override {
        dictionary_ = D::create();
        dictionary_->retain();
    }
    void TearDown() override {
        dictionary_->release();
        AutoreleasePool::getInstance().drain();
    }

    static Key key(int number) { return Keys<D>::at(number); }
    void set(int number, const char* text) { dictionary_->setObject(String::create(text), key(number)); }
    std::string textAt(int number) const {
        // The word template is required because the type of dictionary_ depends on D; without it
        // the compiler reads the < as a comparison.
        auto* text = dictionary_->template objectForKeyAs<String>(key(number));
        // A missing key gets a text of its own, so a failed lookup shows up as a mismatch and is
        // not confused with an empty string.
        return text == nullptr ? "(none)" : text->getString();
    }
    std::vector<Key> walkedKeys() const {
        std::vector<Key> keys;
        for (const auto& [walkedKey, object] : *dictionary_) {
            // Checks on the way that walking and looking up agree on the object for each key.
            EXPECT_EQ(object, dictionary_->objectForKey(walkedKey));
            keys.push_back(walkedKey);
        }
        return keys;
    }
    std::vector<Key> keysOf(std::initializer_list<int> numbers) const {
        std::vector<Key> keys;
        for (int number : numbers) {
            keys.push_back(key(number));
        }
        return keys;
    }

    D* dictionary_ = nullptr;
};

using DictionaryKinds = ::testing::Types<Dictionary, IntDictionary>;
// In the test bodies the fixture is a base class that depends on the type parameter, so its
// members are found only when written with this->.
TYPED_TEST_SUITE(OrderedDictionaryTest, DictionaryKinds);

TYPED_TEST(OrderedDictionaryTest, KeepsInsertionOrderThroughReplaceAndRemove) {
    for (int number : {3, 1, 4, 5, 9}) {
        this->set(number, "first");
    }
    // Replacing the object of an existing key must keep that key's place, second in the order.
    this->set(1, "replaced");
    this->dictionary_->removeObjectForKey(this->key(4));
    this->set(4, "back");                                 // a removed key comes back at the end
    this->dictionary_->removeObjectForKey(this->key(2));  // absent: nothing happens

    // The order starts as 3, 1, 4, 5, 9. Replacing 1 moves nothing, removing 4 leaves 3, 1, 5, 9,
    // and setting 4 again puts it last, which brings the count back to 5.
    auto expected = this->keysOf({3, 1, 5, 9, 4});
    EXPECT_EQ(this->dictionary_->allKeys(), expected);
    EXPECT_EQ(this->walkedKeys(), expected);
    EXPECT_EQ(this->dictionary_->count(), 5u);
    EXPECT_EQ(this->textAt(1), "replaced");
    EXPECT_EQ(this->textAt(4), "back");
    EXPECT_EQ(this->textAt(2), "(none)");
}

TYPED_TEST(OrderedDictionaryTest, LookupsStayRightAfterManyRemovals) {
    const int total = 2000;
    for (int number = 0; number < total; ++number) {
        this->set(number, std::to_string(number).c_str());
    }
    // Removes 0, 3, 6 and so on up to 1998, spreading the gaps over the whole dictionary so that
    // stale positions would show up in the lookups below.
    for (int number = 0; number < total; number += 3) {
        this->dictionary_->removeObjectForKey(this->key(number));
    }
    for (int number = 0; number < total; ++number) {
        std::string expected = number % 3 == 0 ? "(none)" : std::to_string(number);
        ASSERT_EQ(this->textAt(number), expected) << "number " << number;
    }
    // (total + 2) / 3 is a third rounded up: 2002 / 3 gives 667 removed keys, the 0 included, so
    // 1333 must remain.
    EXPECT_EQ(this->dictionary_->count(), static_cast<std::size_t>(total - (total + 2) / 3));
}

TYPED_TEST(OrderedDictionaryTest, RetainsAndReleasesItsObjects) {
    int deaths = 0;
    this->dictionary_->setObject(Probe::create(&deaths), this->key(1));
    this->dictionary_->setObject(Probe::create(&deaths), this->key(2));
    this->dictionary_->setObject(Probe::create(&deaths), this->key(3));
    // Without the pool's references the dictionary is the sole owner, so each death below is the
    // direct result of the call before it.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 0);

    // The old object is released by the replacement itself, not later when the key or the
    // dictionary goes.
    this->set(1, "replacement");
    EXPECT_EQ(deaths, 1);
    this->dictionary_->removeObjectForKey(this->key(2));
    EXPECT_EQ(deaths, 2);
    this->dictionary_->removeAllObjects();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(this->dictionary_->count(), 0u);
}

TYPED_TEST(OrderedDictionaryTest, NoneIsRefusedWithAnAssertionLine) {
    this->set(1, "kept");
    LogCapture capture;
    // A null for an existing key must not act as a removal, so "kept" has to survive; a null for a
    // new key must not create an entry.
    this->dictionary_->setObject(nullptr, this->key(1));
    this->dictionary_->setObject(nullptr, this->key(2));
    EXPECT_EQ(capture.count("function:"), 2);
    EXPECT_EQ(this->textAt(1), "kept");
    EXPECT_EQ(this->dictionary_->count(), 1u);
}

// The loop body may remove any key, the current one included; the object it
// is handed stays alive until the loop moves on.
TYPED_TEST(OrderedDictionaryTest, LoopBodyMayRemoveAndAdd) {
    int deaths = 0;
    for (int number = 1; number <= 4; ++number) {
        this->dictionary_->setObject(Probe::create(&deaths), this->key(number));
    }
    // Drops the pool's references, which would otherwise keep the probes alive and hide an object
    // dying too early in the loop.
    AutoreleasePool::getInstance().drain();

    std::vector<typename TestFixture::Key> seen;
    for (const auto& [walkedKey, object] : *this->dictionary_) {
        seen.push_back(walkedKey);
        // Taken afresh on each turn, because the object of the previous turn may die when the loop
        // moves on.
        int deathsBefore = deaths;
        this->dictionary_->removeObjectForKey(walkedKey);
        // The removal gave up the dictionary's reference and the pool has none left, so the object
        // lives on only through a reference held by the walk.
        EXPECT_EQ(deaths, deathsBefore) << "object died while the body still had it";
        EXPECT_GE(object->getReferenceCount(), 1u);
        if (walkedKey == this->key(1)) {
            // Changes entries other than the current one: 3 lies ahead and must not be visited,
            // and 9 is added during the walk. Seen is therefore 1, 2, 4, while 9 is the one key
            // left afterwards.
            this->dictionary_->removeObjectForKey(this->key(3));
            this->set(9, "added");
        }
    }
    EXPECT_EQ(seen, this->keysOf({1, 2, 4}));
    EXPECT_EQ(this->dictionary_->allKeys(), this->keysOf({9}));
    // Three probes were removed on their own turn and the one under 3 during the first turn. The
    // object added under 9 is a string, so it does not count.
    EXPECT_EQ(deaths, 4);
}

}  // namespace
}  // namespace engine
