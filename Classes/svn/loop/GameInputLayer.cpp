/*
 * Turns controller reports and typed text into single characters and routes them to the responders
 * of the players bound to the four slots. updateControllers takes at most one button or stick step
 * per controller, maps it to a character and passes it to insertText, the entry typed text uses
 * too. Both arrays are indexed by slot and hold the player weakly, so binding and unbinding must
 * change them together. Menus and targeting reach the stacks through bus messages, which
 * GameInputLayerController hands on. Leaving a level runs from checkAllPlayersExited through a
 * timed fade to loadNextLevel, and levelChangePending_ keeps that from starting twice.
 */
#include "svn/loop/GameInputLayer.h"

#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "engine/data/Integer.h"
#include "engine/time/Director.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameInputResponder.h"
#include "svn/loop/GameScene.h"
#include "svn/loop/MenuInputResponder.h"
#include "svn/loop/TargetingInputResponder.h"
#include "svn/loop/TargetingLayer.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kMenuResponderKind = 1;
constexpr int kTargetingResponderKind = 2;

// The buttons the poll asks for, in order, with the code each gives.
struct PolledButton {
    _controllerButton recordButton;
    _ouyaControllerButton code;
};
// The order is the priority, since polledButton stops at the first button that is down. With home
// and face down both latched, home is taken, and the clear at the end of the poll drops the other
// press.
constexpr PolledButton kPollOrder[] = {
    {ControllerButtonHome, OuyaButtonHome},
    {ControllerButtonFaceUp, OuyaButtonY},
    {ControllerButtonFaceDown, OuyaButtonO},
    {ControllerButtonFaceRight, OuyaButtonA},
    {ControllerButtonFaceLeft, OuyaButtonU},
    {ControllerButtonDPadUp, OuyaButtonDpadUp},
    {ControllerButtonDPadRight, OuyaButtonDpadRight},
    {ControllerButtonDPadDown, OuyaButtonDpadDown},
    {ControllerButtonDPadLeft, OuyaButtonDpadLeft},
    {ControllerButtonR1, OuyaButtonR1},
    {ControllerButtonR2, OuyaButtonR2},
    {ControllerButtonL1, OuyaButtonL1},
    {ControllerButtonL2, OuyaButtonL2},
};

void postWithoutArguments(_messageType type) {
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(type));
}

}  // namespace

GameInputLayer::GameInputLayer() {
    for (int slot = 0; slot < kSlots; ++slot) {
        createDefaultMappingForController(&slots_[static_cast<std::size_t>(slot)].mapping, slot + 1);
    }
}

GameInputLayer* GameInputLayer::create() {
    auto* layer = new GameInputLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameInputLayer::~GameInputLayer() {
    // Only while it is the keyboard's delegate: the next level's layer may have taken it already.
    engine::TextInputHook::getInstance().detach(this);
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        unbindSlot(slot);
    }
    if (controller_) {
        controller_->unregisterForMessages();
        controller_ = nullptr;
    }
}

void GameInputLayer::mapPlayerToController(Player* player, unsigned n) {
    if (player == nullptr || n < 1 || n > static_cast<unsigned>(kSlots)) {
        engine::log("player not bound to controller %u: controllers are numbered 1 to %d", n, kSlots);
        return;
    }
    // A player already bound is taken off its old slot first, this same slot included, so
    // stackOfPlayer finds one stack for it and its old menu responders are gone.
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].player.get() == player) {
            unbindSlot(slot);
        }
    }
    const std::size_t slot = n - 1;
    slots_[slot].player = player;
    stacks_[slot].player = player;
    stacks_[slot].responders.emplace_back(GameInputResponder::create(slots_[slot].mapping, player));
}

// The old responders are dropped at the closing brace, when released goes out of scope; by then
// the slot has no player and an empty stack, so a call back into the layer finds it unbound.
void GameInputLayer::unbindSlot(std::size_t slot) {
    slots_[slot].player = nullptr;
    stacks_[slot].player = nullptr;
    // Released only once the stack is empty: a responder's end may reach the layer.
    std::vector<engine::RefPtr<VTLInputResponder>> released = std::move(stacks_[slot].responders);
    stacks_[slot].responders.clear();
}

void GameInputLayer::registerForMessages() {
    // Without this the old controller would stay registered and the layer would answer each
    // message twice.
    if (controller_) {
        controller_->unregisterForMessages();
    }
    controller_ = GameInputLayerController::create(this);
    controller_->registerForMessages();
}

void GameInputLayer::updateControllers(float dt) {
    engine::RefPtr<GameInputLayer> keepAlive(this);
    for (int n = 1; n <= kSlots; ++n) {
        ConsoleController* record = getController(n);
        const KeyMapping mapping = slots_[static_cast<std::size_t>(n - 1)].mapping;
        // The lock is counted down before the buttons are asked, so a lock that runs out in this
        // frame no longer hides them.
        record->tick(dt);
        std::optional<_ouyaControllerButton> code = polledButton(*record, dt);
        if (code) {
            const char c = mapping.buttonForMapping(*code);
            insertText(&c, 1);
        }
        // Whatever was reported while the record was locked is dropped, not kept for later.
        record->clear();
    }
}

