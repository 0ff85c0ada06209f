#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "jni/JniTypes.h"

// The index by which callers ask a controller record for one button or stick axis. The axes are not
// buttons: asking isKeyDown for one answers false.
enum _controllerButton : std::int32_t {
    ControllerButtonFaceUp = 0,
    ControllerButtonFaceRight = 1,
    ControllerButtonFaceDown = 2,
    ControllerButtonFaceLeft = 3,
    ControllerButtonDPadUp = 4,
    ControllerButtonDPadRight = 5,
    ControllerButtonDPadDown = 6,
    ControllerButtonDPadLeft = 7,
    ControllerButtonL1 = 8,
    ControllerButtonL2 = 9,
    ControllerButtonR1 = 10,
    ControllerButtonR2 = 11,
    ControllerButtonLeftStickX = 12,
    ControllerButtonLeftStickY = 13,
    ControllerButtonRightStickX = 14,
    ControllerButtonRightStickY = 15,
    ControllerButtonHome = 16,
};

// What one game controller last reported: thirteen latched button flags, the four stick axes and a
// lock timer that paces repeated input. While the lock runs every button reads as up and every axis as
// 0; a button or stick that answers starts the lock again.
//
// Face and d-pad buttons latch until the poller clears them, so a press released before the next poll
// is still seen once; the shoulders follow each report; home stays set until cleared. Axes inside the
// dead zone (strictly between -0.25 and 0.25) read as 0.
class ConsoleController {
public:
    static constexpr int kControllers = 4;
    static constexpr int kButtons = 13;
    static constexpr float kButtonLock = 0.4f;
    static constexpr float kDeadZone = 0.25f;
    static constexpr float kTriggerPressed = 0.1f;

    explicit ConsoleController(int playerNumber) : playerNumber_(playerNumber) {}

    int getPlayerNumber() const { return playerNumber_; }

    // One report of all thirteen buttons, face up first.
    void update(bool faceUp, bool faceDown, bool faceRight, bool faceLeft, bool dPadDown, bool dPadUp,
                bool dPadRight, bool dPadLeft, bool l1, bool l2, bool r1, bool r2, bool home);
    // One report of the sticks (up and right positive) and the analog triggers (0 to 1). A trigger past
    // 0.1 sets its shoulder flag; only a button report clears it.
    void updateJoystick(float leftX, float leftY, float rightX, float rightY, float l2, float r2);
    // Releases every button flag; the axes and the lock stay.
    void clear();
    // Counts the lock down by dt while it runs (it may end just below 0); a lock that has run out is 0.
    void tick(float dt);
    // False while locked and for the axes; a true answer starts a lock of 0.4 s.
    bool isKeyDown(_controllerButton button);
    // The four axes, or zeros while locked; any non-zero axis starts a lock of 0.4 s.
    void getJoystickValues(float* leftX, float* leftY, float* rightX, float* rightY);

    // Seconds; pollers set it to pace their own repeats.
    float getLockTimer() const { return lockTimer_; }
    void setLockTimer(float seconds) { lockTimer_ = seconds; }

private:
    // Positions of the flags in the record.
    enum Flag : std::size_t {
        FlagFaceDown,
        FlagFaceUp,
        FlagFaceRight,
        FlagFaceLeft,
        FlagDPadDown,
        FlagDPadUp,
        FlagDPadRight,
        FlagDPadLeft,
        FlagL1,
        FlagL2,
        FlagR1,
        FlagR2,
        FlagHome,
    };

    // Face buttons, d-pad and home stay set until cleared; the shoulders follow each report.
    static bool isLatching(Flag flag) { return flag <= FlagDPadLeft || flag == FlagHome; }
    static std::optional<Flag> flagForButton(_controllerButton button);
    static float outsideDeadZone(float axis);
    void store(Flag flag, bool pressed);
    bool isLocked() const { return lockTimer_ > 0.0f; }

    std::int32_t playerNumber_;
    std::array<std::uint8_t, kButtons> flags_{};
    float leftX_ = 0.0f;
    float leftY_ = 0.0f;
    float rightX_ = 0.0f;
    float rightY_ = 0.0f;
    float lockTimer_ = 0.0f;
};

// The process-wide record of controller n (1 to 4), made on first use and kept until the process ends;
// none, with a log line, for any other number.
ConsoleController* getController(int n);

// The activity's input and sound entries. Reports for a player outside 1 to 4 are dropped with an
// assertion line. The host calls the report entries at the start of a frame, on the thread that runs it.
extern "C" {

// One report of a controller's thirteen buttons, in the order of ConsoleController::update; the raw
// key code of what changed is accepted and not kept. Answers 6.
JNIEXPORT jint JNICALL Java_com_cindral_VTL_VantrelsOuya_updateController(
    JNIEnv* env, jobject caller, jint player, jboolean faceUp, jboolean faceDown, jboolean faceRight,
    jboolean faceLeft, jboolean dPadDown, jboolean dPadUp, jboolean dPadRight, jboolean dPadLeft, jboolean l1,
    jboolean l2, jboolean r1, jboolean r2, jboolean home, jint keyCode);

// One report of a controller's sticks (up positive) and analog triggers (0 to 1).
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(
    JNIEnv* env, jobject caller, jint player, jfloat leftX, jfloat leftY, jfloat rightX, jfloat rightY,
    jfloat l2, jfloat r2);

// The activity went to the background or came back: the background music pauses or resumes.
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_pause(JNIEnv* env, jobject caller);
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsOuya_resume(JNIEnv* env, jobject caller);

// The process is about to end: the background music stops and its data is released. Nothing is saved.
JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsBroadcastReceiver_prepareForExit(JNIEnv* env,
                                                                                     jobject caller);
}
