#pragma once

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/time/Director.h"

namespace engine::nodetest {

// Leaves the director and the pool empty for the next test.
class NodeTest : public ::testing::Test {
protected:
    void TearDown() override {
        Director::getInstance().end();
        AutoreleasePool::getInstance().drain();
    }
};

}  // namespace engine::nodetest