std::optional<_ouyaControllerButton> GameInputLayer::polledButton(ConsoleController& record, float dt) {
    for (const PolledButton& button : kPollOrder) {
        if (record.isKeyDown(button.recordButton)) {
            return button.code;
        }
    }
    // Reached with no button down and also while the record is locked, because isKeyDown then
    // answers false for all of them; that is how polledStickStep comes to count a button's lock
    // down as well.
    return polledStickStep(record, dt);
}

std::optional<_ouyaControllerButton> GameInputLayer::polledStickStep(ConsoleController& record, float dt) {
    // Any lock left, even one that the tick took just below 0, runs down once more and costs the stick
    // this frame.
    if (record.getLockTimer() != 0.0f) {
        // The tick has already taken dt off, so a frame spent locked costs the lock twice dt: with
        // dt 0.05, a stick lock of 0.3 goes to 0.25 in the tick and to 0.2 here, and is gone after
        // about three frames.
        const float lock = record.getLockTimer() - dt;
        record.setLockTimer(lock < 0.0f ? 0.0f : lock);
        return std::nullopt;
    }
    float leftX = 0.0f, leftY = 0.0f, rightX = 0.0f, rightY = 0.0f;
    record.getJoystickValues(&leftX, &leftY, &rightX, &rightY);
    std::optional<_ouyaControllerButton> step;
    // Readings inside the dead zone arrive as 0, so the sign is enough. The tests run up, right,
    // down, left and ignore size: leftX 0.9 with leftY 0.3 steps up.
    if (leftY > 0.0f) {
        step = OuyaButtonStickUp;
    } else if (leftX > 0.0f) {
        step = OuyaButtonStickRight;
    } else if (leftY < 0.0f) {
        step = OuyaButtonStickDown;
    } else if (leftX < 0.0f) {
        step = OuyaButtonStickLeft;
    }
    if (step) {
        // getJoystickValues has just started a lock of 0.4 s for the non-zero axis; a step
        // replaces it with the shorter 0.3 s.
        record.setLockTimer(kStickLock);
    }
    return step;
}

bool GameInputLayer::wasTitleSceneRequested() {
    return std::exchange(titleSceneRequested_, false);
}

void GameInputLayer::insertText(const char* text, int length) {
    if (text == nullptr || length <= 0) {
        return;
    }
    engine::RefPtr<GameInputLayer> keepAlive(this);
    const char c = text[0];
    if (c == KeyMapping::kNoButton) {
        postWithoutArguments(MessageTypeTurnPollRequested);
    }
    // Characters are matched by mapping and not by the controller they came from: if two bound
    // slots hold the same one, both top responders get it.
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        const KeyMapping& mapping = slots_[slot].mapping;
        if (!slots_[slot].player || !mapping.containsMapping(c)) {
            continue;
        }
        if (c == mapping.getHomeCharacter()) {
            titleSceneRequested_ = true;
            return;
        }
        // The responder may push or pop; the copy keeps every responder of the stack alive meanwhile.
        const std::vector<engine::RefPtr<VTLInputResponder>> stack = stacks_[slot].responders;
        // The top is taken from the copy: a menu that this press pushes gets the next character,
        // not this one.
        if (!stack.empty()) {
            stack.back()->buttonPressed(c);
        }
    }
}

void GameInputLayer::onEnter() {
    engine::Layer::onEnter();
    if (canAttachWithIME()) {
        attachWithIME();
    }
}

bool GameInputLayer::attachWithIME() {
    engine::TextInputHook::getInstance().attach(this);
    attachedWithIME_ = true;
    return true;
}

bool GameInputLayer::detachWithIME() {
    engine::TextInputHook::getInstance().detach(this);
    attachedWithIME_ = false;
    return true;
}

void GameInputLayer::pushResponder(int slot, VTLInputResponder* responder) {
    if (!isSlot(slot) || responder == nullptr) {
        engine::log("no responder pushed onto input stack %d", slot);
        return;
    }
    stacks_[static_cast<std::size_t>(slot)].responders.emplace_back(responder);
}

void GameInputLayer::popResponder(int slot) {
    if (!isSlot(slot)) {
        engine::log("no input stack %d to pop", slot);
        return;
    }
    ResponderStack& stack = stacks_[static_cast<std::size_t>(slot)];
    if (stack.responders.empty()) {
        return;
    }
    // The last responder is kept only while the player object still exists; once the weak
    // reference reads null, that one can be popped too.
    if (stack.player && stack.responders.size() == 1) {
        engine::log("input stack %d keeps its game responder: a pop without a push is ignored", slot);
        return;
    }
    // Moved out first, so the responder is released at the end of the function, when the stack is
    // already shorter.
    engine::RefPtr<VTLInputResponder> popped = std::move(stack.responders.back());
    stack.responders.pop_back();
}

