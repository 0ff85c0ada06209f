/*
 * Folds SDL input events into state per player and calls the listener only when that state
 * changes. Button, axis and removal events find their slot by joystick instance id and update what
 * the slot holds; the whole console button set is then rebuilt and compared with the set last
 * reported. Keyboard keys feed a separate set that is merged into player 1 alone, while typed text
 * bypasses the slots and goes to the text-input hook. Slots count from 0 inside, players from 1
 * towards the listener.
 */
#include "engine/sdl/SdlInput.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/scene/TextInput.h"

namespace engine {
namespace {

// The comparison is strict: a raw trigger value of 16383 scales to just under 0.5 and is not a
// press, 16384 lands just above and is.
constexpr float kTriggerPressed = 0.5f;
// The largest Sint16. The smallest, -32768, lies one step beyond it, which is why axisValue
// clamps.
constexpr float kAxisRange = 32767.0f;

// Triggers are absent because SDL reports them as axes; currentButtons derives L2 and R2 from
// those. Buttons without a case give no value and so never reach a report.
std::optional<ConsoleButton> consoleButtonFor(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return ConsoleButton::FaceDown;
        case SDL_CONTROLLER_BUTTON_B:
            return ConsoleButton::FaceRight;
        case SDL_CONTROLLER_BUTTON_X:
            return ConsoleButton::FaceLeft;
        case SDL_CONTROLLER_BUTTON_Y:
            return ConsoleButton::FaceUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return ConsoleButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return ConsoleButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return ConsoleButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return ConsoleButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return ConsoleButton::L1;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return ConsoleButton::R1;
        case SDL_CONTROLLER_BUTTON_GUIDE:
        case SDL_CONTROLLER_BUTTON_BACK:
            return ConsoleButton::Home;
        default:
            return std::nullopt;
    }
}

std::optional<ConsoleAxis> consoleAxisFor(int sdlAxis) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return ConsoleAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return ConsoleAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return ConsoleAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return ConsoleAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return ConsoleAxis::L2;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return ConsoleAxis::R2;
        default:
            return std::nullopt;
    }
}

// Clamping turns -32768, about -1.00003 after the division, into -1. SDL counts stick y downward,
// so a raw 32767 on LeftY becomes -1. Triggers rest at 0 and are kept from going below it.
float axisValue(ConsoleAxis axis, Sint16 raw) {
    float value = std::clamp(static_cast<float>(raw) / kAxisRange, -1.0f, 1.0f);
    switch (axis) {
        case ConsoleAxis::LeftY:
        case ConsoleAxis::RightY:
            return -value;
        case ConsoleAxis::L2:
        case ConsoleAxis::R2:
            return std::max(value, 0.0f);
        default:
            return value;
    }
}

std::optional<ConsoleButton> consoleButtonForKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return ConsoleButton::DPadUp;
        case SDLK_DOWN:
            return ConsoleButton::DPadDown;
        case SDLK_LEFT:
            return ConsoleButton::DPadLeft;
        case SDLK_RIGHT:
            return ConsoleButton::DPadRight;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return ConsoleButton::FaceDown;
        case SDLK_ESCAPE:
            return ConsoleButton::FaceRight;
        default:
            return std::nullopt;
    }
}

// SDL may have no name for a controller and answer null, which must not reach a %s in the log
// format.
const char* nameOr(const char* name) {
    return name != nullptr ? name : "unnamed";
}

}  // namespace

SdlInput::SdlInput(GamepadListener& listener) : listener_(listener) {}

// Closes the controllers without telling the listener, so held buttons are not reported as
// released here.
SdlInput::~SdlInput() {
    for (Slot& slot : slots_) {
        if (slot.controller != nullptr) {
            SDL_GameControllerClose(slot.controller);
        }
    }
}

int SdlInput::addMappingsFromFile(const std::string& path) {
    int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0) {
        log("controller mappings %s not read: %s", path.c_str(), SDL_GetError());
    }
    return added;
}

