/*
 * Feeds archive texts to the restore functions and checks the objects, build counts and log lines
 * that come out. A text is a row of records, each with an id, a type, key lines and a tail of
 * referenced ids. A policy names the type of the root and the other types and limits allowed.
 * Records are put in order so that referenced ones are built first, and record 1 is handed back as
 * the root. The counters used here are static and are reset by the fixture before each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ArchiveTestFixture.h"
#include "ArchiveTestTypes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveRecords.h"
#include "svn/core/MapPointObject.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/VTLRange.h"

namespace {

using ArchiveReaderTest = ArchiveTest;

// Binary mode keeps the line endings as they are on disk. A file that can't be opened gives an
// empty text and no error of its own.
std::string fixture(const std::string& relative) {
    std::ifstream file(std::string(VTL_FIXTURES_DIR) + "/archive/" + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The input must use plain line feeds: "a\nb" becomes "a\r\nb", but a line that already ends in
// "\r\n" would get a second carriage return.
std::string withCrlf(const std::string& text) {
    std::string converted;
    for (char character : text) {
        if (character == '\n') {
            converted += '\r';
        }
        converted += character;
    }
    return converted;
}

TEST_F(ArchiveReaderTest, HeadsEndLinesAndBlocksParse) {
    auto records = ArchiveRecords::parseAndOrder(
        "3:40{\n},\n4:40{\n},\n5:40{\n},\n7:40{\n},\n"
        "12:40{\n#list:{\n##::5\n##::7\n#}\n#named:{\n##a:::5\n#}\n}3,4,\n1:40{\n#ref1>12\n}12,\n",
        testPolicy());
    ASSERT_TRUE(records.has_value());
    // Records 3, 4, 5 and 7 refer to nothing and come first, then 12, then 1 which needs 12. So 12
    // is at index 4.
    const ArchiveRecord& twelve = (*records)[4];
    EXPECT_EQ(twelve.id, 12);
    EXPECT_EQ(twelve.type, 40);
    const std::vector<ArchiveEntry> entries = ArchiveRecords::entriesOf(twelve);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, ArchiveEntry::Kind::Array);
    // An array element has an empty name before its id, while "##a:::5" in the dictionary block
    // carries the name "a".
    EXPECT_EQ(entries[0].elements, (std::vector<std::pair<std::string, int>>{{"", 5}, {"", 7}}));
    EXPECT_EQ(entries[1].kind, ArchiveEntry::Kind::Dictionary);
    EXPECT_EQ(entries[1].elements, (std::vector<std::pair<std::string, int>>{{"a", 5}}));
    // The ids come from the blocks (5, 7 and 5) and from the tail (3 and 4), and the repeated 5 is
    // kept. Sorting leaves the order in which they are gathered out of the test.
    std::vector<int> references = twelve.references;
    std::sort(references.begin(), references.end());
    EXPECT_EQ(references, (std::vector<int>{3, 4, 5, 5, 7}));
    EXPECT_TRUE((*records)[0].references.empty());
}

TEST_F(ArchiveReaderTest, BlocksReadAsArraysAndDictionariesOfTheirObjects) {
    auto* root = dynamic_cast<TestNode*>(restoreObjectFromArchiveText(
        "5:40{\n#label:five\n},\n7:40{\n#label:seven\n},\n"
        "1:40{\n#ref1>5\n#list:{\n##::5\n##::7\n#}\n#named:{\n##a:::5\n#}\n}5,5,7,5,\n",
        testPolicy()));
    ASSERT_NE(root, nullptr);
    // The node asks for "ref1", "ref2" and so on until one is missing, so the "list" and "named"
    // blocks add nothing to its references.
    ASSERT_EQ(root->refs.size(), 1u);
    EXPECT_EQ(root->refs[0]->label, "five");
    // Record 5 is referred to three times but built once. The root comes last and has no label
    // line, hence the empty text.
    EXPECT_EQ(TestNode::buildOrder, (std::vector<std::string>{"five", "seven", ""}));
}

TEST_F(ArchiveReaderTest, IntegersAreClampedAndCrlfReadsAsLf) {
    // Both numbers lie outside the range of int and must end at its limits instead of wrapping
    // around.
    auto* box = dynamic_cast<MapPointObject*>(restoreObjectFromArchiveText(
        "2:29{\n#x:99999999999\n#y:-99999999999\n},\n1:30{\n#mpoMapPoint>2\n}2,\n", ArchivePolicy(30, {29})));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMapPoint(), MapPoint(INT_MAX, INT_MIN));

    const std::string good = fixture("good/values.vtl");
    // Both roots are held by the autorelease pool, so the first stays valid while the second is
    // restored.
    auto* lf = dynamic_cast<TestNode*>(restoreObjectFromArchiveText(good, testPolicy()));
    auto* crlf = dynamic_cast<TestNode*>(restoreObjectFromArchiveText(withCrlf(good), testPolicy()));
    ASSERT_NE(lf, nullptr);
    ASSERT_NE(crlf, nullptr);
    // The value may contain ':' and '}' because the first colon ends the key and a brace inside a
    // line does not close the record. A carriage return left at the end would also show up here.
    EXPECT_EQ(crlf->label, "text with : and } inside");
    EXPECT_EQ(crlf->label, lf->label);
    ASSERT_NE(crlf->taken, nullptr);
    EXPECT_EQ(crlf->taken->n, 5);
}

TEST_F(ArchiveReaderTest, GoodFixturesRestore) {
    for (const char* name : {"good/boxed-point.vtl", "good/graph.vtl", "good/values.vtl"}) {
        // This fixture has a box of type 30 as its root. The test policy allows that type below
        // the root but expects 40 at the top.
        ArchivePolicy policy =
            std::string(name) == "good/boxed-point.vtl" ? ArchivePolicy(30, {29}) : testPolicy();
        EXPECT_NE(restoreObjectFromArchiveText(fixture(name), policy), nullptr) << name;
    }
}

// Every damaged file gives none, logs why, and builds nothing at all.
TEST_F(ArchiveReaderTest, DamagedFilesAreRefusedBeforeAnythingIsBuilt) {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VTL_FIXTURES_DIR) + "/archive/bad")) {
        names.push_back(entry.path().filename().string());
    }
    // Without a minimum count, an emptied folder would let the loop below pass with nothing
    // checked.
    ASSERT_GE(names.size(), 15u);
    for (const std::string& name : names) {
        // A fresh capture for each file keeps the log line of one file from satisfying the check
        // for the next.
        engine::LogCapture capture;
        EXPECT_EQ(restoreObjectFromArchiveText(fixture("bad/" + name), testPolicy()), nullptr) << name;
        EXPECT_EQ(TestNode::constructed, 0) << name;
        EXPECT_FALSE(capture.lines().empty()) << name;
    }
}

TEST_F(ArchiveReaderTest, TheLevelStandsOnlyOnceAndOnlyAsRecordOne) {
    // In turn: a level at record 2 beside one at record 1, two records numbered 1, a level below a
    // root of type 40 although the policy lists 36, a level in a settings file, and a proper level
    // beside a record of type 19.
    const struct {
        const char* text;
        ArchivePolicy policy;
    } cases[] = {
        {"2:36{\n},\n1:36{\n},\n", ArchivePolicy::forRunFile()},
        {"1:36{\n},\n1:36{\n},\n", ArchivePolicy::forRunFile()},
        {"2:36{\n},\n1:40{\n#ref1>2\n}2,\n", ArchivePolicy(40, {36})},
        {"1:36{\n},\n", ArchivePolicy::forSettings()},
        {"2:19{\n},\n1:36{\n}2,\n", ArchivePolicy::forRunFile()},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(restoreObjectFromArchiveText(example.text, example.policy), nullptr) << example.text;
        EXPECT_EQ(levelsMade, 0) << example.text;
    }
    // The accepted form has the level as record 1 and the node it refers to as record 2. The
    // counter is still 0 at this point, so exactly one construction is expected.
    EXPECT_NE(restoreObjectFromArchiveText("2:40{\n},\n1:36{\n#ref1>2\n}2,\n", ArchivePolicy::forRunFile()),
              nullptr);
    EXPECT_EQ(levelsMade, 1);
}

TEST_F(ArchiveReaderTest, MegabyteOfRandomBytesIsRefused) {
    // A fixed seed gives the same bytes on each run with the same generator, so a failure can be
    // repeated.
    srand48(7);
    std::string noise(1 << 20, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(lrand48() & 0xff);
    }
    EXPECT_EQ(restoreObjectFromArchiveText(noise, testPolicy()), nullptr);
    EXPECT_EQ(TestNode::constructed, 0);
}

TEST_F(ArchiveReaderTest, AReferenceToAnotherClassReadsAsMissing) {
    engine::LogCapture capture;
    // Record 2 has a permitted type but is a box where a point is expected. The restore still
    // succeeds, the point keeps its default and the log names the key.
    auto* box = dynamic_cast<MapPointObject*>(
        restoreObjectFromArchiveText("2:30{\n},\n1:30{\n#mpoMapPoint>2\n}2,\n", ArchivePolicy(30, {29})));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMapPoint(), MapPoint(0, 0));
    EXPECT_TRUE(capture.contains("mpoMapPoint"));

    // A plain value where a node is expected.
    capture.clear();
    // Type 29 is permitted by the test policy, so the file itself is accepted. The mismatch shows
    // when "ref1" is read: it gives nothing, which also ends the node's search for further
    // references.
    auto* node = dynamic_cast<TestNode*>(
        restoreObjectFromArchiveText("2:29{\n#x:1\n},\n1:40{\n#ref1>2\n}2,\n", testPolicy()));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->refs.empty());
    EXPECT_TRUE(capture.contains("ref1"));
}

TEST_F(ArchiveReaderTest, PlainValuesAreCopiedOrTakenOnceAndOtherwiseFreed) {
    // Two boxes share one point: both copy it.
    auto* list = dynamic_cast<TestNode*>(restoreObjectFromArchiveText(
        "2:29{\n#x:3\n},\n3:30{\n#mpoMapPoint>2\n}2,\n4:30{\n#mpoMapPoint>2\n}2,\n"
        "1:40{\n#boxes:{\n##::3\n##::4\n#}\n}3,4,\n",
        testPolicy()));
    // The node doesn't read "boxes", so what is checked is that the restore succeeds with the
    // point shared by both boxes.
    ASSERT_NE(list, nullptr);

    // Two nodes take one value: the second gets none and it is logged; an unreferenced value and
    // one nobody takes are freed with the restore.
    engine::LogCapture capture;
    auto* root = dynamic_cast<TestNode*>(restoreObjectFromArchiveText(
        "2:26{\n#n:4\n},\n3:26{\n},\n4:26{\n},\n5:40{\n#label:first\n#take>2\n}2,\n"
        "6:40{\n#label:second\n#take>2\n}2,\n1:40{\n#ref1>5\n#ref2>6\n#ignored>4\n}5,6,4,\n",
        testPolicy()));
    ASSERT_NE(root, nullptr);
    // The pool's reference goes with the drain below. This one keeps the graph alive, so that
    // values freed by the restore can be told from values freed with the graph.
    engine::RefPtr<TestNode> kept = root;
    ASSERT_EQ(root->refs.size(), 2u);
    ASSERT_NE(root->refs[0]->taken, nullptr);
    EXPECT_EQ(root->refs[0]->taken->n, 4);
    EXPECT_EQ(root->refs[1]->taken, nullptr);
    EXPECT_TRUE(capture.contains("already taken"));
    engine::AutoreleasePool::getInstance().drain();
    // Value 3 is not referred to and value 4 stands under a key that the root doesn't read, so
    // these two are gone. Value 2 belongs to the node labelled "first".
    EXPECT_EQ(TestValue::destroyed, 2);
    // Releasing the root releases its nodes, and with the first of them the value it took.
    kept = nullptr;
    EXPECT_EQ(TestValue::destroyed, 3);
}

TEST_F(ArchiveReaderTest, TheRootComesAutoreleasedAndTheRestoreKeepsNothing) {
    int constructedBefore = TestNode::constructed;
    engine::Ref* root = restoreObjectFromArchiveText(fixture("good/graph.vtl"), testPolicy());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(TestNode::constructed - constructedBefore, 4);
    // The single reference is the one the pool will release.
    EXPECT_EQ(root->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(root));
    // Once the pool lets go of the records' dictionaries, only the graph's own references are left.
    engine::RefPtr<engine::Ref> kept = root;
    // The count goes from 2 to 1 here. Without the extra reference the root would be destroyed,
    // and the next line would read freed memory.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(root->getReferenceCount(), 1u);
    EXPECT_EQ(static_cast<TestNode*>(root)->refs[0]->getReferenceCount(), 1u);
}

// An object whose restore restores another file: each restore has its own tables.
class NestingNode : public engine::Ref, public VTLSerializeableObject {
public:
    static constexpr int kType = 42;
    void serializeCustomData() override {}
    // Runs a complete restore while the outer one is still under way. The inner text uses ids 1
    // and 2 again, so tables shared between the two would mix up their objects.
    void initWithArchive(engine::Dictionary*) override {
        inner = restoreObjectFromArchiveText("2:40{\n#label:inner\n},\n1:40{\n#ref1>2\n}2,\n",
                                             ArchivePolicy(40, {}));
    }
    int getSerializeableType() const override { return kType; }
    engine::RefPtr<engine::Ref> inner;
};

TEST_F(ArchiveReaderTest, ARestoreInsideARestoreLeavesTheOuterOneWhole) {
    ObjectFactory::getInstance().registerEngineType<NestingNode>(NestingNode::kType, "NestingNode");
    // Record 2 is built before record 3, as the lowest id that is ready, so the inner restore has
    // finished when the outer root looks up 3. The label "outer" shows that the lookup still finds
    // the outer record.
    auto* root = dynamic_cast<TestNode*>(restoreObjectFromArchiveText(
        "2:42{\n},\n3:40{\n#label:outer\n},\n1:40{\n#ref1>3\n#nest>2\n}3,2,\n", ArchivePolicy(40, {42})));
    // Unregistered before the assertions, because a failing ASSERT leaves the test at once and the
    // type would stay in the shared factory.
    ObjectFactory::getInstance().unregisterType(NestingNode::kType);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->refs.size(), 1u);
    EXPECT_EQ(root->refs[0]->label, "outer");
}

TEST_F(ArchiveReaderTest, MissingFileGivesNoneAndSavedFilesReadFromTheWritablePath) {
    EXPECT_EQ(restoreObjectFromArchive("no-such-file.vtl", testPolicy()), nullptr);
    writeSaved("graph.vtl", fixture("good/graph.vtl"));
    EXPECT_NE(restoreObjectFromArchive("graph.vtl", testPolicy()), nullptr);
}

// Each limit refuses the whole file with one line, before anything is built.
TEST_F(ArchiveReaderTest, FilesBeyondTheirLimitsAreRefusedWithOneLine) {
    std::string threeRecords = "2:26{\n},\n3:26{\n},\n1:40{\n}2,3,\n";
    std::string manyKeys = "1:40{\n";
    for (std::size_t key = 0; key <= ArchivePolicy::kMaxKeyLinesPerRecord; ++key) {
        manyKeys += "#k" + std::to_string(key) + ":\n";
    }
    manyKeys += "},\n";
    struct Case {
        const char* what;
        std::string text;
        ArchivePolicy policy;
        const char* logged;
    };
    // The last two policy arguments are the limits on bytes and on records. The block case has
    // just the 2 records allowed, but three elements in its block, so the block check is what
    // refuses it.
    const std::vector<Case> cases{
        {"too many bytes", threeRecords, ArchivePolicy(40, {26}, threeRecords.size() - 1),
         "bytes, more than the"},
        {"too many records", threeRecords, ArchivePolicy(40, {26}, 1000, 2), "more than the 2 records"},
        {"too many key lines", manyKeys, testPolicy(), "more key lines than a record may hold at line 4098"},
        {"too long a block", "2:26{\n},\n1:40{\n#b:{\n##::2\n##::2\n##::2\n#}\n}2,2,2,\n",
         ArchivePolicy(40, {26}, 1000, 2), "a block of more elements"},
    };
    for (const Case& beyond : cases) {
        SCOPED_TRACE(beyond.what);
        engine::LogCapture capture;
        EXPECT_EQ(restoreObjectFromArchiveText(beyond.text, beyond.policy), nullptr);
        // Exactly one line means that the reading stops at the first limit passed.
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(beyond.logged));
        EXPECT_EQ(TestNode::constructed, 0);
    }
    // The limits are inclusive: the same text passes when the policy allows exactly its size and
    // its 3 records.
    EXPECT_NE(restoreObjectFromArchiveText(threeRecords, ArchivePolicy(40, {26}, threeRecords.size(), 3)),
              nullptr);
}

// A file larger than its limit is refused by its size, before it is read.
TEST_F(ArchiveReaderTest, AFileOverItsSizeIsRefusedUnread) {
    writeSaved("large.vtl", std::string(2000, '\n'));
    engine::LogCapture capture;
    // The limit is one byte below the file's size. The outcome tells a refused file from a missing
    // one, where a null object alone could not.
    const ArchiveRead read = readArchiveFile("large.vtl", ArchivePolicy(40, {}, 1999));
    EXPECT_EQ(read.outcome, ArchiveReadOutcome::Refused);
    EXPECT_TRUE(capture.contains("\"large.vtl\" refused: 2000 bytes, more than the 1999"));
    EXPECT_EQ(readArchiveFile("absent.vtl", testPolicy()).outcome, ArchiveReadOutcome::Missing);
}

TEST_F(ArchiveReaderTest, AKeyLineWithoutColonIsSkippedAndLogged) {
    // A malformed key line costs just that line: the record is still built and the key after it is
    // read.
    engine::LogCapture capture;
    auto* root = dynamic_cast<TestNode*>(
        restoreObjectFromArchiveText("1:40{\n#labelonly\n#label:kept\n},\n", testPolicy()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->label, "kept");
    EXPECT_TRUE(capture.contains("has no ':'"));
}

}  // namespace
