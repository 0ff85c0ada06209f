/*
 * Prepares the shared factory, the save folder and the counters before each archive test and
 * cleans up after it. Objects still waiting in the autorelease pool and the held level are let go
 * before the test types are unregistered. The small file helpers work in the same folder that is
 * set as the writable path.
 */
#include "ArchiveTestFixture.h"

#include "ArchiveTestTypes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "support/ScratchFolder.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/ObjectFactory.h"
#include "svn/loop/LoopSerializeableTypes.h"

int TestNode::constructed = 0;
std::vector<std::string> TestNode::buildOrder;
int TestValue::destroyed = 0;
int ArchiveTest::levelsMade = 0;

namespace {

// Stands in for the level: the fake "shared map" owns it, so the factory hands it over without a reference.
engine::RefPtr<TestNode>& fakeSharedLevel() {
    static engine::RefPtr<TestNode> level;
    return level;
}

// The new node starts with one reference and the holder adds a second, so the release leaves the
// holder as sole owner. Releasing before the assignment would destroy the node. A later call
// replaces the held level and thereby drops the earlier one.
VTLSerializeableObject* createFakeLevel() {
    ++ArchiveTest::levelsMade;
    auto* level = new TestNode();
    fakeSharedLevel() = level;
    level->release();
    return level;
}

}  // namespace

void ArchiveTest::SetUp() {
    ArchiveWriter::setEchoToStandardOutput(false);
    engine::FileUtils::getInstance().setWritablePath(saveFolder());
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    ObjectFactory& factory = ObjectFactory::getInstance();
    factory.registerEngineType<TestNode>(TestNode::kType, "TestNode");
    factory.registerPlainType<TestValue>(TestValue::kType, "TestValue");
    factory.registerType(ArchivePolicy::kLevelType, "FakeLevel", SerializeableKind::SharedEngineObject,
                         &createFakeLevel);
    // These counters are static and outlive a test, so each test has to start them again from
    // zero.
    TestNode::constructed = 0;
    TestNode::buildOrder.clear();
    TestValue::destroyed = 0;
    levelsMade = 0;
}

void ArchiveTest::TearDown() {
    // Objects left in the pool would otherwise be destroyed during the next test and be counted
    // there.
    engine::AutoreleasePool::getInstance().drain();
    fakeSharedLevel() = nullptr;
    ObjectFactory& factory = ObjectFactory::getInstance();
    factory.unregisterType(TestNode::kType);
    factory.unregisterType(TestValue::kType);
    factory.unregisterType(ArchivePolicy::kLevelType);
}

ArchivePolicy ArchiveTest::testPolicy() {
    return ArchivePolicy(TestNode::kType, {29, 30, 37, TestValue::kType});
}

std::string ArchiveTest::saveFolder() {
    return scratchFolder("archive-test-save") + "/";
}

std::string ArchiveTest::readSaved(const std::string& name) {
    auto bytes = engine::FileUtils::getInstance().getFileData(saveFolder() + name);
    // A missing file turns into a text that fails the comparison in the test, with no special case
    // for the caller.
    return bytes.value_or("<missing>");
}

void ArchiveTest::writeSaved(const std::string& name, const std::string& bytes) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.getWritablePath();
    // A failed assertion leaves this helper but not the test that called it.
    ASSERT_TRUE(files.writeFileAtomically(saveFolder() + name, bytes));
}
