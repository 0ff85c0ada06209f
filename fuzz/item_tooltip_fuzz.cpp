// Describes items made from outside input in item tooltips: the first byte picks the reader (even: the
// property-list text of an item definition, odd: the text of a saved item record), the rest is its
// text. The item is described for every class, with and without heavy armaments, alone, compared with
// a plain weapon and a plain shield, and as the comparison of those two.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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
#include "svn/interface/VTLItemToolTip.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Player.h"

namespace {

// Both plain items are kept as property-list text, so they are built by the same
// itemFromDefinition() that reads a fuzzed definition.
const char* const kPlainWeapon = R"(<plist><dict><key>Name</key><string>Sword</string>
<key>Equip Data</key><dict><key>Type</key><string>Weapon</string>
<key>Allowed Classes</key><array><string>All</string></array>
<key>Weapon Data</key><dict><key>Accuracy</key><string>80</string><key>Can Backstab</key><string>1</string>
<key>Crit Percent</key><string>5</string><key>Crit Multiplier</key><string>2</string>
<key>Damage</key><dict><key>Min</key><string>3</string><key>Max</key><string>10</string></dict></dict>
</dict></dict></plist>)";

// Unlike the weapon, which allows All, this names a single class, so the class loop in describe()
// compares against an item that lists just one of the classes it tries.
const char* const kPlainShield = R"(<plist><dict><key>Name</key><string>Buckler</string>
<key>Equip Data</key><dict><key>Type</key><string>Shield</string>
<key>Allowed Classes</key><array><string>Crusader</string></array>
<key>Shield Data</key><dict><key>Armor</key><string>2</string><key>Chance to Block</key><string>15</string>
<key>Magic Resistance</key><string>1</string></dict></dict></dict></plist>)";

// These references keep the three objects alive across the pool drains, both at the end of setup
// and after each input.
struct Fixtures {
    engine::RefPtr<SuperItem> weapon;
    engine::RefPtr<SuperItem> shield;
    engine::RefPtr<Player> player;
};

// Text that does not parse to a dictionary leaves definition null, and that null goes on to
// SuperItem::create(). Callers put the result in a RefPtr before the pool is next drained.
SuperItem* itemFromDefinition(const char* text, std::size_t size) {
    auto* definition = dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text, size));
    return SuperItem::create(definition, true);
}

// Setup runs once, on the first call. The types are registered before the items are built.
Fixtures& fixtures() {
    static Fixtures made = [] {
        registerCoreSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerItemsSerializeableTypes();
        ArchiveWriter::setEchoToStandardOutput(false);
        Fixtures built{itemFromDefinition(kPlainWeapon, std::string_view(kPlainWeapon).size()),
                       itemFromDefinition(kPlainShield, std::string_view(kPlainShield).size()),
                       Player::create()};
        // Drops what setup left in the pool; the objects in built survive because it already holds
        // references to them.
        engine::AutoreleasePool::getInstance().drain();
        return built;
    }();
    return made;
}

// The result is null when the text does not restore or its root is not a SuperItem.
engine::RefPtr<SuperItem> restoredItem(std::string_view text) {
    const ArchivePolicy policy(55, {29, 30, 37, 39, 51, 53, 54, 56, 57, 63});
    engine::RefPtr<engine::Ref> root(restoreObjectFromArchiveText(text, policy));
    auto* item = dynamic_cast<SuperItem*>(root.get());
    if (item != nullptr) {
        item->postLoadInit();
    }
    // The returned reference is taken before root goes out of scope, so the item outlives it.
    return engine::RefPtr<SuperItem>(item);
}

// The shared player is changed in place, but its class and heavy arms are set again on each pass,
// so nothing left by an earlier input affects the tooltips. Each pass builds five of them.
void describe(SuperItem* item) {
    Fixtures& made = fixtures();
    for (int playerClass = NoPlayerClass; playerClass <= PlayerClassWizard; ++playerClass) {
        for (float heavyArms : {0.0f, 1.0f}) {
            made.player->setPlayerClass(static_cast<PlayerClass>(playerClass));
            made.player->setHeavyArms(heavyArms);
            VTLItemToolTip::createWithItem(item, made.player.get(), nullptr);
            VTLItemToolTip::createWithItem(item, made.player.get(), made.weapon.get());
            VTLItemToolTip::createWithItem(item, made.player.get(), made.shield.get());
            // The roles are swapped here: the plain item is described and the fuzzed one is the
            // comparison.
            VTLItemToolTip::createWithItem(made.weapon.get(), made.player.get(), item);
            VTLItemToolTip::createWithItem(made.shield.get(), made.player.get(), item);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Called first because restoredItem() needs the registered types but does not set them up
    // itself. It also comes before the seeding below, so setup on the first input cannot shift
    // that input's random sequence.
    fixtures();
    if (size == 0) {
        return 0;
    }
    // Reseeding for each input makes the same bytes replay the same drand48-family draws.
    srand48(1);
    const char* text = reinterpret_cast<const char*>(data) + 1;
    engine::RefPtr<SuperItem> item;
    if (data[0] % 2 == 0) {
        item = itemFromDefinition(text, size - 1);
    } else {
        item = restoredItem(std::string_view(text, size - 1));
    }
    if (item) {
        describe(item.get());
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
