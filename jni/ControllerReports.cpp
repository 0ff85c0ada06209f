/*
 * Keeps the newest button and stick report for each player in one table. The two entries at the
 * end convert their arguments and store them, and latest() reads them back. Storing and reading
 * both go through slot(), which turns a player number into a table row or null; a store for an
 * unknown player is logged and dropped.
 */
#include "jni/ControllerReports.h"

#include "engine/base/Log.h"
#include "jni/NativeEntries.h"

namespace {

// Built on first use, so the table exists however early a caller asks for it.
std::array<ControllerReport, ControllerReports::kPlayers>& reports() {
    static std::array<ControllerReport, ControllerReports::kPlayers> table;
    return table;
}

}  // namespace

// Players 1 to 4 map to rows 0 to 3; 0 or 5 gives null, which callers must check.
ControllerReport* ControllerReports::slot(int player) {
    if (player < 1 || player > kPlayers) {
        return nullptr;
    }
    return &reports()[static_cast<std::size_t>(player - 1)];
}

// The reference points into the table, so later reports and clearAll() show through it.
const ControllerReport& ControllerReports::latest(int player) {
    static const ControllerReport empty;
    const ControllerReport* report = slot(player);
    return report != nullptr ? *report : empty;
}

void ControllerReports::storeButtons(int player, const std::array<bool, 13>& buttons, jint keyCode) {
    ControllerReport* report = slot(player);
    if (report == nullptr) {
        engine::log("controller report for unknown player %d ignored", player);
        return;
    }
    report->buttons = buttons;
    report->keyCode = keyCode;
    // Counts reports even when nothing changed, so a repeated report can be told from none.
    ++report->buttonReports;
}

void ControllerReports::storeAxes(int player, const std::array<float, 6>& axes) {
    ControllerReport* report = slot(player);
    if (report == nullptr) {
        engine::log("joystick report for unknown player %d ignored", player);
        return;
    }
    report->axes = axes;
    ++report->axisReports;
}

void ControllerReports::clearAll() {
    reports().fill(ControllerReport{});
}

extern "C" {

JNIEXPORT jint JNICALL Java_com_cindral_VTL_VantrelsOuya_updateController(
    JNIEnv*, jobject, jint player, jboolean faceUp, jboolean faceDown, jboolean faceRight, jboolean faceLeft,
    jboolean dPadDown, jboolean dPadUp, jboolean dPadRight, jboolean dPadLeft, jboolean l1, jboolean l2,
    jboolean r1, jboolean r2, jboolean home, jint keyCode) {
    ControllerReports::storeButtons(
        player,
        {faceUp != 0, faceDown != 0, faceRight != 0, faceLeft != 0, dPadDown != 0, dPadUp != 0,
         dPadRight != 0, dPadLeft != 0, l1 != 0, l2 != 0, r1 != 0, r2 != 0, home != 0},
        keyCode);
    return 6;
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(
    JNIEnv*, jobject, jint player, jfloat leftX, jfloat leftY, jfloat rightX, jfloat rightY, jfloat l2,
    jfloat r2) {
    ControllerReports::storeAxes(player, {leftX, leftY, rightX, rightY, l2, r2});
}
}
