/*
 * Feeds button and stick reports into the controller records and reads them back as a game would.
 * Reports come either through the JNI entry points, which choose a record by player number 1 to 4,
 * or straight through a record's own update calls. Reading is not passive: an answered button or a
 * deflected stick starts a lock during which that record answers nothing, and tick() runs the lock
 * down. The records are shared between tests, so they are reset before and after each one.
 */
#include "svn/loop/ConsoleController.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/base/Log.h"
#include "support/ControllerRecords.h"

namespace {

constexpr std::array<_controllerButton, 13> kButtons = {
    ControllerButtonFaceUp, ControllerButtonFaceRight, ControllerButtonFaceDown, ControllerButtonFaceLeft,
    ControllerButtonDPadUp, ControllerButtonDPadRight, ControllerButtonDPadDown, ControllerButtonDPadLeft,
    ControllerButtonL1,     ControllerButtonL2,        ControllerButtonR1,       ControllerButtonR2,
    ControllerButtonHome,
};

class ConsoleControllerTest : public ::testing::Test {
protected:
    void SetUp() override { resetControllerRecords(); }
    void TearDown() override { resetControllerRecords(); }

    // Which buttons the record answers for, each asked without a lock left from the one before.
    static std::vector<_controllerButton> buttonsDown(ConsoleController& record) {
        // A positive answer locks the record, so without setting the timer to 0 before each
        // question, a second pressed button would read as up.
        std::vector<_controllerButton> down;
        for (_controllerButton button : kButtons) {
            record.setLockTimer(0.0f);
            if (record.isKeyDown(button)) {
                down.push_back(button);
            }
        }
        record.setLockTimer(0.0f);
        return down;
    }

    // The entry's report with only the flag at `position` (0 to 12, in the entry's order) pressed.
    static void reportOnly(int player, int position) {
        // Value-initialised, so all flags start as not pressed. The entry returns 6 for unknown
        // players too, as the calls with 0, 5 and -1 rely on.
        std::array<jboolean, 13> flags{};
        flags[static_cast<std::size_t>(position)] = JNI_TRUE;
        EXPECT_EQ(Java_com_cindral_VTL_VantrelsOuya_updateController(
                      nullptr, nullptr, player, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5],
                      flags[6], flags[7], flags[8], flags[9], flags[10], flags[11], flags[12], 99),
                  6);
    }

    // Bound when the fixture is constructed, before SetUp() runs, so the reset has to clear the
    // records in place. Replacing them would leave this reference dangling.
    ConsoleController& record = *getController(1);
};

TEST_F(ConsoleControllerTest, EachArgumentOfTheEntryReachesItsOwnButton) {
    // The entry's order: face up, down, right, left, d-pad down, up, right, left, L1, L2, R1, R2, home.
    const _controllerButton expected[] = {
        ControllerButtonFaceUp,    ControllerButtonFaceDown, ControllerButtonFaceRight,
        ControllerButtonFaceLeft,  ControllerButtonDPadDown, ControllerButtonDPadUp,
        ControllerButtonDPadRight, ControllerButtonDPadLeft, ControllerButtonL1,
        ControllerButtonL2,        ControllerButtonR1,       ControllerButtonR2,
        ControllerButtonHome,
    };
    for (int position = 0; position < 13; ++position) {
        reportOnly(3, position);
        EXPECT_EQ(buttonsDown(*getController(3)), std::vector<_controllerButton>{expected[position]})
            << "argument " << position;
        // Home outlasts later reports, and a face button stays latched until read, so the record
        // is emptied before the next position.
        getController(3)->clear();
    }
}

TEST_F(ConsoleControllerTest, ReportsForUnknownPlayersChangeNoRecord) {
    // 0 and 5 lie just outside the valid numbers on either side. Each pass makes one button report
    // and one stick report, hence two log lines.
    for (int player : {0, 5, -1}) {
        engine::LogCapture log;
        reportOnly(player, 1);
        Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(nullptr, nullptr, player, 1.0f, 1.0f,
                                                                    0.0f, 0.0f, 1.0f, 1.0f);
        EXPECT_EQ(log.count("ConsoleController.cpp function:"), 2) << "player " << player;
    }
    for (int n = 1; n <= 4; ++n) {
        ConsoleController& other = *getController(n);
        EXPECT_TRUE(buttonsDown(other).empty()) << n;
        // Starts away from 0 so that the zeros are seen to be written. Outputs that are not wanted
        // may be null.
        float leftX = 1.0f, leftY = 1.0f;
        other.getJoystickValues(&leftX, &leftY, nullptr, nullptr);
        EXPECT_EQ(leftX, 0.0f);
        EXPECT_EQ(leftY, 0.0f);
    }
    engine::LogCapture log;
    EXPECT_EQ(getController(0), nullptr);
    EXPECT_EQ(getController(5), nullptr);
    EXPECT_EQ(log.count("no controller"), 2);
}

