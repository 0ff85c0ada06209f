#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/AutoreleasePool.h"

namespace {

// Objects autoreleased by a test are released after it, as the end of a frame would.
class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::getInstance().drain(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    srand48(1);
    return RUN_ALL_TESTS();
}
