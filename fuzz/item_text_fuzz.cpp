// Feeds bytes to the item texts read from definitions and saves: the first byte picks the reader, the
// rest is its text. Summaries take their arguments from the lines after the first; consume conditions
// are evaluated against a plain actor; effect, trigger and proficiency records are restored and saved
// again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/DescribedObject.h"
#include "svn/core/ObjectFactory.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/EffectSack.h"
#include "svn/items/ItemConsumption.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/SuperItem.h"
#include "svn/items/SuperItemEffect.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/items/WeaponProficiency.h"
#include "svn/world/Actor.h"

namespace {

constexpr int kHolderType = 34;

class FuzzActor : public Actor {
public:
    float rollMeleeDamage() override { return 0.0f; }
    float rollRangedDamage() override { return 0.0f; }
    int getSerializeableType() const override { return kHolderType; }
};

// A saved root holding one proficiency record, as a player holds its records.
class ProficiencyHolder : public engine::Ref, public DescribedObject {
public:
    int getSerializeableType() const override { return kHolderType; }

protected:
    // A restored record also gains a hit, so that the level rules run on what was read.
    void describe(RecordArchive& archive) override {
        archive.field("proficiency", proficiency_);
        if (archive.isReading()) {
            proficiency_.gainXP();
        }
    }

private:
    WeaponProficiency proficiency_;
};

void registerTypes() {
    registerCoreSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerItemsSerializeableTypes();
    if (!ObjectFactory::getInstance().isRegistered(kHolderType)) {
        ObjectFactory::getInstance().registerEngineType<ProficiencyHolder>(kHolderType, "ProficiencyHolder");
    }
    ArchiveWriter::setEchoToStandardOutput(false);
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void fillSummary(std::string_view text) {
    std::vector<std::string> lines = linesOf(text);
    const std::string summary = lines.front();
    lines.erase(lines.begin());
    fillPlaceholders(summary, lines);
}

void rollArguments(std::string_view text) {
    for (const std::string& line : linesOf(text)) {
        rolledArgument(line);
        isNumber(line);
    }
}

void evaluateCondition(std::string_view text) {
    static FuzzActor* actor = [] {
        auto* made = new FuzzActor();
        made->setHealth(10.0f);
        return made;
    }();
    consumeConditionHolds(std::string(text), actor);
}

void restoreAndSave(std::string_view text, int rootType) {
    const ArchivePolicy policy(rootType, {29, 30, 37, 39, 51, 53, 54, 55, 56, 57, 63});
    engine::RefPtr<engine::Ref> root = restoreObjectFromArchiveText(text, policy);
    if (auto* object = dynamic_cast<VTLSerializeableObject*>(root.get())) {
        ArchiveWriter writer;
        writer.buildArchiveText(object);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (registerTypes(), true);
    (void)registered;
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            fillSummary(text);
            break;
        case 1:
            rollArguments(text);
            break;
        case 2:
            evaluateCondition(text);
            break;
        case 3:
            restoreAndSave(text, 56);
            break;
        case 4:
            restoreAndSave(text, 57);
            break;
        default:
            restoreAndSave(text, kHolderType);
            break;
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
