/*
 * Measures writing an object graph to archive text and restoring it, at sizes ten times apart.
 * Both benchmarks register the types, build the graph with makeGraph before the clock starts, and
 * use a root that owns an array of boxed points. The restore run also lengthens the text with note
 * lines before it is read back.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/MapPointObject.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/loop/TurnActionModel.h"

namespace {

// A root model holding `count` boxed points in one block, as an actor's cells would be.
class BenchRoot : public TurnActionModel {
public:
    engine::RefPtr<engine::Array> cells = engine::Array::create();

protected:
    void describe(RecordArchive& archive) override {
        // The base fields come first, then the cells. The class gives no type number of its own,
        // so the archive carries the one it inherits.
        TurnActionModel::describe(archive);
        archive.field("cells", cells, holding<MapPointObject>);
    }
};

void registerTypes() {
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    ArchiveWriter::setEchoToStandardOutput(false);
}

// `count` objects: the root, then boxes that each write a point record of their own (two records each).
engine::RefPtr<BenchRoot> makeGraph(int count) {
    engine::RefPtr<BenchRoot> root = new BenchRoot();
    // The object starts with one reference and the RefPtr adds another; this gives up the first,
    // so that the RefPtr alone owns the root.
    root->release();
    root->setName("Bench root with a longer name");
    // Half the count, as each box makes two records: 10000 gives 5000 boxes and, with the root,
    // 10001 records.
    for (int index = 0; index < count / 2; ++index) {
        root->cells->addObject(MapPointObject::create(MapPoint(index, -index)));
    }
    // Drops the pool's references now, so the boxes belong to the array alone and no later drain
    // has to deal with them.
    engine::AutoreleasePool::getInstance().drain();
    return root;
}

void BM_BuildArchiveText(benchmark::State& state) {
    registerTypes();
    engine::RefPtr<BenchRoot> root = makeGraph(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = ArchiveWriter().buildArchiveText(root);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildArchiveText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RestoreArchive(benchmark::State& state) {
    registerTypes();
    // Padded names bring a 10,000-record file to about 1 MB.
    engine::RefPtr<BenchRoot> root = makeGraph(static_cast<int>(state.range(0)));
    std::string text = ArchiveWriter().buildArchiveText(root);
    std::string padded;
    // Copies the text line by line. Each line, the last included, must end in a newline: without
    // one, find gives npos and end + 1 wraps to 0, so the loop would start over.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        padded.append(text, start, end - start + 1);
        // A line that ends in an opening brace and does not start with # gets a note line of 67
        // bytes after it, about 670 KB for 10,000 records.
        if (text[start] != '#' && text.compare(end - 1, 1, "{") == 0) {
            padded += "#note:" + std::string(60, 'p') + "\n";
        }
        start = end + 1;
    }
    state.counters["bytes"] = static_cast<double>(padded.size());
    for (auto _ : state) {
        engine::Ref* restored = restoreObjectFromArchiveText(padded, ArchivePolicy(58, {29, 30}));
        benchmark::DoNotOptimize(restored);
        // The restored object is not retained here, so this drain, which is timed, ends its use.
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetComplexityN(state.range(0));
}
// The times are fitted to n log n, whereas the writing benchmark lets the library choose the best
// fitting curve.
BENCHMARK(BM_RestoreArchive)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
