#pragma once

#include <array>

#include "jni/JniTypes.h"

// The latest controller reports per player, as the controller entries got
// them. The game's controller records take these entries over once they
// exist; until then the host's tests read what arrived here.
struct ControllerReport {
    // In the entry's order: faceUp, faceDown, faceRight, faceLeft, dPadDown,
    // dPadUp, dPadRight, dPadLeft, l1, l2, r1, r2, home.
    std::array<bool, 13> buttons{};
    jint keyCode = 0;
    int buttonReports = 0;
    // leftX, leftY, rightX, rightY, l2, r2.
    std::array<float, 6> axes{};
    int axisReports = 0;
};

class ControllerReports {
public:
    static constexpr int kPlayers = 4;

    // Players count from 1; any other number reads an empty report.
    static const ControllerReport& latest(int player);
    static void storeButtons(int player, const std::array<bool, 13>& buttons, jint keyCode);
    static void storeAxes(int player, const std::array<float, 6>& axes);
    static void clearAll();

private:
    static ControllerReport* slot(int player);
};
