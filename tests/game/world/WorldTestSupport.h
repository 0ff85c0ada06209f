#pragma once

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/ObjectFactory.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/world/Actor.h"

// The smallest concrete actor: fixed rolls, saved under a type number of its own.
class TestActor : public Actor {
public:
    static constexpr int kType = 34;

    static TestActor* create() {
        auto* actor = new TestActor();
        actor->autorelease();
        return actor;
    }

    float rollMeleeDamage() override { return 1.0f; }
    float rollRangedDamage() override { return 1.0f; }
    int getSerializeableType() const override { return kType; }
};

// Item definitions from the fixtures, saved types registered, the pool drained after each test.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
        resetItemDict();
        registerCoreSerializeableTypes();
        registerItemsSerializeableTypes();
        ObjectFactory::getInstance().unregisterType(TestActor::kType);
        ObjectFactory::getInstance().registerEngineType<TestActor>(TestActor::kType, "TestActor");
        ArchiveWriter::setEchoToStandardOutput(false);
    }

    void TearDown() override {
        ObjectFactory::getInstance().unregisterType(TestActor::kType);
        engine::AutoreleasePool::getInstance().drain();
    }

    static std::string archiveOf(VTLSerializeableObject* root) {
        ArchiveWriter writer;
        return writer.buildArchiveText(root);
    }

    // Restores a graph whose root is a test actor: its cells, its items with their ranges, its turn models.
    static TestActor* restoreActor(const std::string& text) {
        const ArchivePolicy policy(TestActor::kType, {29, 30, 37, 55, 58, TestActor::kType});
        return dynamic_cast<TestActor*>(restoreObjectFromArchiveText(text, policy));
    }
};
