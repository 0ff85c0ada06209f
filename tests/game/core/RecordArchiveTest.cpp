/*
 * Checks the rules a class can attach to its fields when it describes itself to a RecordArchive.
 * RuledNode carries the fields, and its single describe method serves both directions:
 * ArchiveWriter turns a node into text, and restore reads text back into a new node. The fixture
 * registers the class with the shared factory for the length of each test. The tests then cover a
 * full round trip, records with wrong values, records with missing keys, and numbers too large for
 * an int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveTestFixture.h"
#include "ArchiveTestTypes.h"
#include "engine/base/Log.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/DescribedObject.h"
#include "svn/core/MapPoint.h"
#include "svn/core/MapPointObject.h"
#include "svn/core/ObjectFactory.h"

namespace {

// The fixed int type lets the enum hold any int, so a number such as 7 or -1 from a record is a
// valid value to cast and compare.
enum Colour : int { ColourRed = 0, ColourGreen = 1, ColourBlue = 2 };

// One field of each rule.
class RuledNode : public engine::Ref, public DescribedObject {
public:
    static constexpr int kType = 43;

    int getSerializeableType() const override { return kType; }

    // Green is both the starting value and the fallback for a number out of range. A missing key
    // reads as 0 instead, which is Red, so the tests can tell the two cases apart.
    Colour colour = ColourGreen;
    int turns = 0;
    float weight = 0.0f;
    MapPoint corner{-1, -1};
    engine::RefPtr<engine::Array> boxes = engine::Array::create();
    std::unique_ptr<TestValue> owned;

protected:
    // The order of these calls is the order of the keys in the written record, so moving one
    // changes the saved text.
    void describe(RecordArchive& archive) override {
        // The arguments are the first value, the last value and the fallback: 7 becomes Green and
        // is not pulled back to Blue.
        archive.field("colour", colour, within(ColourRed, ColourBlue, ColourGreen));
        // 3 is written as 3.000000; on reading, the fraction is cut off.
        archive.field("turns", turns, savedAsFloat);
        // The fraction is lost on saving, so -2.75 is written as -2 and comes back as -2.0.
        archive.field("weight", weight, savedAsInt);
        archive.field("corner", corner, whenMissing(MapPoint(-1, -1)));
        // An element of another class is left out of the array, with a log line that names the
        // key.
        archive.field("boxes", boxes, holding<MapPointObject>);
        archive.field("owned", owned);
    }
};

class RecordArchiveTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        ObjectFactory::getInstance().registerEngineType<RuledNode>(RuledNode::kType, "RuledNode");
    }
    void TearDown() override {
        // The factory is shared and refuses a number that is already taken, so the type is removed
        // here, before the base fixture cleans up, in the reverse order of SetUp.
        ObjectFactory::getInstance().unregisterType(RuledNode::kType);
        ArchiveTest::TearDown();
    }

    static RuledNode* restore(const std::string& text) {
        // The root must be a RuledNode, and the list names the types of the records it may refer
        // to. TestNode is listed so that the case with a node among the boxes reaches the field's
        // own rule.
        const ArchivePolicy policy(RuledNode::kType, {29, 30, TestValue::kType, TestNode::kType});
        return dynamic_cast<RuledNode*>(restoreObjectFromArchiveText(text, policy));
    }
};

TEST_F(RecordArchiveTest, RulesWriteTheirFormsAndReadThemBack) {
    engine::RefPtr<RuledNode> node = new RuledNode();
    // Gives up the reference that came with new and leaves the RefPtr as the holder.
    node->release();
    node->colour = ColourBlue;
    node->turns = 3;
    node->weight = -2.75f;
    node->corner = MapPoint(4, 0);
    node->boxes->addObject(MapPointObject::create(MapPoint(1, 2)));
    node->owned = std::make_unique<TestValue>();
    node->owned->n = 5;

    const std::string text = ArchiveWriter().buildArchiveText(node.get());
    // Records are numbered as they are met, from the root as 1, but a record is written after
    // those it refers to. The corner is 2, the box 3, the box's point 4 and the owned value 5.
    // ">2" points to another record, and the numbers after the closing brace list the records
    // referred to. The corner has no y line because its y is 0.
    EXPECT_EQ(
        text,
        "2:29{\n#x:4\n},\n4:29{\n#x:1\n#y:2\n},\n3:30{\n#mpoMapPoint>4\n}4,\n5:26{\n#n:5\n},\n"
        "1:43{\n#colour:2\n#turns:3.000000\n#weight:-2\n#corner>2\n#boxes:{\n##::3\n#}\n#owned>5\n}2,3,5,\n");

    RuledNode* restored = restore(text);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->colour, ColourBlue);
    EXPECT_EQ(restored->turns, 3);
    EXPECT_EQ(restored->weight, -2.0f);
    EXPECT_EQ(restored->corner, MapPoint(4, 0));
    ASSERT_EQ(restored->boxes->count(), 1u);
    EXPECT_EQ(restored->boxes->objectAtIndexAs<MapPointObject>(0)->getMapPoint(), MapPoint(1, 2));
    ASSERT_NE(restored->owned, nullptr);
    EXPECT_EQ(restored->owned->n, 5);
}

// Damaged records: each field keeps to its rule, with a log line where the record was wrong.
TEST_F(RecordArchiveTest, DamagedValuesReadAsTheirRulesSay) {
    struct Case {
        const char* what;
        const char* text;
        const char* logged;
        bool (*holds)(const RuledNode&);
    };
    const std::vector<Case> cases{
        {"a colour past the last", "1:43{\n#colour:7\n},\n",
         "RuledNode record: colour 7 is out of range, read as 1",
         [](const RuledNode& node) { return node.colour == ColourGreen; }},
        {"a negative colour", "1:43{\n#colour:-1\n},\n", "colour -1 is out of range",
         [](const RuledNode& node) { return node.colour == ColourGreen; }},
        {"a node among the boxes", "2:40{\n},\n1:43{\n#boxes:{\n##::2\n#}\n}2,\n", "\"boxes\"",
         [](const RuledNode& node) { return node.boxes->count() == 0; }},
        {"a box as the corner", "2:30{\n},\n1:43{\n#corner>2\n}2,\n", "\"corner\"",
         [](const RuledNode& node) { return node.corner == MapPoint(-1, -1); }},
    };
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        engine::LogCapture log;
        RuledNode* restored = restore(damaged.text);
        // A wrong value costs only its own field; the node itself is still restored.
        ASSERT_NE(restored, nullptr);
        EXPECT_TRUE(log.contains(damaged.logged));
        EXPECT_TRUE(damaged.holds(*restored));
    }
}

// Ints kept as floats come back truncated toward zero and within the int range.
TEST_F(RecordArchiveTest, IntsSavedAsFloatsReadBackTruncated) {
    EXPECT_EQ(restore("1:43{\n#turns:1e12\n},\n")->turns, INT_MAX);
    EXPECT_EQ(restore("1:43{\n#turns:-1e12\n},\n")->turns, INT_MIN);
    EXPECT_EQ(restore("1:43{\n#turns:-2.9\n},\n")->turns, -2);
}

TEST_F(RecordArchiveTest, MissingKeysReadAsTheFormatsDefaults) {
    RuledNode* restored = restore("1:43{\n},\n");
    ASSERT_NE(restored, nullptr);
    // The constructor's Green is overwritten by 0. The corner is the exception below, since
    // whenMissing gives it a default of its own.
    EXPECT_EQ(restored->colour, ColourRed);
    EXPECT_EQ(restored->turns, 0);
    EXPECT_EQ(restored->weight, 0.0f);
    EXPECT_EQ(restored->corner, MapPoint(-1, -1));
    EXPECT_EQ(restored->owned, nullptr);
}

TEST_F(RecordArchiveTest, FloatsSavedAsWholeNumbersStayWithinTheIntRange) {
    engine::RefPtr<RuledNode> node = new RuledNode();
    node->release();
    node->weight = 3.0e10f;
    // 3.0e10 is past the int range and is written as INT_MAX. The "#" and the line feed in the
    // search text make it match the whole key and value.
    EXPECT_NE(ArchiveWriter().buildArchiveText(node.get()).find("#weight:2147483647\n"), std::string::npos);
}

}  // namespace
