/*
 * Checks how polled controller state becomes characters: the pacing of held input, which input
 * wins within one frame, and which player hears it. Tests write state into a controller's record,
 * call updateControllers() with a frame time, and read either the characters a recorder collected
 * or the requests a message tap saw. Controllers count from 1 and responder stacks from 0, so
 * controller 3 speaks to stack 2. Some tests bypass the controllers and feed text straight into
 * the layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"

namespace {

// The flags go by position, so every button without a parameter here is reported as up.
void reportFaceButtons(ConsoleController* record, bool faceUp, bool faceDown, bool home = false) {
    record->update(faceUp, faceDown, false, false, false, false, false, false, false, false, false, false,
                   home);
}

class GameInputLayerPollTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        player = playerOnLevel(PlayerClassWizard, MapPoint(10, 10));
        layer->mapPlayerToController(player, 1);
    }

    // Puts a recorder on top of player 1's stack.
    void recordCharacters() { layer->pushResponder(0, RecordingResponder::create(player, &typed)); }

    Player* player = nullptr;
    std::string typed;
};

// Button is reported in every frame and Stick is pushed from frame 0. ButtonThenStick presses in
// frame 0 and pushes the stick from frame 1; ButtonTwiceOnly presses in frames 0 and 1 and then
// stops.
enum class Held { Button, Stick, ButtonThenStick, ButtonTwiceOnly };

struct PacingCase {
    // Doubles as the suffix of the generated test's name, so it must be unique and hold only
    // letters and digits.
    const char* name;
    float dt;
    Held held;
    std::vector<int> frames;
};

// GoogleTest finds this by its name and argument type and then prints the case's name instead of
// its raw bytes.
void PrintTo(const PacingCase& pacing, std::ostream* out) {
    *out << pacing.name;
}

class PollPacingTest : public GameInputLayerPollTest, public ::testing::WithParamInterface<PacingCase> {};

// Which of the first 15 frames deliver a character while the input is held as the case says.
TEST_P(PollPacingTest, DeliversOnExactlyTheseFrames) {
    recordCharacters();
    ConsoleController* record = getController(1);
    const PacingCase& pacing = GetParam();
    std::vector<int> delivered;
    for (int frame = 0; frame < 15; ++frame) {
        const bool button =
            pacing.held == Held::Button || frame == 0 || (pacing.held == Held::ButtonTwiceOnly && frame == 1);
        if (button) {
            reportFaceButtons(record, true, false);
        }
        if (frame == 1 && (pacing.held == Held::Stick || pacing.held == Held::ButtonThenStick)) {
            record->updateJoystick(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        // Frame 0 reports the button for every kind of case, so the stick case wipes the record
        // and starts again with the stick alone.
        if (frame == 0 && pacing.held == Held::Stick) {
            record->clear();
            record->updateJoystick(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        const std::size_t before = typed.size();
        layer->updateControllers(pacing.dt);
        if (typed.size() != before) {
            delivered.push_back(frame);
        }
    }
    EXPECT_EQ(delivered, pacing.frames) << "typed " << typed;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PollPacingTest,
    ::testing::Values(
        PacingCase{"ButtonAt30", 1.0f / 30.0f, Held::Button, {0, 7, 14}},
        PacingCase{"StickAt30", 1.0f / 30.0f, Held::Stick, {0, 6, 12}},
        PacingCase{"ButtonThenStickAt30", 1.0f / 30.0f, Held::ButtonThenStick, {0, 8, 14}},
        PacingCase{"DroppedPressIsNotKept", 1.0f / 30.0f, Held::ButtonTwiceOnly, {0}},
        PacingCase{"ButtonAtEighth", 0.125f, Held::Button, {0, 3, 6, 9, 12}},
        PacingCase{"StickAtEighth", 0.125f, Held::Stick, {0, 3, 6, 9, 12}},
        PacingCase{"ButtonThenStickAtEighth", 0.125f, Held::ButtonThenStick, {0, 3, 6, 9, 12}},
        PacingCase{"ButtonAtQuarter", 0.25f, Held::Button, {0, 2, 4, 6, 8, 10, 12, 14}},
        PacingCase{"StickAtQuarter", 0.25f, Held::Stick, {0, 2, 4, 6, 8, 10, 12, 14}},
        PacingCase{"ButtonThenStickAtQuarter", 0.25f, Held::ButtonThenStick, {0, 2, 4, 6, 8, 10, 12, 14}}),
    [](const ::testing::TestParamInfo<PacingCase>& pacing) { return pacing.param.name; });

TEST_F(GameInputLayerPollTest, HomeComesFirstAndDeliversNothing) {
    recordCharacters();
    // Home and a face button go down in the same frame; home wins and the other press yields no
    // character.
    reportFaceButtons(getController(1), false, true, true);
    layer->updateControllers(1.0f / 30.0f);
    EXPECT_TRUE(layer->wasTitleSceneRequested());
    EXPECT_FALSE(layer->wasTitleSceneRequested()) << "asking clears it";
    EXPECT_EQ(typed, "");
}

TEST_F(GameInputLayerPollTest, OneButtonPerControllerAndFrameInTheirOrder) {
    InputMessageTap* requests = tap({MessageTypeRadialRequested, MessageTypePickupRequested});
    reportFaceButtons(getController(1), true, true);
    layer->updateControllers(1.0f / 30.0f);
    EXPECT_EQ(requests->take(), std::vector<std::string>{"43"}) << "Y before O";

    recordCharacters();
    // Clears the lock left by the first press, which could otherwise hold back the stick.
    resetControllerRecords();
    // The stick points up and right equally, so only the order of the checks decides.
    getController(1)->updateJoystick(0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
    layer->updateControllers(1.0f / 30.0f);
    EXPECT_EQ(typed, "w") << "up before right";
    EXPECT_FLOAT_EQ(getController(1)->getLockTimer(), 0.3f);
}

TEST_F(GameInputLayerPollTest, EachControllerSpeaksWithItsOwnSlotsCharacters) {
    Player* third = playerOnLevel(PlayerClassScoundrel, MapPoint(5, 5));
    layer->mapPlayerToController(playerOnLevel(PlayerClassBruiser, MapPoint(6, 6)), 2);
    layer->mapPlayerToController(third, 3);
    std::string thirdTyped;
    layer->pushResponder(2, RecordingResponder::create(third, &thirdTyped));
    recordCharacters();
    // Only controller 3 is pressed. Its character arrives as a capital E at its own recorder, and
    // player 1's recorder must stay empty.
    getController(3)->update(false, false, false, false, false, true, false, false, false, false, false,
                             false, false);
    layer->updateControllers(1.0f / 30.0f);
    EXPECT_EQ(thirdTyped, "E");
    EXPECT_EQ(typed, "");
}

TEST_F(GameInputLayerPollTest, AnUnboundControllerOrAForeignCharacterDoesNothing) {
    InputMessageTap* polls = tap({MessageTypeTurnPollRequested, MessageTypeMoveRequested});
    recordCharacters();
    reportFaceButtons(getController(2), true, false);
    layer->updateControllers(1.0f / 30.0f);
    type('i');
    type('@');
    EXPECT_EQ(typed, "");
    type('`');
    EXPECT_EQ(polls->take(), std::vector<std::string>{"72"}) << "the backquote still asks for a poll";
    // An empty text, a null text and a negative length are each ignored, even though the last one
    // comes with a character the recorder would accept.
    layer->insertText("", 0);
    layer->insertText(nullptr, 1);
    layer->insertText("vq", -2);
    EXPECT_EQ(typed, "");
    layer->insertText("qv", 2);
    EXPECT_EQ(typed, "q") << "only the first character counts";
}

}  // namespace
