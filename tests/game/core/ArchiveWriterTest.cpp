/*
 * Saves small object graphs, compares the archive text byte for byte and restores it to see what
 * survives. Many tests go through a probe node: a test sets the function that writes the probe's
 * keys, the writer calls it during the save, and the restore leaves the probe's dictionary in a
 * static member for the deserialize calls. Both static members are cleared after each test. The
 * remaining tests cover the numbering of objects, nested and failed saves, and number formats
 * under another locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

#include "ArchiveTestFixture.h"
#include "ArchiveTestTypes.h"
#include "ProbeNode.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/MapPointObject.h"
#include "svn/core/ObjectFactory.h"

std::function<void(ProbeNode&)> ProbeNode::writeKeys;
engine::RefPtr<engine::Dictionary> ProbeNode::lastRestored;

namespace {

using Dictionary = engine::Dictionary;

class ArchiveWriterTest : public ArchiveTest {
protected:
    // The base comes first here and last in TearDown, so the probe type is added and removed while
    // the fixture's own setup is in place.
    void SetUp() override {
        ArchiveTest::SetUp();
        ObjectFactory::getInstance().registerEngineType<ProbeNode>(ProbeNode::kType, "ProbeNode");
    }
    void TearDown() override {
        // The stored function may refer to local variables of the finished test, so it must not
        // outlive it.
        ProbeNode::writeKeys = nullptr;
        ProbeNode::lastRestored = nullptr;
        ObjectFactory::getInstance().unregisterType(ProbeNode::kType);
        ArchiveTest::TearDown();
    }

    // Writes a probe root whose keys `write` adds; gives the text and restores it into `restored`.
    std::string roundTrip(std::function<void(ProbeNode&)> write) {
        ProbeNode::writeKeys = std::move(write);
        ProbeNode probe;
        std::string text = ArchiveWriter().buildArchiveText(&probe);
        // Cleared first, so that a restore which doesn't reach the probe leaves nothing, instead
        // of a dictionary from an earlier round.
        ProbeNode::lastRestored = nullptr;
        EXPECT_NE(restoreObjectFromArchiveText(text, ArchivePolicy(ProbeNode::kType, {})), nullptr) << text;
        restored = ProbeNode::lastRestored;
        return text;
    }
    // The key lines of a one-record text written by the probe.
    static std::string keyLines(const std::string& text) {
        // Takes what lies between the first line break and the last "},": "1:41{\n#a:1\n},\n"
        // gives "#a:1\n". The record must not refer to others, because its tail would then read
        // "}2," and not match.
        std::size_t start = text.find('\n') + 1;
        return text.substr(start, text.rfind("},") - start);
    }

    engine::RefPtr<Dictionary> restored;
};

TEST_F(ArchiveWriterTest, BoxedPointWritesItsPointFirstAndReadsBack) {
    MapPointObject box(MapPoint(3, 0));
    std::string text = ArchiveWriter().buildArchiveText(&box);
    // The y of 0 is left out. The box is number 1 as the root, but its point is written first
    // because the box refers to it.
    EXPECT_EQ(text, "2:29{\n#x:3\n},\n1:30{\n#mpoMapPoint>2\n}2,\n");

    auto* restoredBox =
        dynamic_cast<MapPointObject*>(restoreObjectFromArchiveText(text, ArchivePolicy(30, {29})));
    ASSERT_NE(restoredBox, nullptr);
    EXPECT_EQ(restoredBox->getMapPoint(), MapPoint(3, 0));
    // The number belongs to a save and is not restored, although the box was record 1 in the text.
    EXPECT_EQ(restoredBox->getArchiveId(), -1);
}

TEST_F(ArchiveWriterTest, IdsGoDepthFirstAndRecordsCloseChildrenFirst) {
    engine::RefPtr<TestNode> root = new TestNode("root");
    engine::RefPtr<TestNode> p = new TestNode("P");
    engine::RefPtr<TestNode> q = new TestNode("Q");
    engine::RefPtr<TestNode> r = new TestNode("R");
    // Each new node starts with one reference and its pointer adds another. Dropping the first
    // leaves the pointers as owners, so this must come after all of the nodes have been stored.
    for (TestNode* node : {root.get(), p.get(), q.get(), r.get()}) {
        node->release();
    }
    root->refs = {p, q};
    p->refs = {r};

    // Numbers are given on the way down: root 1, P 2, R 3, Q 4. Records are written on the way
    // back up, which gives R, P, Q, root.
    const std::string text = ArchiveWriter().buildArchiveText(root);
    const std::string recordR = "3:40{\n#label:R\n},\n";
    const std::string recordP = "2:40{\n#label:P\n#ref1>3\n}3,\n";
    const std::string recordQ = "4:40{\n#label:Q\n},\n";
    const std::string recordRoot = "1:40{\n#label:root\n#ref1>2\n#ref2>4\n}2,4,\n";
    EXPECT_EQ(text, recordR + recordP + recordQ + recordRoot);
    // The number given by the save can still be read from the object afterwards.
    EXPECT_EQ(p->getArchiveId(), 2);

    // Built lowest ready id first, whatever the order in the file.
    ASSERT_NE(restoreObjectFromArchiveText(recordRoot + recordQ + recordP + recordR, testPolicy()), nullptr);
    // At first just 3 and 4 are ready. Building R (3) makes P (2) ready, which is lower than Q (4)
    // and so goes next, then Q and at last the root.
    EXPECT_EQ(TestNode::buildOrder, (std::vector<std::string>{"R", "P", "Q", "root"}));
}

TEST_F(ArchiveWriterTest, AnObjectReachedTwiceIsWrittenOnceAndRestoredOnce) {
    engine::RefPtr<TestNode> root = new TestNode("root");
    engine::RefPtr<TestNode> shared = new TestNode("shared");
    root->release();
    shared->release();
    root->refs = {shared, shared};
    const std::string text = ArchiveWriter().buildArchiveText(root);
    // The second reference reuses id 2, and the tail lists the id once for each reference.
    EXPECT_EQ(text, "2:40{\n#label:shared\n},\n1:40{\n#label:root\n#ref1>2\n#ref2>2\n}2,2,\n");

    auto* restoredRoot = dynamic_cast<TestNode*>(restoreObjectFromArchiveText(text, testPolicy()));
    ASSERT_NE(restoredRoot, nullptr);
    ASSERT_EQ(restoredRoot->refs.size(), 2u);
    // Comparing the pointers, not the labels, shows that one object was built and not two equal
    // ones.
    EXPECT_EQ(restoredRoot->refs[0].get(), restoredRoot->refs[1].get());
}

TEST_F(ArchiveWriterTest, ASaveInsideAnotherLeavesTheOuterSavesObjectsWritten) {
    engine::RefPtr<TestNode> shared = new TestNode("shared");
    shared->release();
    std::string inner;
    // The inner save runs in the middle of the outer one and numbers the same object 1, where the
    // outer save has already given it 2. If the inner number stayed, "again" would point to record
    // 1, the probe itself.
    ProbeNode::writeKeys = [&shared, &inner](ProbeNode& probe) {
        probe.serializeObj("first", shared.get());
        inner = ArchiveWriter().buildArchiveText(shared.get());
        probe.serializeObj("again", shared.get());
    };
    ProbeNode probe;
    const std::string outer = ArchiveWriter().buildArchiveText(&probe);
    EXPECT_EQ(inner, "1:40{\n#label:shared\n},\n");
    EXPECT_EQ(outer, "2:40{\n#label:shared\n},\n1:41{\n#first>2\n#again>2\n}2,2,\n");
    // The outer save's number is back in place after the inner save.
    EXPECT_EQ(shared->getArchiveId(), 2);
}

TEST_F(ArchiveWriterTest, ValueLinesAndTheirReadBack) {
    std::string text = roundTrip([](ProbeNode& probe) {
        probe.serializeFloat("half", 1.5f);
        probe.serializeFloat("quarter", -0.25f);
        probe.serializeFloat("tiny", 1e-7f);
        probe.serializeInt("zero", 0);
        probe.serializeFloat("minusZero", -0.0f);
        probe.serializeBool("no", false);
        probe.serializeObj("none", nullptr);
        probe.serializeString("empty", "");
        probe.serializeString("time", "10:30");
        probe.serializeString("two", "2");
        probe.serializeInt("low", -7);
    });
    // Zero, minus zero, false and null are left out, while an empty text is written. The value
    // 1e-7 is not zero and so gets a line, but six decimals leave nothing of it.
    EXPECT_EQ(keyLines(text),
              "#half:1.500000\n#quarter:-0.250000\n#tiny:0.000000\n#empty:\n#time:10:30\n#two:2\n#low:-7\n");
    EXPECT_FLOAT_EQ(VTLSerializeableObject::deserializeFloat(restored, "half"), 1.5f);
    EXPECT_EQ(VTLSerializeableObject::deserializeFloat(restored, "tiny"), 0.0f);
    // A key that was left out reads back as zero, false or null, so leaving it out loses nothing.
    EXPECT_EQ(VTLSerializeableObject::deserializeInt(restored, "zero"), 0);
    EXPECT_EQ(VTLSerializeableObject::deserializeInt(restored, "low"), -7);
    EXPECT_FALSE(VTLSerializeableObject::deserializeBool(restored, "no"));
    EXPECT_EQ(VTLSerializeableObject::deserializeObject<engine::Ref>(restored, "none"), nullptr);
    EXPECT_EQ(VTLSerializeableObject::deserializeString(restored, "empty"), "");
    EXPECT_EQ(VTLSerializeableObject::deserializeString(restored, "time"), "10:30");
    // "2" is no integer 1, but it is a set flag in a flag vector.
    EXPECT_FALSE(VTLSerializeableObject::deserializeBool(restored, "two"));
    std::vector<bool> flags;
    // Elements of a vector are looked up under the name with a number added, starting at 1. There
    // is no "two1", so the vector stays empty although "two" itself exists.
    VTLSerializeableObject::deserializePrimVec(restored, "two", flags);
    EXPECT_TRUE(flags.empty());
}

TEST_F(ArchiveWriterTest, FlagTextsReadAsTheIntegerOne) {
    roundTrip([](ProbeNode& probe) {
        for (const char* text : {"1", "01", "+1", "2", "1.9", "x"}) {
            probe.serializeString(std::string("b") + text, text);
        }
        // This is the first element of a flag vector named "f", read by a different rule from the
        // single flags above.
        probe.serializeString("f1", "2");
    });
    // A single flag is true when the integer at the start of its text is 1: "1.9" reads as 1 and
    // passes, "2" does not, and "x" holds no number.
    for (auto [text, expected] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"01", true}, {"+1", true}, {"2", false}, {"1.9", true}, {"x", false}}) {
        EXPECT_EQ(VTLSerializeableObject::deserializeBool(restored, "b" + text), expected) << text;
    }
    std::vector<bool> flags;
    VTLSerializeableObject::deserializePrimVec(restored, "f", flags);
    // In a vector the text "2" counts as true, unlike in a single flag.
    EXPECT_EQ(flags, std::vector<bool>{true});
}

TEST_F(ArchiveWriterTest, EmptyAndMissingVectorsReadBackEmpty) {
    std::string text =
        roundTrip([](ProbeNode& probe) { probe.serializeVec("k", std::vector<VTLSerializeableObject*>{}); });
    // An empty object vector still writes its block, where a single null writes nothing.
    EXPECT_EQ(keyLines(text), "#k:{\n#}\n");
    EXPECT_EQ(VTLSerializeableObject::deserializeVec(restored, "k")->count(), 0u);
    // A missing key gives an empty array and not null, so the count can be asked for without a
    // check.
    EXPECT_EQ(VTLSerializeableObject::deserializeVec(restored, "missing")->count(), 0u);
}

TEST_F(ArchiveWriterTest, ValueVectorsKeepEveryElement) {
    std::string text = roundTrip([](ProbeNode& probe) {
        probe.serializePrimVec("c", std::vector<int>{1, 0, 3});
        probe.serializePrimVec("f", std::vector<float>{0.0f, 2.5f});
        probe.serializePrimVec("b", std::vector<bool>{false, true});
        probe.serializePrimVec("s", std::vector<std::string>{"", "a"});
    });
    // Zeros, false and empty texts are written here, unlike single zeros. If they were left out,
    // {1, 0} would leave just "c1" and come back one element short.
    EXPECT_EQ(keyLines(text), "#c1:1\n#c2:0\n#c3:3\n#f1:0.000000\n#f2:2.500000\n#b1:0\n#b2:1\n#s1:\n#s2:a\n");
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<bool> flags;
    std::vector<std::string> texts;
    VTLSerializeableObject::deserializePrimVec(restored, "c", ints);
    VTLSerializeableObject::deserializePrimVec(restored, "f", floats);
    VTLSerializeableObject::deserializePrimVec(restored, "b", flags);
    VTLSerializeableObject::deserializePrimVec(restored, "s", texts);
    EXPECT_EQ(ints, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(floats, (std::vector<float>{0.0f, 2.5f}));
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
    EXPECT_EQ(texts, (std::vector<std::string>{"", "a"}));
}

TEST_F(ArchiveWriterTest, TextsThatWouldBreakTheirLineAreEscapedAndRoundTrip) {
    const std::string awkward = "a>b{c\\d\ne\rf \\q \\x41";
    std::string text = roundTrip([&awkward](ProbeNode& probe) { probe.serializeString("t", awkward); });
    // '>' and '{' become hex codes because they mark references and blocks in a key line, and a
    // raw line break would end the line. Backslashes are doubled, so the literal \x41 in the text
    // is not taken for an escape when read back.
    EXPECT_EQ(keyLines(text), "#t:a\\x3Eb\\x7Bc\\\\d\\ne\\rf \\\\q \\\\x41\n");
    EXPECT_EQ(VTLSerializeableObject::deserializeString(restored, "t"), awkward);
    // Sequences other than the five decode as written, so an older file's backslashes survive.
    EXPECT_NE(restoreObjectFromArchiveText("1:41{\n#t:\\q\\x41\n},\n", ArchivePolicy(41, {})), nullptr);
    // The \x41 stays four characters and does not turn into the letter A.
    EXPECT_EQ(VTLSerializeableObject::deserializeString(ProbeNode::lastRestored, "t"), "\\q\\x41");
}

TEST_F(ArchiveWriterTest, SavingTwiceGivesTheSameBytes) {
    MapPointObject box(MapPoint(-4, 9));
    ASSERT_TRUE(serializeObjectToFile(&box, "twice.vtl"));
    // Copied before the second save, which replaces the file of the same name. Numbering starts
    // again at 1 although the box still carries its number from the first save.
    const std::string first = readSaved("twice.vtl");
    ASSERT_TRUE(serializeObjectToFile(&box, "twice.vtl"));
    EXPECT_EQ(readSaved("twice.vtl"), first);
    EXPECT_EQ(first, "2:29{\n#x:-4\n#y:9\n},\n1:30{\n#mpoMapPoint>2\n}2,\n");
}

TEST_F(ArchiveWriterTest, AFailedSaveKeepsThePreviousFile) {
    // A name this long leaves no room for the temporary file beside it, so the save fails after the
    // text is built.
    const std::string name(250, 'n');
    {
        // The inner block closes the stream, so the old bytes are on disk before the save is
        // tried.
        std::ofstream previous(saveFolder() + name, std::ios::binary);
        previous << "1:30{\n},\n";
    }
    MapPointObject box(MapPoint(1, 1));
    engine::LogCapture capture;
    EXPECT_FALSE(serializeObjectToFile(&box, name));
    EXPECT_TRUE(capture.contains("the previous file is kept"));
    // The old file must be whole, not emptied or half written by the failed save.
    EXPECT_EQ(readSaved(name), "1:30{\n},\n");
}

TEST_F(ArchiveWriterTest, FloatsIgnoreADecimalCommaLocale) {
    const char* commaLocale = nullptr;
    for (const char* candidate : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        // setlocale gives null and changes nothing when a locale is not installed, so the search
        // stops at the first one that took effect.
        if (std::setlocale(LC_ALL, candidate) != nullptr) {
            commaLocale = candidate;
            break;
        }
    }
    if (commaLocale == nullptr) {
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    }
    std::string text = roundTrip([](ProbeNode& probe) { probe.serializeFloat("k", 1.5f); });
    const float readBack = VTLSerializeableObject::deserializeFloat(restored, "k");
    // The locale holds for the whole process, so it is put back before the checks. Writing and
    // reading have both happened under the decimal comma by then, where ordinary formatting would
    // give "1,500000".
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(keyLines(text), "#k:1.500000\n");
    EXPECT_FLOAT_EQ(readBack, 1.5f);
}

TEST_F(ArchiveWriterTest, WritingOutsideASaveWritesNothing) {
    ProbeNode probe;
    engine::LogCapture capture;
    // The key is written directly on the probe, with no writer at work. The call has nowhere to
    // put the value and must log that instead of failing.
    probe.serializeInt("k", 3);
    EXPECT_TRUE(capture.contains("outside a save"));
}

}  // namespace
