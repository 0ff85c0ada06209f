/*
 * Holds the buttons and sticks of the numbered controllers between the Java side, which reports
 * them, and the game, which polls them. The JNI functions pick a controller by number and write
 * its flags and axes; isKeyDown and getJoystickValues read them. A successful read starts a lock
 * shared by buttons and sticks, during which both answer as if nothing were touched, and tick must
 * run to count it down. The remaining JNI functions control the background music.
 */
#include "svn/loop/ConsoleController.h"

#include <iterator>
#include <optional>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace {

bool isControllerNumber(int n) {
    return n >= 1 && n <= ConsoleController::kControllers;
}

std::array<std::optional<ConsoleController>, ConsoleController::kControllers>& controllerTable() {
    static std::array<std::optional<ConsoleController>, ConsoleController::kControllers> table;
    return table;
}

}  // namespace

void ConsoleController::update(bool faceUp, bool faceDown, bool faceRight, bool faceLeft, bool dPadDown,
                               bool dPadUp, bool dPadRight, bool dPadLeft, bool l1, bool l2, bool r1, bool r2,
                               bool home) {
    store(FlagFaceUp, faceUp);
    store(FlagFaceDown, faceDown);
    store(FlagFaceRight, faceRight);
    store(FlagFaceLeft, faceLeft);
    store(FlagDPadDown, dPadDown);
    store(FlagDPadUp, dPadUp);
    store(FlagDPadRight, dPadRight);
    store(FlagDPadLeft, dPadLeft);
    store(FlagL1, l1);
    store(FlagL2, l2);
    store(FlagR1, r1);
    store(FlagR2, r2);
    store(FlagHome, home);
}

void ConsoleController::store(Flag flag, bool pressed) {
    std::uint8_t& stored = flags_[flag];
    // A latching flag that is set survives a report of release until clear zeroes it, so a short
    // press is not lost between polls. Other flags follow the latest report.
    stored = (isLatching(flag) && stored != 0) || pressed ? 1 : 0;
}

// Values inside the zone become 0 and the rest pass unscaled, so an axis jumps from 0 straight to
// at least kDeadZone in size.
float ConsoleController::outsideDeadZone(float axis) {
    return axis > -kDeadZone && axis < kDeadZone ? 0.0f : axis;
}

void ConsoleController::updateJoystick(float leftX, float leftY, float rightX, float rightY, float l2,
                                       float r2) {
    leftX_ = outsideDeadZone(leftX);
    leftY_ = outsideDeadZone(leftY);
    rightX_ = outsideDeadZone(rightX);
    rightY_ = outsideDeadZone(rightY);
    // The triggers are only ever set here; a value below the threshold leaves the flag as it was.
    if (l2 > kTriggerPressed) {
        flags_[FlagL2] = 1;
    }
    if (r2 > kTriggerPressed) {
        flags_[FlagR2] = 1;
    }
}

// Drops the buttons alone: the stored axes and a running lock stay.
void ConsoleController::clear() {
    flags_.fill(0);
}

void ConsoleController::tick(float dt) {
    if (isLocked()) {
        // The last step may take the timer below zero; the next tick then puts it back to 0.
        lockTimer_ -= dt;
    } else {
        lockTimer_ = 0.0f;
    }
}

// Asking has a side effect: a hit starts the lock, so a held button answers true once per lock and
// other buttons polled after it answer false. A miss starts nothing, so several buttons can be
// tried in turn.
bool ConsoleController::isKeyDown(_controllerButton button) {
    if (isLocked()) {
        return false;
    }
    std::optional<Flag> flag = flagForButton(button);
    if (!flag || flags_[*flag] == 0) {
        return false;
    }
    lockTimer_ = kButtonLock;
    return true;
}

std::optional<ConsoleController::Flag> ConsoleController::flagForButton(_controllerButton button) {
    // Indexed by _controllerButton; the four axes have no flag.
    static constexpr std::optional<Flag> kFlags[] = {
        FlagFaceUp,   FlagFaceRight, FlagFaceDown, FlagFaceLeft, FlagDPadUp, FlagDPadRight,
        FlagDPadDown, FlagDPadLeft,  FlagL1,       FlagL2,       FlagR1,     FlagR2,
        std::nullopt, std::nullopt,  std::nullopt, std::nullopt, FlagHome,
    };
    if (button < 0 || button >= static_cast<int>(std::size(kFlags))) {
        return std::nullopt;
    }
    return kFlags[button];
}

// Null outputs are skipped and do not count as deflection. The lock is read once at the start, so
// all four values agree. While it runs, zeros are written, which cannot renew it.
void ConsoleController::getJoystickValues(float* leftX, float* leftY, float* rightX, float* rightY) {
    const bool locked = isLocked();
    const float values[] = {locked ? 0.0f : leftX_, locked ? 0.0f : leftY_, locked ? 0.0f : rightX_,
                            locked ? 0.0f : rightY_};
    float* const outputs[] = {leftX, leftY, rightX, rightY};
    bool deflected = false;
    for (int i = 0; i < 4; ++i) {
        if (outputs[i] != nullptr) {
            *outputs[i] = values[i];
            deflected = deflected || values[i] != 0.0f;
        }
    }
    if (deflected) {
        lockTimer_ = kButtonLock;
    }
}

ConsoleController* getController(int n) {
    if (!isControllerNumber(n)) {
        engine::log("no controller %d: controllers are numbered 1 to %d", n, ConsoleController::kControllers);
        return nullptr;
    }
    // An entry is built on the first request and kept in the static table, so the returned pointer
    // stays valid for later calls.
    std::optional<ConsoleController>& entry = controllerTable()[static_cast<std::size_t>(n - 1)];
    if (!entry) {
        entry.emplace(n);
    }
    return &*entry;
}

extern "C" {

JNIEXPORT jint JNICALL Java_com_cindral_VTL_VantrelsOuya_updateController(
    JNIEnv*, jobject, jint player, jboolean faceUp, jboolean faceDown, jboolean faceRight, jboolean faceLeft,
    jboolean dPadDown, jboolean dPadUp, jboolean dPadRight, jboolean dPadLeft, jboolean l1, jboolean l2,
    jboolean r1, jboolean r2, jboolean home, jint) {
    // getController returns null for such a number, so it is turned away before the result is
    // used. The Java caller gets 6 either way.
    if (!isControllerNumber(player)) {
        VTL_ASSERT(false);
        return 6;
    }
    getController(player)->update(faceUp != 0, faceDown != 0, faceRight != 0, faceLeft != 0, dPadDown != 0,
                                  dPadUp != 0, dPadRight != 0, dPadLeft != 0, l1 != 0, l2 != 0, r1 != 0,
                                  r2 != 0, home != 0);
    return 6;
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(
    JNIEnv*, jobject, jint player, jfloat leftX, jfloat leftY, jfloat rightX, jfloat rightY, jfloat l2,
    jfloat r2) {
    if (!isControllerNumber(player)) {
        VTL_ASSERT(false);
        return;
    }
    // Each report replaces the axes, so a deflection that comes and goes between two polls is not
    // seen.
    getController(player)->updateJoystick(leftX, leftY, rightX, rightY, l2, r2);
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_pause(JNIEnv*, jobject) {
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_resume(JNIEnv*, jobject) {
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsBroadcastReceiver_prepareForExit(JNIEnv*, jobject) {
    engine::AudioEngine::getInstance().stopBackgroundMusic(true);
}
}
