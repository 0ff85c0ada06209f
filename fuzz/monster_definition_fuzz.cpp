// Feeds bytes as a monster definition file: whatever property list they hold, the monster is built from
// it, balanced, drawn from and saved, never crashing or allocating without bound.
#include <cstddef>
#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/scene/TextureCache.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/world/Monster.h"
#include "svn/world/MonsterDefinitionReader.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace {

void registerTypes() {
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerItemsSerializeableTypes();
    registerWorldSerializeableTypes();
    ArchiveWriter::setEchoToStandardOutput(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (registerTypes(), true);
    (void)registered;
    engine::Ref* root = engine::PropertyList::readData(reinterpret_cast<const char*>(data), size);
    if (auto* definition = engine::refAs<engine::Dictionary>(root)) {
        engine::RefPtr<Monster> monster(Monster::create());
        MonsterDefinitionReader(*monster, definition).read();
        monster->balanceForMultiplayer(1.32f);
        monster->getMeleeAttackCount().rollAttackCount();
        monster->rollMeleeDamage();
        monster->rollRangedDamage();
        monster->dropItem();
        ArchiveWriter writer;
        writer.buildArchiveText(monster.get());
    }
    engine::AutoreleasePool::getInstance().drain();
    // Every picture name in the input would otherwise stay cached for the whole run.
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