TEST_F(ConsoleControllerTest, RecordsAreMadeOnceWithTheirNumber) {
    EXPECT_EQ(getController(2), getController(2));
    EXPECT_EQ(getController(2)->getPlayerNumber(), 2);
    ConsoleController fresh(4);
    EXPECT_TRUE(buttonsDown(fresh).empty());
    EXPECT_EQ(fresh.getLockTimer(), 0.0f);
}

TEST_F(ConsoleControllerTest, FaceButtonsLatchShouldersFollowAndHomeStays) {
    // Face down, R1 and home are pressed, then everything is reported up before anyone has asked.
    // That way a quick press of a face button is not lost between two reads.
    record.update(false, true, false, false, false, false, false, false, false, false, true, false, true);
    record.update(false, false, false, false, false, false, false, false, false, false, false, false, false);
    EXPECT_EQ(buttonsDown(record),
              (std::vector<_controllerButton>{ControllerButtonFaceDown, ControllerButtonHome}))
        << "O pressed and let go is seen once, R1 is not, home survives an all-up report";
    record.clear();
    EXPECT_TRUE(buttonsDown(record).empty());
}

TEST_F(ConsoleControllerTest, SticksKeepTheirDeadZoneAndTriggersSetTheirShoulders) {
    // The dead zone goes by magnitude and ends at 0.25, which itself counts: 0.2 and -0.24 become
    // 0, while 0.25 and -0.3 pass unchanged. A trigger at 0.05 does not press L2, but 0.5 presses
    // R2.
    record.updateJoystick(0.2f, 0.25f, -0.3f, -0.24f, 0.05f, 0.5f);
    float leftX = 9.0f, leftY = 9.0f, rightX = 9.0f, rightY = 9.0f;
    record.getJoystickValues(&leftX, &leftY, &rightX, &rightY);
    EXPECT_EQ(leftX, 0.0f);
    EXPECT_EQ(leftY, 0.25f);
    EXPECT_EQ(rightX, -0.3f);
    EXPECT_EQ(rightY, 0.0f);
    EXPECT_EQ(buttonsDown(record), std::vector<_controllerButton>{ControllerButtonR2});

    record.updateJoystick(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(buttonsDown(record), std::vector<_controllerButton>{ControllerButtonR2})
        << "a trigger let go clears nothing";
    record.update(false, false, false, false, false, false, false, false, false, false, false, false, false);
    EXPECT_TRUE(buttonsDown(record).empty()) << "the next button report does";
}

TEST_F(ConsoleControllerTest, AnAnswerLocksEveryButtonAndStickUntilTheLockHasRunDown) {
    record.update(true, true, false, false, false, false, false, false, false, false, false, false, false);
    record.updateJoystick(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(record.isKeyDown(ControllerButtonFaceUp));
    // Face down is pressed as well, but the answer for face up has locked the whole record; the
    // left stick, fully deflected, reads 0 for the same reason.
    EXPECT_FALSE(record.isKeyDown(ControllerButtonFaceDown));
    float leftX = 9.0f;
    record.getJoystickValues(&leftX, nullptr, nullptr, nullptr);
    EXPECT_EQ(leftX, 0.0f);

    // The lock starts at 0.4, so this tick leaves about 0.01 and the next takes it to about -0.01,
    // where buttons answer again.
    record.tick(0.39f);
    EXPECT_FALSE(record.isKeyDown(ControllerButtonFaceDown));
    record.tick(0.02f);
    EXPECT_LT(record.getLockTimer(), 0.0f) << "a lock may run just below 0";
    EXPECT_TRUE(record.isKeyDown(ControllerButtonFaceDown));
    // The answer above started a new lock of 0.4. This tick uses it up, and the further 0.1 must
    // leave it at 0 instead of counting on to -0.1.
    record.tick(0.4f);
    record.tick(0.1f);
    EXPECT_EQ(record.getLockTimer(), 0.0f) << "a lock that has run out is exactly 0";
}

TEST_F(ConsoleControllerTest, AnyDeflectedAxisLocksAndAxesAreNoButtons) {
    record.updateJoystick(0.0f, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f);
    float leftX = 9.0f, leftY = 9.0f, rightX = 9.0f, rightY = 9.0f;
    record.getJoystickValues(&leftX, &leftY, &rightX, &rightY);
    EXPECT_EQ(rightY, 0.9f);
    EXPECT_EQ(record.getLockTimer(), 0.4f) << "the right stick alone locks";

    // The read above locked the record; without this the buttons below would be refused because of
    // the lock, and the test would prove nothing.
    record.setLockTimer(0.0f);
    record.updateJoystick(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    for (int button : {12, 13, 14, 15, 17, -1}) {
        EXPECT_FALSE(record.isKeyDown(static_cast<_controllerButton>(button))) << button;
    }
    // A refused question starts no lock, even with all four axes fully deflected.
    EXPECT_EQ(record.getLockTimer(), 0.0f);
}

}  // namespace