int GameInputLayer::stackOfPlayer(const Player* player) const {
    // Unbound stacks hold a null player, so a null argument would otherwise match the first of
    // them.
    if (player == nullptr) {
        return -1;
    }
    for (std::size_t slot = 0; slot < stacks_.size(); ++slot) {
        if (stacks_[slot].player.get() == player) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void GameInputLayer::pushResponder(VTLMessage* message) {
    auto* player = engine::refAs<Player>(message->objectForArg(MessageArgActor));
    auto* kind = engine::refAs<engine::Integer>(message->objectForArg(MessageArgKind));
    auto* node = engine::refAs<engine::Node>(message->objectForArg(MessageArgNode));
    const int slot = stackOfPlayer(player);
    if (slot < 0 || kind == nullptr) {
        engine::log("responder push ignored: %s", slot < 0 ? "no input stack holds the player" : "no kind");
        return;
    }
    const KeyMapping& mapping = slots_[static_cast<std::size_t>(slot)].mapping;
    VTLInputResponder* responder = nullptr;
    if (kind->getValue() == kMenuResponderKind) {
        responder = MenuInputResponder::create(mapping, player, node);
    } else if (kind->getValue() == kTargetingResponderKind) {
        responder = TargetingInputResponder::create(mapping, player, engine::refAs<TargetingLayer>(node));
    }
    if (responder == nullptr) {
        engine::log("responder push of kind %d ignored: no fitting node", kind->getValue());
        return;
    }
    pushResponder(slot, responder);
}

void GameInputLayer::popResponder(VTLMessage* message) {
    const int slot = stackOfPlayer(engine::refAs<Player>(message->objectForArg(MessageArgActor)));
    if (slot < 0) {
        engine::log("responder pop ignored: no input stack holds the player");
        return;
    }
    popResponder(slot);
}

std::vector<Player*> GameInputLayer::livingPlayers() const {
    std::vector<Player*> living;
    for (const PlayerSlot& slot : slots_) {
        Player* player = slot.player.get();
        if (player != nullptr && player->getHealth() > 0.0f) {
            living.push_back(player);
        }
    }
    return living;
}

void GameInputLayer::checkAllPlayersExited() {
    if (levelChangePending_) {
        return;
    }
    // The dead never take the stairs; they are left behind.
    const std::vector<Player*> living = livingPlayers();
    // With nobody alive the loop below would find no one missing and start the change, so it stops
    // here.
    if (living.empty()) {
        return;
    }
    for (Player* player : living) {
        if (!player->getExitedStage()) {
            return;
        }
    }
    VTLMap* level = VTLMap::getSharedMap();
    if (level == nullptr) {
        engine::log("every player left, but there is no level to leave");
        return;
    }
    // Set before anything is posted or scheduled, so a second request during the fade returns at
    // the top and loadNextLevel is scheduled once.
    levelChangePending_ = true;
    postWithoutArguments(MessageTypeAllPlayersExited);
    level->fadeOut(kLevelFadeSeconds);
    level->runAction(
        engine::Sequence::create(engine::DelayTime::create(kLevelFadeSeconds),
                                 engine::CallFunc::create(this, &GameInputLayer::loadNextLevel)));
}

void GameInputLayer::loadNextLevel() {
    // Building the next level drops the old level and this layer's controller; all three, and the
    // players, stay until the new scene is handed over.
    engine::RefPtr<GameInputLayer> keepAlive(this);
    engine::RefPtr<VTLMap> level(VTLMap::getSharedMap());
    engine::RefPtr<engine::Array> players(engine::Array::create());
    // The flags are cleared before the players move on; left set, the first check in the next
    // level would count them as already gone. Dead players are cleared too but are not in the list
    // built below.
    for (PlayerSlot& slot : slots_) {
        if (Player* player = slot.player.get()) {
            player->setExitedStage(false);
        }
    }
    for (Player* player : livingPlayers()) {
        players->addObject(player);
    }
    auto* scene = new GameScene(players);
    scene->autorelease();
    engine::Director::getInstance().replaceScene(scene);
}

Player* GameInputLayer::getPlayerForSlot(int slot) const {
    return isSlot(slot) ? slots_[static_cast<std::size_t>(slot)].player.get() : nullptr;
}

const KeyMapping& GameInputLayer::getMappingForSlot(int slot) const {
    // The result is a reference and has to refer to something, so a slot outside the range gets
    // the mapping of slot 0.
    return slots_[static_cast<std::size_t>(isSlot(slot) ? slot : 0)].mapping;
}

std::size_t GameInputLayer::getResponderCount(int slot) const {
    return isSlot(slot) ? stacks_[static_cast<std::size_t>(slot)].responders.size() : 0;
}

std::vector<VTLInputResponder*> GameInputLayer::getResponders(int slot) const {
    std::vector<VTLInputResponder*> responders;
    if (isSlot(slot)) {
        for (const engine::RefPtr<VTLInputResponder>& responder :
             stacks_[static_cast<std::size_t>(slot)].responders) {
            responders.push_back(responder.get());
        }
    }
    return responders;
}

VTLInputResponder* GameInputLayer::getTopResponder(int slot) const {
    if (!isSlot(slot) || stacks_[static_cast<std::size_t>(slot)].responders.empty()) {
        return nullptr;
    }
    return stacks_[static_cast<std::size_t>(slot)].responders.back().get();
}