// The answer concerns the kind of event, not its effect: a button event from an ignored controller
// still gives true. Only key events depend on the content, since unmapped keys give false.
bool SdlInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, valid only for opening; in the other
            // controller events it is the joystick instance id.
            controllerAdded(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllerButton(event.cbutton);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            controllerAxis(event.caxis);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return keyboardKey(event.key);
        case SDL_TEXTINPUT:
            textInput(event.text);
            return true;
        default:
            return false;
    }
}

int SdlInput::playerForInstance(SDL_JoystickID instance) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // The null check is needed because a free slot holds instance -1, the same value SDL uses
        // for an invalid instance; without it such an id would match an empty slot.
        if (slots_[i].controller != nullptr && slots_[i].instance == instance) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int SdlInput::connectedCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const Slot& slot) { return slot.controller != nullptr; }));
}

void SdlInput::controllerAdded(int deviceIndex) {
    // SDL announces controllers present at start-up as well; one already open stays where it is.
    if (playerForInstance(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != 0) {
        return;
    }
    // Searching from the front gives the lowest free player: with players 1 and 3 taken, the next
    // controller plays as 2.
    auto freeSlot = std::find_if(slots_.begin(), slots_.end(),
                                 [](const Slot& slot) { return slot.controller == nullptr; });
    if (freeSlot == slots_.end()) {
        log("controller \"%s\" ignored: all %d players have one",
            nameOr(SDL_GameControllerNameForIndex(deviceIndex)), kPlayers);
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    // The slot has not been written yet, so a failed open leaves it free for the next controller.
    if (controller == nullptr) {
        log("controller %d not opened: %s", deviceIndex, SDL_GetError());
        return;
    }
    int player = static_cast<int>(freeSlot - slots_.begin()) + 1;
    freeSlot->controller = controller;
    freeSlot->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts player indices from 0, so player 1 is passed as 0.
    SDL_GameControllerSetPlayerIndex(controller, player - 1);
    log("controller \"%s\" plays as player %d", nameOr(SDL_GameControllerName(controller)), player);
}

void SdlInput::controllerRemoved(SDL_JoystickID instance) {
    Slot* slot = slotForInstance(instance);
    // Controllers that were ignored or failed to open have no slot, and their removal changes
    // nothing.
    if (slot == nullptr) {
        return;
    }
    std::size_t slotIndex = static_cast<std::size_t>(slot - slots_.data());
    SDL_GameControllerClose(slot->controller);
    slot->controller = nullptr;
    slot->instance = -1;
    // The raw state is emptied before the reports below, because currentButtons reads it. The axes
    // matter as well: a trigger left above the threshold would keep L2 or R2 held.
    slot->pressed.reset();
    // Nothing stays held by a controller that has gone.
    if (slot->axes != ConsoleAxes{}) {
        slot->axes = ConsoleAxes{};
        listener_.axesChanged(static_cast<int>(slotIndex) + 1, slot->axes);
    }
    // No single button caused this change, so the key code is 0. In slot 0, keys held on the
    // keyboard stay pressed.
    reportButtonsIfChanged(slotIndex, 0);
    log("player %zu's controller disconnected", slotIndex + 1);
}

void SdlInput::controllerButton(const SDL_ControllerButtonEvent& event) {
    Slot* slot = slotForInstance(event.which);
    // The range check must come before the bitset is touched, since `set` throws for a position
    // beyond its size.
    if (slot == nullptr || event.button >= SDL_CONTROLLER_BUTTON_MAX) {
        return;
    }
    slot->pressed.set(event.button, event.state == SDL_PRESSED);
    reportButtonsIfChanged(static_cast<std::size_t>(slot - slots_.data()), event.button);
}

void SdlInput::controllerAxis(const SDL_ControllerAxisEvent& event) {
    Slot* slot = slotForInstance(event.which);
    std::optional<ConsoleAxis> axis = consoleAxisFor(event.axis);
    if (slot == nullptr || !axis) {
        return;
    }
    std::size_t slotIndex = static_cast<std::size_t>(slot - slots_.data());
    float value = axisValue(*axis, event.value);
    // Different raw values can scale to the same result, such as negative trigger values that all
    // become 0, and then the listener is not called.
    if (slot->axes[index(*axis)] != value) {
        slot->axes[index(*axis)] = value;
        listener_.axesChanged(static_cast<int>(slotIndex) + 1, slot->axes);
    }
    // Must follow the axis update, as trigger presses are worked out from the stored axes. Adding
    // SDL_CONTROLLER_BUTTON_MAX puts axis codes after the button codes, so the two cannot be
    // confused.
    reportButtonsIfChanged(slotIndex, SDL_CONTROLLER_BUTTON_MAX + event.axis);
}

bool SdlInput::keyboardKey(const SDL_KeyboardEvent& event) {
    SDL_Keycode key = event.keysym.sym;
    if (key == SDLK_BACKSPACE) {
        // Key repeats arrive as further presses, so holding Backspace keeps deleting. The release
        // does nothing but still counts as handled.
        if (event.state == SDL_PRESSED) {
            TextInputHook::getInstance().deleteBackward();
        }
        return true;
    }
    std::optional<ConsoleButton> button = consoleButtonForKey(key);
    if (!button) {
        return false;
    }
    // Works without a controller, because slot 0 always exists. A repeated press leaves the set as
    // it was and causes no report.
    keyboard_[index(*button)] = event.state == SDL_PRESSED;
    reportButtonsIfChanged(0, key);
    return true;
}

void SdlInput::textInput(const SDL_TextInputEvent& event) {
    // The length is in bytes, not characters, as SDL delivers UTF-8. The array size bounds the
    // search for the terminator.
    int length = static_cast<int>(strnlen(event.text, sizeof(event.text)));
    if (length > 0) {
        TextInputHook::getInstance().insertText(event.text, length);
    }
}

// The pointer refers into the fixed slot array. Callers subtract `slots_.data()` from it to get
// the slot index back.
SdlInput::Slot* SdlInput::slotForInstance(SDL_JoystickID instance) {
    int player = playerForInstance(instance);
    return player == 0 ? nullptr : &slots_[static_cast<std::size_t>(player - 1)];
}

// Builds the set afresh from the keyboard (slot 0 only), the raw buttons and the triggers. Sources
// only switch buttons on, so a console button is released when its last source lets go: with guide
// and back both held, releasing one keeps Home pressed.
ConsoleButtons SdlInput::currentButtons(std::size_t slotIndex) const {
    const Slot& slot = slots_[slotIndex];
    ConsoleButtons buttons = slotIndex == 0 ? keyboard_ : ConsoleButtons{};
    for (int sdlButton = 0; sdlButton < SDL_CONTROLLER_BUTTON_MAX; ++sdlButton) {
        std::optional<ConsoleButton> button = consoleButtonFor(sdlButton);
        if (button && slot.pressed.test(static_cast<std::size_t>(sdlButton))) {
            buttons[index(*button)] = true;
        }
    }
    buttons[index(ConsoleButton::L2)] =
        buttons[index(ConsoleButton::L2)] || slot.axes[index(ConsoleAxis::L2)] > kTriggerPressed;
    buttons[index(ConsoleButton::R2)] =
        buttons[index(ConsoleButton::R2)] || slot.axes[index(ConsoleAxis::R2)] > kTriggerPressed;
    return buttons;
}

void SdlInput::reportButtonsIfChanged(std::size_t slotIndex, int keyCode) {
    ConsoleButtons buttons = currentButtons(slotIndex);
    if (buttons == slots_[slotIndex].reported) {
        return;
    }
    // Stored before the listener is called, so that a call back into this class compares against
    // the new set. Pressing south while Enter already holds FaceDown changes nothing and stops at
    // the check above.
    slots_[slotIndex].reported = buttons;
    listener_.buttonsChanged(static_cast<int>(slotIndex) + 1, buttons, keyCode);
}

}  // namespace engine
