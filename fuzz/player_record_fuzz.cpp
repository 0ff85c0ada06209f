// Feeds bytes as the text of a saved player graph (a player at the root with its items, skills,
// proficiency records and buff models), brings the player back to life, lets it level up, fight and
// change gear, and saves it again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/world/Player.h"

namespace {

// Takes the source path up to the last "/fuzz/" and adds the fixtures folder, so
// "/src/fuzz/player_record_fuzz.cpp" gives "/src/tests/fixtures/players" and the working directory
// does not matter.
void registerTypes() {
    const std::string source = __FILE__;
    engine::FileUtils::getInstance().setResourceRoot(source.substr(0, source.rfind("/fuzz/")) +
                                                     "/tests/fixtures/players");
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerItemsSerializeableTypes();
    Player::registerSerializeableType();
    ArchiveWriter::setEchoToStandardOutput(false);
}

// Expects a freshly restored player and runs postLoadInit before anything else touches it.
void exercise(Player* player) {
    player->postLoadInit();
    player->gainXP(100000);
    player->rollMeleeDamage();
    player->increaseWeaponProficiency();
    player->proficiencyWithWeapon();
    for (_itemSlot slot :
         {ItemSlotArmor, ItemSlotHandLeft, ItemSlotHandRight, ItemSlotRingLeft, ItemSlotRingRight}) {
        player->unequipItem(player->getItemEquippedToSlot(slot), 0);
    }
    engine::Array* inventory = player->getInventory();
    // The last index is count minus one: three items give 2, while an empty inventory would give
    // -1 and so is skipped.
    if (inventory->count() > 0) {
        player->changeEquipItem(inventory->objectAtIndexAs<SuperItem>(inventory->count() - 1),
                                ItemSlotAutomatic, false);
    }
    player->armorSwitched();
    player->preSave();
    ArchiveWriter writer;
    writer.buildArchiveText(player);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The comma expression turns a void call into a value, so the static's initialiser registers
    // the types once per process, before the first restore.
    static const bool registered = (registerTypes(), true);
    (void)registered;
    static const ArchivePolicy policy(40, {5,  6,  12, 14, 22, 23, 25, 27, 28, 29, 30, 35, 37, 39,
                                           42, 45, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 61, 63});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        // The block ends before the pool is drained, so this reference to the graph is already
        // gone by then.
        engine::RefPtr<engine::Ref> root = restoreObjectFromArchiveText(text, policy);
        // No root, or a root of another type, gives null here; such input goes straight to the
        // cleanup.
        if (auto* player = dynamic_cast<Player*>(root.get())) {
            exercise(player);
        }
    }
    // The router is shared by all inputs, so it is cleared before the next one starts.
    VTLMessageRouter::sharedMessageController()->clear();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
