#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TextInput.h"
#include "svn/loop/GameInputLayerController.h"
#include "svn/loop/KeyMapping.h"
#include "svn/loop/VTLInputResponder.h"
#include "svn/world/Player.h"

class ConsoleController;
class VTLMessage;

// Where every player's input enters a level. Each frame it polls the four controller records, and each
// controller gives at most one button or left-stick step, which becomes that button's character in the
// slot's mapping. Characters, polled or typed (the layer is the keyboard's text delegate), go to the
// top responder of the stack of every bound player whose mapping holds them; a player's home
// character asks for the title instead.
//
// Slot i belongs to controller i + 1. Menus and targeting push responders onto a player's stack and
// pop them off again (messages 50 and 51); the game responder at the bottom of a bound stack is never
// popped. When every living bound player has taken the stairs (message 40) the level fades out and
// the next one is built once, with those players. The players are not held: one that is gone reads
// as unbound.
class GameInputLayer : public engine::Layer, public engine::TextInputDelegate {
public:
    static constexpr int kSlots = 4;
    // A button locks its controller for 0.4 s, a stick step for 0.3 s; an idle controller's lock runs
    // down twice as fast.
    static constexpr float kStickLock = 0.3f;
    static constexpr float kLevelFadeSeconds = 1.0f;

    static GameInputLayer* create();
    ~GameInputLayer() override;

    // Binds the player to controller n (1 to 4), unbinding it from any other slot (whose stack is
    // emptied), and puts a game responder at the top of the slot's stack. Another n does nothing.
    void mapPlayerToController(Player* player, unsigned n);
    // Replaces the layer's controller on the bus with a new one.
    void registerForMessages();
    GameInputLayerController* getLayerController() const { return controller_.get(); }

    // The frame's poll of controllers 1 to 4.
    void updateControllers(float dt);
    // Whether the title was asked for since the last question; asking clears it.
    bool wasTitleSceneRequested();
    void requestTitleScene() { titleSceneRequested_ = true; }

    // Only the first character counts; nothing for no text.
    void insertText(const char* text, int length) override;
    void deleteBackward() override {}
    void didDetach() override { attachedWithIME_ = false; }

    // Entering the scene takes the keyboard.
    void onEnter() override;
    bool attachWithIME();
    bool detachWithIME();
    bool canAttachWithIME() const { return !attachedWithIME_ && getParent() != nullptr; }
    bool canDetachWithIME() const { return attachedWithIME_; }

    // The top of the slot's stack; a slot outside 0 to 3 or no responder does nothing (with a log line).
    void pushResponder(int slot, VTLInputResponder* responder);
    // Takes the top responder off, except the last one of a bound stack.
    void popResponder(int slot);
    // Message 50: kind 1 pushes a menu responder for the node, kind 2 a targeting responder for the
    // overlay, onto the stack of the given player.
    void pushResponder(VTLMessage* message);
    // Message 51: the given player's stack loses its top responder.
    void popResponder(VTLMessage* message);
    // Message 40: once every living bound player has left the level, fades it out and, a second later,
    // builds the next one. Only one change is ever pending.
    void checkAllPlayersExited();
    // Builds the next level's scene with the living bound players and hands it to the director.
    void loadNextLevel();

    Player* getPlayerForSlot(int slot) const;
    const KeyMapping& getMappingForSlot(int slot) const;
    std::size_t getResponderCount(int slot) const;
    // Bottom first; none for a slot outside 0 to 3.
    std::vector<VTLInputResponder*> getResponders(int slot) const;
    // None for an empty stack or a slot outside 0 to 3.
    VTLInputResponder* getTopResponder(int slot) const;
    bool isAttachedWithIME() const { return attachedWithIME_; }
    bool isLevelChangePending() const { return levelChangePending_; }

private:
    struct PlayerSlot {
        KeyMapping mapping;
        engine::WeakRef<Player> player;
    };
    struct ResponderStack {
        engine::WeakRef<Player> player;
        std::vector<engine::RefPtr<VTLInputResponder>> responders;
    };

    GameInputLayer();
    static bool isSlot(int slot) { return slot >= 0 && slot < kSlots; }
    void unbindSlot(std::size_t slot);
    // The first stack that holds the player; -1 for none.
    int stackOfPlayer(const Player* player) const;
    // The button the poll takes from the record this frame, if any; it starts the record's lock.
    static std::optional<_ouyaControllerButton> polledButton(ConsoleController& record, float dt);
    static std::optional<_ouyaControllerButton> polledStickStep(ConsoleController& record, float dt);
    // Living bound players, in slot order.
    std::vector<Player*> livingPlayers() const;

    std::array<PlayerSlot, kSlots> slots_;
    std::array<ResponderStack, kSlots> stacks_;
    bool attachedWithIME_ = false;
    bool titleSceneRequested_ = false;
    bool levelChangePending_ = false;
    engine::RefPtr<GameInputLayerController> controller_;
};
