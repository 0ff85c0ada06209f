// Turns bytes into what reaches the input layer from outside: controller reports for any player number
// with any values, frames of polling, typed texts of any bytes and length, and responder pushes and pops
// for bound and unbound players. Whatever arrives, every bound player keeps its game responder at the
// bottom of its stack.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Integer.h"
#include "engine/scene/Node.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameInputLayer.h"
#include "svn/loop/GameInputResponder.h"
#include "svn/loop/MenuResponder.h"
#include "svn/loop/TargetingLayer.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

// A cursor over the input, which it does not own. at_ never passes size_, and reads beyond the end
// give 0, so an operation cut short still gets all its values.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    // Four raw bytes: any float, NaN and infinities included.
    float anyFloat() {
        // A braced list is evaluated left to right, so the bytes keep their input order. With a
        // single byte left, the other three are 0.
        std::uint8_t raw[4] = {byte(), byte(), byte(), byte()};
        float value = 0.0f;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }
    // Gives the unread bytes without moving the cursor; the caller moves it with skip.
    const char* rest(std::size_t* left) {
        *left = size_ - at_;
        return reinterpret_cast<const char*>(data_ + at_);
    }
    // Compares count with what is left instead of adding first, so the sum cannot overflow. With
    // size 10 and the cursor at 8, a skip of 5 stops at 10.
    void skip(std::size_t count) { at_ = count > size_ - at_ ? size_ : at_ + count; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void post(VTLMessage* message) {
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// A menu that closes itself on A, as the game's menus do.
class FuzzMenu : public engine::Node, public MenuResponder {
public:
    // The player may be null, for a menu pushed for nobody.
    static FuzzMenu* create(Player* player) {
        auto* menu = new FuzzMenu();
        menu->player_ = player;
        menu->autorelease();
        return menu;
    }
    // The menu does not remove itself. It posts a pop for its player, which takes the same path
    // through the router as the pops that run posts.
    void buttonPressed(_ouyaControllerButton button) override {
        if (button == OuyaButtonA) {
            VTLMessage* message = VTLMessage::create(MessageTypePopResponder);
            message->setObjectForArg(player_.get(), MessageArgActor);
            post(message);
        }
    }
    void buttonReleased(_ouyaControllerButton) override {}

private:
    // Weak, so that an open menu does not keep its player alive.
    engine::WeakRef<Player> player_;
};

Player* makePlayer(PlayerClass playerClass, MapPoint cell) {
    Player* player = Player::create();
    player->setPlayerClass(playerClass);
    player->setMaxHealth(10.0f);
    player->setHealth(10.0f);
    player->setMapPoint(cell);
    return player;
}

// Picks what a push carries: a menu, a targeting layer, a plain node that is no menu responder, or
// nothing at all. The last two check that a push without a usable responder is coped with.
engine::Node* nodeFor(std::uint8_t choice, Player* player, Bytes& bytes) {
    switch (choice % 4) {
        case 0:
            return FuzzMenu::create(player);
        case 1: {
            std::vector<MapPoint> offsets;
            // Zero to five offsets, each coordinate a signed byte from -128 to 127, so targets can
            // lie far outside the 20 by 20 level.
            const int count = bytes.byte() % 6;
            for (int i = 0; i < count; ++i) {
                offsets.emplace_back(static_cast<std::int8_t>(bytes.byte()),
                                     static_cast<std::int8_t>(bytes.byte()));
            }
            return TargetingLayer::createWithTargetOffsets(
                offsets, player != nullptr ? player->getMapPoint() : MapPoint(), nullptr, PlayerClassWizard);
        }
        case 2:
            return engine::Node::create();
        default:
            return nullptr;
    }
}

// Each pass uses up at least the operation byte, so the loop ends for any input. The low three
// bits choose the operation, the top bit means no player, and the three bits below it choose one.
// For example 0x14 is 20: 20 % 8 is 4, a push, and 1 % 3 is 1, the second player.
void run(Bytes& bytes, GameInputLayer* layer, Player* const (&players)[3]) {
    while (!bytes.empty()) {
        const std::uint8_t op = bytes.byte();
        Player* player = op & 0x80 ? nullptr : players[(op >> 4) % 3];
        switch (op % 8) {
            case 0: {
                // Signed, so negative numbers and numbers above the last controller are reported
                // as well.
                const int number = static_cast<std::int8_t>(bytes.byte());
                const unsigned flags = bytes.byte() | (bytes.byte() << 8u);
                // Bits 0 to 12 become the thirteen button flags, and the whole 16-bit value is
                // passed again as the last argument.
                auto flag = [flags](int bit) -> jboolean { return (flags >> bit) & 1u; };
                Java_com_cindral_VTL_VantrelsOuya_updateController(
                    nullptr, nullptr, number, flag(0), flag(1), flag(2), flag(3), flag(4), flag(5), flag(6),
                    flag(7), flag(8), flag(9), flag(10), flag(11), flag(12), static_cast<jint>(flags));
                break;
            }
            case 1: {
                const int number = static_cast<std::int8_t>(bytes.byte());
                // The declarators are evaluated in order, so 24 bytes fill the six values from lx
                // to r2.
                const float lx = bytes.anyFloat(), ly = bytes.anyFloat(), rx = bytes.anyFloat(),
                            ry = bytes.anyFloat(), l2 = bytes.anyFloat(), r2 = bytes.anyFloat();
                Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(nullptr, nullptr, number, lx, ly,
                                                                            rx, ry, l2, r2);
                break;
            }
            case 2: {
                // The zero step polls the controllers without any time passing.
                static constexpr float kSteps[] = {1.0f / 30.0f, 0.125f, 0.25f, 0.0f};
                layer->updateControllers(kSteps[bytes.byte() % 4]);
                break;
            }
            case 3: {
                const int length = static_cast<std::int8_t>(bytes.byte());
                std::size_t left = 0;
                const char* text = bytes.rest(&left);
                layer->insertText(left > 0 ? text : "", left > 0 ? length : 0);
                // Only one byte is skipped, so the rest of the text is read again as further
                // operations.
                bytes.skip(1);
                break;
            }
            case 4: {
                // The kind is any signed byte, and the player and the node may each be null. The
                // kind is read before the node's choice byte, and nodeFor may then read more.
                VTLMessage* message = VTLMessage::create(MessageTypePushResponder);
                message->setObjectForArg(player, MessageArgActor);
                message->setObjectForArg(engine::Integer::create(static_cast<std::int8_t>(bytes.byte())),
                                         MessageArgKind);
                message->setObjectForArg(nodeFor(bytes.byte(), player, bytes), MessageArgNode);
                post(message);
                break;
            }
            case 5: {
                // No earlier push is required, so pops can outnumber pushes. This is what puts the
                // game responder at the bottom of a stack to the test.
                VTLMessage* message = VTLMessage::create(MessageTypePopResponder);
                message->setObjectForArg(player, MessageArgActor);
                post(message);
                break;
            }
            case 6:
                post(VTLMessage::create(bytes.byte() % 2 == 0 ? MessageTypeLevelChangeRequested
                                                              : MessageTypeTitleSceneRequested));
                break;
            default:
                if (player != nullptr) {
                    // Flips the flag, so a player can leave and return several times within one
                    // input; the entry point resets it afterwards.
                    player->setExitedStage(!player->getExitedStage());
                }
                layer->wasTitleSceneRequested();
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once and shared by all inputs, so whatever run changes on them has to be undone at the
    // end. The map and the layer are made anew each time.
    static engine::RefPtr<Player> players[3] = {makePlayer(PlayerClassCrusader, MapPoint(5, 5)),
                                                makePlayer(PlayerClassWizard, MapPoint(8, 8)),
                                                makePlayer(PlayerClassBruiser, MapPoint(9, 9))};
    VTLMap::createForLoading()->setMapSize(20, 20);
    {
        engine::RefPtr<GameInputLayer> layer(GameInputLayer::create());
        layer->registerForMessages();
        // The first two play on controllers 1 and 3; the third is bound to none.
        layer->mapPlayerToController(players[0], 1);
        layer->mapPlayerToController(players[1], 3);
        // Plain pointers for run; the static references above keep the players alive.
        Player* const seen[3] = {players[0], players[1], players[2]};
        Bytes bytes(data, size);
        run(bytes, layer, seen);
        // Slots count from 0 and controllers from 1, so 0 and 2 are the two bound players. The
        // front of the list is the bottom of the stack, and an abort makes the fuzzer record the
        // input as a failure.
        for (int slot : {0, 2}) {
            const std::vector<VTLInputResponder*> stack = layer->getResponders(slot);
            if (stack.empty() || dynamic_cast<GameInputResponder*>(stack.front()) == nullptr) {
                std::abort();
            }
        }
    }
    for (const engine::RefPtr<Player>& player : players) {
        player->setExitedStage(false);
    }
    VTLMessageRouter::sharedMessageController()->clear();
    // The controllers outlive the layer. Buttons, sticks and lock timers go back to rest, or a
    // value such as NaN from this input would still be there for the next.
    for (int n = 1; n <= ConsoleController::kControllers; ++n) {
        getController(n)->clear();
        getController(n)->updateJoystick(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        getController(n)->setLockTimer(0.0f);
    }
    VTLMap::destroySharedMap();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
