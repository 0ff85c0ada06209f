#pragma once

#include <SDL.h>

#include <array>
#include <bitset>
#include <string>

#include "engine/sdl/GamepadReport.h"

namespace engine {

// Turns SDL's game controller and keyboard events into console reports.
//
// Up to four controllers take player slots in connection order, each the
// lowest free one; further controllers are ignored and a disconnect frees the
// slot. Buttons map by position (south O, east A, west U, north Y), guide and
// back both act as Home, the triggers also count as L2/R2 buttons above half
// travel, stick clicks have no console button. Stick y is turned so that up
// is positive; there is no dead zone here.
//
// Typed text goes to the text-input hook and Backspace deletes backward. The
// arrows, Enter (O) and Escape (A) also press player 1's buttons.
//
// Needs SDL's game controller subsystem for controllers; keyboard and text
// events work without it.
class SdlInput {
public:
    static constexpr int kPlayers = 4;

    explicit SdlInput(GamepadListener& listener);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Adds the controller mappings of a database file in SDL's text format;
    // answers how many were added, or -1 with a log line.
    int addMappingsFromFile(const std::string& path);

    // Answers whether the event was an input event.
    bool handleEvent(const SDL_Event& event);

    // The player that the controller with this joystick instance plays, or 0.
    int playerForInstance(SDL_JoystickID instance) const;
    int connectedCount() const;

private:
    struct Slot {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance = -1;
        std::bitset<SDL_CONTROLLER_BUTTON_MAX> pressed;
        ConsoleAxes axes{};
        ConsoleButtons reported{};
    };

    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID instance);
    void controllerButton(const SDL_ControllerButtonEvent& event);
    void controllerAxis(const SDL_ControllerAxisEvent& event);
    bool keyboardKey(const SDL_KeyboardEvent& event);
    void textInput(const SDL_TextInputEvent& event);

    Slot* slotForInstance(SDL_JoystickID instance);
    ConsoleButtons currentButtons(std::size_t slotIndex) const;
    void reportButtonsIfChanged(std::size_t slotIndex, int keyCode);

    GamepadListener& listener_;
    std::array<Slot, kPlayers> slots_;
    // Player 1's buttons as the keyboard holds them.
    ConsoleButtons keyboard_{};
};

}  // namespace engine
