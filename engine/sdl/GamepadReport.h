#pragma once

#include <array>
#include <cstddef>

namespace engine {

// The console's thirteen buttons, in the order a button report lists them.
// The face buttons are named by position: O down, U left, Y up, A right.
enum class ConsoleButton : std::size_t {
    FaceUp,
    FaceDown,
    FaceRight,
    FaceLeft,
    DPadDown,
    DPadUp,
    DPadRight,
    DPadLeft,
    L1,
    L2,
    R1,
    R2,
    Home,
};
constexpr std::size_t kConsoleButtonCount = 13;
using ConsoleButtons = std::array<bool, kConsoleButtonCount>;

constexpr std::size_t index(ConsoleButton button) {
    return static_cast<std::size_t>(button);
}

// Sticks from -1 to 1 with up positive, triggers from 0 to 1.
enum class ConsoleAxis : std::size_t { LeftX, LeftY, RightX, RightY, L2, R2 };
constexpr std::size_t kConsoleAxisCount = 6;
using ConsoleAxes = std::array<float, kConsoleAxisCount>;

constexpr std::size_t index(ConsoleAxis axis) {
    return static_cast<std::size_t>(axis);
}

// Receives a player's full state whenever part of it changes. Players count from 1.
class GamepadListener {
public:
    virtual ~GamepadListener() = default;
    // `keyCode` is the raw code of the button or key that changed.
    virtual void buttonsChanged(int player, const ConsoleButtons& buttons, int keyCode) = 0;
    virtual void axesChanged(int player, const ConsoleAxes& axes) = 0;
};

}  // namespace engine
