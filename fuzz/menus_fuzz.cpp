// A player restored from the bytes before the first NUL (a saved player graph; a bare Wizard when it
// does not restore) stands on a level with a stocked shop and gets a HUD and an input layer. The bytes
// after it become the HUD's messages, each menu's presses, typed text, frames and changes to the
// player. Whatever arrives, nothing crashes, every bound player keeps its game responder at the bottom
// of its stack, and once everything is gone no settings menu counts as open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/time/Director.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/interface/HudLayer.h"
#include "svn/interface/SettingsMenu.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/GameInputLayer.h"
#include "svn/loop/GameInputResponder.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/loop/PassAction.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"

namespace {

// A forward-only reader over the input, which it does not own. Reading past the end gives zeros
// and leaves at_ where it is, so callers can ask for more bytes than remain without checking
// first.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    // Takes the four bytes as a raw bit pattern, so NaN, infinities and negative values can all
    // come out. The braced list fixes the reading order: on a little-endian machine 00 00 80 3F
    // gives 1.0.
    float anyFloat() {
        std::uint8_t raw[4] = {byte(), byte(), byte(), byte()};
        float value = 0.0f;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }
    // The first byte gives a length from 0 to 11, and the text is cut short if the input ends. A
    // length byte of 14 gives 14 % 12 = 2, so the next two bytes are the text. They may be any
    // values, including NUL.
    std::string text() {
        std::string piece;
        for (std::uint8_t length = byte() % 12; length > 0 && !empty(); --length) {
            piece.push_back(static_cast<char>(byte()));
        }
        return piece;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// postHudMessage() picks from this list by remainder, so reordering or resizing it changes what
// existing inputs do.
constexpr _messageType kHudTypes[] = {MessageTypeLogRequested,
                                      MessageTypeInventoryRequested,
                                      MessageTypeRadialRequested,
                                      MessageTypeSkillsMenuRequested,
                                      MessageTypeStatsMenuRequested,
                                      MessageTypeSettingsMenuRequested,
                                      MessageTypeShopRequested,
                                      MessageTypeCutsceneBegan,
                                      MessageTypeCutsceneEnded,
                                      MessageTypeCutsceneTextRequested,
                                      MessageTypeTutorialNodeRequested,
                                      MessageTypeTutorialNodeDismissed,
                                      MessageTypePlayerTurnDecided,
                                      MessageTypeTurnEnded,
                                      MessageTypeItemDropped,
                                      MessageTypeItemPickedUp,
                                      MessageTypeActorMoved};
constexpr const char* kItems[] = {"Sword",       "Crown",       "Health Potion",
                                  "Copper Ring", "Kite Shield", "Cloth Robes"};

// The resource root has to be set before the sheets are loaded, since they are named relative to
// it.
void registerTypes() {
    const std::string source = __FILE__;
    // Finds the fixtures from the path this source was compiled under, which must contain
    // "/fuzz/": /work/fuzz/menus_fuzz.cpp leads to /work/tests/fixtures/hud.
    engine::FileUtils::getInstance().setResourceRoot(source.substr(0, source.rfind("/fuzz/")) +
                                                     "/tests/fixtures/hud");
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerItemsSerializeableTypes();
    Player::registerSerializeableType();
    ArchiveWriter::setEchoToStandardOutput(false);
    for (const char* sheet :
         {"radial-icons.plist", "items.plist", "equip-slots.plist", "skill-icons-wizard.plist",
          "skill-lights.plist", "buffs.plist", "multiplayer-coins.plist"}) {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    }
}

// The caller gets a player either way. A restored one is finished by postLoadInit(), while the
// fallback is set up by initWithPlayerClass() instead. A root of another type also leads to the
// fallback.
engine::RefPtr<Player> restorePlayer(std::string_view text) {
    static const ArchivePolicy policy(40, {5,  6,  12, 14, 22, 23, 25, 27, 28, 29, 30, 35, 37, 39,
                                           42, 45, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 61, 63});
    engine::RefPtr<engine::Ref> root = restoreObjectFromArchiveText(text, policy);
    engine::RefPtr<Player> player(dynamic_cast<Player*>(root.get()));
    if (player) {
        player->postLoadInit();
        return player;
    }
    player = Player::create();
    player->initWithPlayerClass(PlayerClassWizard, nullptr);
    return player;
}

// The slot selects one player's menu, except for the shop, which is fetched without one. The
// caller casts the result and copes with null.
engine::Node* menuOf(HudLayer* hud, int slot, std::uint8_t choice) {
    switch (choice % 6) {
        case 0:
            return hud->getInventoryMenu(slot);
        case 1:
            return hud->getRadial(slot);
        case 2:
            return hud->getSkillsMenu(slot);
        case 3:
            return hud->getStatsMenu(slot);
        case 4:
            return hud->getSettingsMenu(slot);
        default:
            return hud->getShop();
    }
}

// The type and the arguments are chosen independently, so a message can arrive without the
// arguments its receiver would expect, or with a null actor. The second byte does double duty: its
// remainder by 3 picks the actor and its upper bits switch on the optional arguments. For example
// 0x30 is 48, so the actor is the player, text and a turn action are attached, and the action does
// not take a turn.
void postHudMessage(Bytes& bytes, Player* player, Player* stranger) {
    const std::uint8_t choice = bytes.byte();
    VTLMessage* message = VTLMessage::create(kHudTypes[choice % std::size(kHudTypes)]);
    const std::uint8_t who = bytes.byte();
    message->setObjectForArg(who % 3 == 0 ? player : (who % 3 == 1 ? stranger : nullptr), MessageArgActor);
    if (who & 0x10) {
        message->setObjectForArg(engine::String::create(bytes.text()), MessageArgText);
    }
    if (who & 0x20) {
        auto* model = new TurnActionModel("Attack");
        // The pool takes over the reference made by new, so the model needs no release here.
        model->autorelease();
        model->takesTurnForPlayer = (who & 0x40) != 0;
        message->setObjectForArg(PassAction::create(player, model), MessageArgTurnAction);
    }
    if (who & 0x80) {
        message->setObjectForArg(engine::Node::create(), MessageArgNode);
    }
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// The values are deliberately not limited to what play would produce: health and energy can be any
// float, including NaN.
void changePlayer(Bytes& bytes, Player* player) {
    switch (bytes.byte() % 6) {
        case 0:
            player->setHealth(bytes.anyFloat());
            break;
        case 1:
            player->setEnergy(bytes.anyFloat());
            break;
        case 2:
            player->setGold(static_cast<int>(bytes.byte() | (bytes.byte() << 8u) | (bytes.byte() << 24u)));
            break;
        case 3:
            player->setSkillPoints(static_cast<float>(bytes.byte() % 4));
            break;
        case 4:
            if (SuperItem* item = itemWithName(kItems[bytes.byte() % std::size(kItems)], true)) {
                player->getInventory()->addObject(item);
            }
            break;
        default:
            // An empty inventory is skipped because the remainder below would otherwise divide by
            // zero.
            if (player->getInventory()->count() > 0) {
                player->getInventory()->removeObjectAtIndex(bytes.byte() % player->getInventory()->count());
            }
            break;
    }
}

// Each round uses up at least the byte that picks the step, so the loop ends with the input. A
// step that runs out of bytes halfway finishes with zeros.
void run(Bytes& bytes, HudLayer* hud, GameInputLayer* input, Player* player, Player* stranger, int slot) {
    engine::Director& director = engine::Director::getInstance();
    while (!bytes.empty()) {
        switch (bytes.byte() % 6) {
            case 0:
                postHudMessage(bytes, player, stranger);
                break;
            case 1: {
                // The cast gives null both for a menu that is not there and for a node that takes
                // no button presses; either way the press is dropped, though its menu byte is
                // already used.
                auto* menu = dynamic_cast<MenuResponder*>(menuOf(hud, slot, bytes.byte()));
                if (menu != nullptr) {
                    menu->buttonPressed(static_cast<_ouyaControllerButton>(bytes.byte() % 19));
                }
                break;
            }
            case 2:
                director.mainLoop(1.0f / 30.0f);
                break;
            case 3: {
                const std::string typed = bytes.text();
                // The length is passed along because the typed text may contain NUL bytes.
                input->insertText(typed.c_str(), static_cast<int>(typed.size()));
                break;
            }
            case 4:
                changePlayer(bytes, player);
                break;
            default:
                // This setting is global and outlives the input, so the entry point resets it at
                // the end.
                getGameSettings()->inTutorial = !getGameSettings()->inTutorial;
                break;
        }
    }
}

}  // namespace

// Splits the input, builds the scene, level, player, input layer and HUD, lets run() play the
// remaining bytes, then takes everything down in order. The two checks call abort() so that the
// fuzzer records a broken rule as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (registerTypes(), true);
    (void)registered;
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    // The NUL itself stays with the second part, so run() reads it first and its first step is a
    // HUD message. In "ab", 00, 02 the record is "ab", the 00 picks the message step and the 02
    // picks the radial request. Without a NUL the whole input is the record and run() does
    // nothing.
    const std::size_t recordSize = end != nullptr ? static_cast<std::size_t>(end - data) : size;
    engine::Director& director = engine::Director::getInstance();
    director.runWithScene(engine::Scene::create());
    // Runs one frame of zero length before getRunningScene() is used below.
    director.mainLoop(0.0f);
    {
        // The references in this block are released at its end, in reverse order: HUD, input
        // layer, stranger, player, then map. That happens before the router, director and shared
        // map are cleaned up.
        engine::RefPtr<VTLMap> map(VTLMap::createForLoading());
        map->setMapSize(12, 12);
        director.getRunningScene()->addChild(map.get());
        engine::RefPtr<Player> player =
            restorePlayer(std::string_view(reinterpret_cast<const char*>(data), recordSize));
        player->setMapPoint(MapPoint{5, 5});
        map->setPlayer(player.get());
        for (const char* name : {"Sword", "Crown", "Health Potion"}) {
            map->getShopItems()->addObject(itemWithName(name, true));
        }
        engine::RefPtr<Player> stranger(Player::create());
        engine::RefPtr<GameInputLayer> input(GameInputLayer::create());
        input->mapPlayerToController(player.get(), 1);
        input->registerForMessages();
        // The HUD is made from the map's players, so setPlayer() has to come before this.
        engine::RefPtr<HudLayer> hud(HudLayer::create(map->getPlayers()));
        // Both layers register before run() posts its first message.
        hud->registerForMessages();
        director.getRunningScene()->addChild(hud->getHud());
        const int slot = hud->indexForPlayer(player.get());
        Bytes bytes(data + recordSize, size - recordSize);
        // An index of kSlots or more means there is no slot whose menus could be used, so the
        // steps are skipped; the responder check below still applies.
        if (slot < HudLayer::kSlots) {
            run(bytes, hud.get(), input.get(), player.get(), stranger.get(), slot);
        }
        const std::vector<VTLInputResponder*> stack = input->getResponders(0);
        // The front of the list is the bottom of the stack, so menus may still be stacked above it
        // when the input ends.
        if (stack.empty() || dynamic_cast<GameInputResponder*>(stack.front()) == nullptr) {
            std::abort();
        }
    }
    // Messages left over from this input must not reach the layers of the next one.
    VTLMessageRouter::sharedMessageController()->clear();
    director.end();
    VTLMap::destroySharedMap();
    engine::AutoreleasePool::getInstance().drain();
    getGameSettings()->inTutorial = false;
    // Checked only after the drain, because menus still held by the pool would exist until then.
    if (SettingsMenu::isAnyMenuOpen()) {
        std::abort();
    }
    return 0;
}
