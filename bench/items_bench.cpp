/*
 * Times three stages in the life of an item: creation, writing to archive text and restoring from
 * it. Each run starts from one sword definition, composed as property list text, parsed once and
 * handed to every SuperItem::create call. The write and restore runs gather their items on a
 * shelf, which is the root object of the archive, and types have to be registered before that
 * shelf is archived. The generator is seeded before items are made, and the autorelease pool is
 * drained at chosen points to decide whether freeing objects counts as measured time.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/DescribedObject.h"
#include "svn/core/ObjectFactory.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/SuperItem.h"
#include "svn/items/SuperItemEffect.h"
#include "svn/items/TriggeredBuff.h"

namespace {

// Key and value go in unescaped, so neither may contain markup characters such as < or &.
std::string entry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}

// A sack of 20 entries, `grab` effects drawn.
std::string sack(const std::string& key, int grab) {
    // Min and Max get the same number, so the range holds a single value: a grab of 1 gives 1 to
    // 1.
    std::string text = "<key>" + key + "</key><dict><key>Number of Effects to Grab</key><dict>" +
                       entry("Min", std::to_string(grab)) + entry("Max", std::to_string(grab)) +
                       "</dict><key>Effects in Sack</key><array>";
    // Even marbles are Poison and odd ones Immobilization, ten of each, while the adjectives Word0
    // to Word19 differ on every entry.
    for (int marble = 0; marble < 20; ++marble) {
        text += "<dict>" + entry("Number of Marbles", "5") + "<key>Type of Marble</key><dict>" +
                entry("Effect Name", marble % 2 == 0 ? "Poison" : "Immobilization") + entry("Duration", "4") +
                entry("Chance to Occur", "20") + entry("Summary", "Effect %0") +
                entry("Primary Adjective", "Word" + std::to_string(marble)) +
                "<key>Arguments</key><array><string>rand(1,9)</string></array></dict></dict>";
    }
    return text + "</array></dict>";
}

engine::Dictionary* swordDefinition(int grab) {
    const std::string text =
        "<plist><dict>" + entry("Name", "Sword") + "<key>Equip Data</key><dict>" + entry("Type", "Weapon") +
        "<key>Allowed Classes</key><array><string>All</string></array>" + "<key>Weapon Data</key><dict>" +
        sack("Attack Success Buffs", grab) + sack("Critical Attack Buffs", grab) + "</dict>" +
        sack("Equip Effects", grab) + "</dict></dict></plist>";
    // The cast gives null if the root of the parsed text is not a dictionary.
    return dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text.data(), text.size()));
}

void registerTypes() {
    registerCoreSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerItemsSerializeableTypes();
    ArchiveWriter::setEchoToStandardOutput(false);
}

// Items are saved under a plain holder of their own, one block of references to every item.
class ItemShelf : public engine::Ref, public DescribedObject {
public:
    static constexpr int kType = 60;
    int getSerializeableType() const override { return kType; }
    // The array is made together with the shelf, so items can be added at once.
    engine::RefPtr<engine::Array> items{engine::Array::create()};

protected:
    // One description serves both directions: the shelf is written and restored through this same
    // field.
    void describe(RecordArchive& archive) override { archive.field("items", items, holding<SuperItem>); }
};

void BM_CreateItemsWithMods(benchmark::State& state) {
    srand48(1);
    engine::RefPtr<engine::Dictionary> definition(swordDefinition(1));
    for (auto _ : state) {
        // One iteration is a whole batch, so the reported time is for 2500 or 10000 items, not for
        // one.
        for (int64_t made = 0; made < state.range(0); ++made) {
            benchmark::DoNotOptimize(SuperItem::create(definition.get(), true));
        }
        // Creation is measured; letting the items go is not part of it.
        state.PauseTiming();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
// The sizes are four times apart, so linear growth shows as about four times the time.
BENCHMARK(BM_CreateItemsWithMods)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// Three effects and (at least) two triggers per item.
ItemShelf* shelfOf(int64_t count) {
    auto* shelf = new ItemShelf();
    // The pool now owns the first reference, so a caller must take its own before the next drain;
    // both callers do so with a RefPtr.
    shelf->autorelease();
    engine::RefPtr<engine::Dictionary> definition(swordDefinition(1));
    for (int64_t made = 0; made < count; ++made) {
        SuperItem* item = SuperItem::create(definition.get(), true);
        for (int effect = 0; effect < 3; ++effect) {
            item->getThrownImpactBuffSet()->addObject(SuperItemEffect::create(
                SuperItemEffectTypeBuff, {"2"}, "Poison", StackTypeStack, 3, 50, "Hurts %0", "", ""));
        }
        shelf->items->addObject(item);
    }
    return shelf;
}

void BM_WriteItems(benchmark::State& state) {
    registerTypes();
    srand48(1);
    engine::RefPtr<ItemShelf> shelf(shelfOf(state.range(0)));
    for (auto _ : state) {
        // A new writer for each pass makes it write the whole shelf again, with nothing carried
        // over from the pass before.
        ArchiveWriter writer;
        benchmark::DoNotOptimize(writer.buildArchiveText(shelf.get()));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteItems)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RestoreItems(benchmark::State& state) {
    registerTypes();
    // The library may enter this function several times, so the registration left by an earlier
    // entry is removed before the type is registered again.
    ObjectFactory::getInstance().unregisterType(ItemShelf::kType);
    ObjectFactory::getInstance().registerEngineType<ItemShelf>(ItemShelf::kType, "ItemShelf");
    srand48(1);
    std::string text;
    {
        // This scope ends the shelf's reference before the drain below, so that the source items
        // are not kept alive by it while restoring is timed.
        engine::RefPtr<ItemShelf> shelf(shelfOf(state.range(0)));
        ArchiveWriter writer;
        text = writer.buildArchiveText(shelf.get());
    }
    engine::AutoreleasePool::getInstance().drain();
    const ArchivePolicy policy(ItemShelf::kType, {29, 30, 37, 39, 51, 53, 54, 55, 56, 57});
    for (auto _ : state) {
        engine::RefPtr<engine::Ref> root(restoreObjectFromArchiveText(text, policy));
        benchmark::DoNotOptimize(root.get());
        // Unlike in the creation benchmark, this drain is on the clock. The root outlives it
        // through its RefPtr and is let go at the end of the iteration, which is timed as well.
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RestoreItems)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
