// Feeds bytes as the text of a saved run whose root is an actor record, with the cells, items, turn
// models and buff models an actor holds, and saves what came back again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/ObjectFactory.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/world/Actor.h"

namespace {

// An actor saved under the monsters' number, the only kind of actor record a run holds besides players.
class FuzzActor : public Actor {
public:
    float rollMeleeDamage() override { return 0.0f; }
    float rollRangedDamage() override { return 0.0f; }
    int getSerializeableType() const override { return 34; }
};

void registerTypes() {
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerItemsSerializeableTypes();
    if (!ObjectFactory::getInstance().isRegistered(34)) {
        ObjectFactory::getInstance().registerEngineType<FuzzActor>(34, "FuzzActor");
    }
    ArchiveWriter::setEchoToStandardOutput(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (registerTypes(), true);
    (void)registered;
    static const ArchivePolicy policy(
        34, {1, 3, 4, 11, 13, 15, 17, 29, 30, 31, 37, 39, 41, 43, 44, 46, 48, 51, 53, 54, 55, 58, 59, 62});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::RefPtr<engine::Ref> root = restoreObjectFromArchiveText(text, policy);
    if (auto* actor = dynamic_cast<Actor*>(root.get())) {
        actor->preSave();
        ArchiveWriter writer;
        writer.buildArchiveText(actor);
    }
    root = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
