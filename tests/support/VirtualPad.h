/*
 * Plugs a software game controller into SDL: construction attaches and opens it, the setters feed
 * its raw state through the open joystick, and detach closes and unplugs it, at the latest from
 * the destructor. SDL's joystick subsystem must already be running.
 */
#pragma once

#include <SDL.h>

namespace engine {

// A virtual pad with every standard button and axis; SDL makes up its controller mapping.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit per button from 0 to the maximum less one: three buttons would give 8 - 1 =
        // 0b111.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.name = "Test pad";
        int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = SDL_JoystickOpen(deviceIndex);
        instance_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() { detach(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void detach() {
        if (joystick_ == nullptr) {
            return;
        }
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        // Device indices shift as pads come and go, so the current one is looked up by instance
        // ID.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) {
                SDL_JoystickDetachVirtual(i);
            }
        }
    }
    // SDL shows the new state at its next joystick update.
    void setButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void setAxis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    // SDL maps a trigger's whole raw range onto 0..32767.
    void setTrigger(SDL_GameControllerAxis axis, float travel) {
        // Travel 0 gives -32768, 0.5 gives 0 and 1 gives 32767; values outside 0 to 1 leave
        // Sint16's range.
        setAxis(axis, static_cast<Sint16>(travel * 65535.0f - 32768.0f));
    }
    SDL_JoystickID instance() const { return instance_; }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

}  // namespace engine
