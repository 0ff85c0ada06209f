// Feeds bytes either as the property-list text of an item definition, built with and without mods,
// or as the text of a saved item record (with its effects, triggers, buff models and proficiency
// records), which is then saved again. The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/SuperItem.h"
#include "svn/items/SuperItemEffect.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/items/WeaponProficiency.h"

namespace {

void registerTypes() {
    registerCoreSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerItemsSerializeableTypes();
    ArchiveWriter::setEchoToStandardOutput(false);
}

void buildFromDefinition(const char* text, std::size_t size) {
    auto* definition = dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text, size));
    for (bool withMods : {true, false}) {
        if (SuperItem* item = SuperItem::create(definition, withMods)) {
            SuperItem::createByDividingStack(item, 1);
            item->makeMeleeWeaponTurnActionModel();
            item->makeRangedAttackModel();
            item->makeThrownRangedAttackModel();
        }
    }
}

void restoreRecord(std::string_view text) {
    const ArchivePolicy policy(55, {29, 30, 37, 39, 51, 53, 54, 56, 57, 63});
    engine::RefPtr<engine::Ref> root(restoreObjectFromArchiveText(text, policy));
    if (auto* item = dynamic_cast<SuperItem*>(root.get())) {
        item->postLoadInit();
        ArchiveWriter writer;
        writer.buildArchiveText(item);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        registerTypes();
        return true;
    }();
    (void)ready;
    if (size == 0) {
        return 0;
    }
    srand48(1);
    const char* text = reinterpret_cast<const char*>(data) + 1;
    if (data[0] % 2 == 0) {
        buildFromDefinition(text, size - 1);
    } else {
        restoreRecord(std::string_view(text, size - 1));
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
