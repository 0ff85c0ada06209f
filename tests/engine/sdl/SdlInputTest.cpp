/*
 * Checks how SdlInput turns SDL controller, key and text events into console buttons and axes per
 * player. Virtual pads feed real SDL events, which pump() takes from the queue and hands to the
 * input; key and text events are built by hand and given to it directly. A RecordingListener keeps
 * every report, and the tests read either a single report or the newest one of a player. Nothing a
 * pad does reaches the listener until pump() has run.
 */
#include "engine/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/TextInput.h"
#include "support/VirtualPad.h"

namespace engine {
namespace {

// A report holds the state of all the player's buttons, not just the one that changed.
struct ButtonReport {
    int player;
    ConsoleButtons buttons;
};

struct AxisReport {
    int player;
    ConsoleAxes axes;
};

class RecordingListener : public GamepadListener {
public:
    void buttonsChanged(int player, const ConsoleButtons& buttons, int) override {
        buttonReports.push_back({player, buttons});
    }
    void axesChanged(int player, const ConsoleAxes& axes) override { axisReports.push_back({player, axes}); }

    std::vector<ButtonReport> buttonReports;
    std::vector<AxisReport> axisReports;
};

// Starts with every button up, so comparing with the result also shows that no other button is
// down.
ConsoleButtons only(ConsoleButton button) {
    ConsoleButtons buttons{};
    buttons[index(button)] = true;
    return buttons;
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this hint during SDL_Init, so it has to be set first. It leaves the interrupt
        // and terminate signals to the test process.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A fatal failure here skips the test body, but TearDown still runs, with input still
        // null.
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        input = std::make_unique<SdlInput>(listener);
    }
    void TearDown() override {
        // The pads and the input use SDL, so both have to go before SDL_Quit.
        pads.clear();
        input.reset();
        SDL_Quit();
    }

    VirtualPad& attachPad() {
        pads.push_back(std::make_unique<VirtualPad>());
        // Delivers the event of the new pad, so it already has its player, if one is free, when
        // the caller gets it.
        pump();
        // The vector owns the pads through pointers, so this reference stays valid when later pads
        // make the vector grow.
        return *pads.back();
    }
    void pump() {
        SDL_Event event;
        // Runs until the queue is empty, so all that happened since the last call is delivered in
        // order.
        while (SDL_PollEvent(&event) != 0) {
            input->handleEvent(event);
        }
    }
    // The buttons as last reported for the player; all up when never reported.
    ConsoleButtons lastButtons(int player) const {
        // Searches from the end, because the newest report is the current state.
        for (auto report = listener.buttonReports.rbegin(); report != listener.buttonReports.rend();
             ++report) {
            if (report->player == player) {
                return report->buttons;
            }
        }
        return {};
    }
    // SDL holds back the release of a guide press shorter than a quarter second.
    static void holdForGuide() { SDL_Delay(260); }
    ConsoleAxes lastAxes(int player) const {
        for (auto report = listener.axisReports.rbegin(); report != listener.axisReports.rend(); ++report) {
            if (report->player == player) {
                return report->axes;
            }
        }
        return {};
    }

    // Declared before the input that is built on it, so it is destroyed after it.
    RecordingListener listener;
    std::unique_ptr<SdlInput> input;
    std::vector<std::unique_ptr<VirtualPad>> pads;
};

struct ButtonCase {
    SDL_GameControllerButton sdlButton;
    ConsoleButton console;
};

TEST_F(SdlInputTest, ButtonsMapByPosition) {
    // Guide and back both stand for Home, so two rows have the same target.
    const ButtonCase cases[] = {
        {SDL_CONTROLLER_BUTTON_A, ConsoleButton::FaceDown},
        {SDL_CONTROLLER_BUTTON_B, ConsoleButton::FaceRight},
        {SDL_CONTROLLER_BUTTON_X, ConsoleButton::FaceLeft},
        {SDL_CONTROLLER_BUTTON_Y, ConsoleButton::FaceUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ConsoleButton::DPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, ConsoleButton::DPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ConsoleButton::DPadRight},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ConsoleButton::DPadLeft},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ConsoleButton::L1},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ConsoleButton::R1},
        {SDL_CONTROLLER_BUTTON_GUIDE, ConsoleButton::Home},
        {SDL_CONTROLLER_BUTTON_BACK, ConsoleButton::Home},
    };
    VirtualPad& pad = attachPad();
    ASSERT_EQ(input->playerForInstance(pad.instance()), 1);
    for (const ButtonCase& testCase : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(testCase.sdlButton));
        // Drops the reports of the row before, so that the press has to cause exactly one.
        listener.buttonReports.clear();
        pad.setButton(testCase.sdlButton, true);
        pump();
        ASSERT_EQ(listener.buttonReports.size(), 1u);
        EXPECT_EQ(listener.buttonReports[0].player, 1);
        EXPECT_EQ(listener.buttonReports[0].buttons, only(testCase.console));
        if (testCase.sdlButton == SDL_CONTROLLER_BUTTON_GUIDE) {
            holdForGuide();
        }
        pad.setButton(testCase.sdlButton, false);
        pump();
        EXPECT_EQ(lastButtons(1), ConsoleButtons{});
    }
}

TEST_F(SdlInputTest, ButtonsWithoutAConsoleSlotSendNothing) {
    VirtualPad& pad = attachPad();
    listener.buttonReports.clear();
    for (SDL_GameControllerButton button :
         {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK}) {
        pad.setButton(button, true);
    }
    pump();
    // Not even an unchanged state may be reported for these buttons.
    EXPECT_TRUE(listener.buttonReports.empty());
}

TEST_F(SdlInputTest, GuideAndBackShareHome) {
    VirtualPad& pad = attachPad();
    pad.setButton(SDL_CONTROLLER_BUTTON_GUIDE, true);
    pad.setButton(SDL_CONTROLLER_BUTTON_BACK, true);
    // Both buttons are down before the wait, so letting go of guide leaves back as the one that
    // holds Home.
    pump();
    holdForGuide();
    pad.setButton(SDL_CONTROLLER_BUTTON_GUIDE, false);
    pump();
    EXPECT_TRUE(lastButtons(1)[index(ConsoleButton::Home)]) << "Home stays down while back is held";
    pad.setButton(SDL_CONTROLLER_BUTTON_BACK, false);
    pump();
    EXPECT_FALSE(lastButtons(1)[index(ConsoleButton::Home)]);
}

TEST_F(SdlInputTest, SticksTurnUpPositiveWithoutDeadZone) {
    VirtualPad& pad = attachPad();
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's y axis grows downwards, so this is fully up. Turned round and divided by 32767 it
    // would be slightly above 1, yet exactly 1 is expected, so the value has to be limited.
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    // About 3 % of the travel, little enough that a dead zone would swallow it.
    pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1000);
    pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTY, 16384);
    pump();
    ConsoleAxes axes = lastAxes(1);
    EXPECT_FLOAT_EQ(axes[index(ConsoleAxis::LeftX)], 1.0f);
    EXPECT_FLOAT_EQ(axes[index(ConsoleAxis::LeftY)], 1.0f);
    EXPECT_NEAR(axes[index(ConsoleAxis::RightX)], 1000.0f / 32767.0f, 1e-6f);
    // Half way down comes out as about -0.5.
    EXPECT_NEAR(axes[index(ConsoleAxis::RightY)], -16384.0f / 32767.0f, 1e-6f);
    EXPECT_EQ(lastButtons(1), ConsoleButtons{}) << "sticks press no button";
}

TEST_F(SdlInputTest, TriggersAreAxesAndButtonsPastHalfTravel) {
    VirtualPad& pad = attachPad();
    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.25f);
    pump();
    // The tolerance allows for SDL's whole-number axis values: 0.25 * 32767 is 8191.75, which no
    // axis value can hold.
    EXPECT_NEAR(lastAxes(1)[index(ConsoleAxis::L2)], 0.25f, 1e-3f);
    EXPECT_FALSE(lastButtons(1)[index(ConsoleButton::L2)]);

    // Past the half, so L2 now counts as a button as well as an axis.
    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.6f);
    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    pump();
    EXPECT_NEAR(lastAxes(1)[index(ConsoleAxis::L2)], 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(lastAxes(1)[index(ConsoleAxis::R2)], 1.0f);
    ConsoleButtons both{};
    both[index(ConsoleButton::L2)] = true;
    both[index(ConsoleButton::R2)] = true;
    EXPECT_EQ(lastButtons(1), both);

    pad.setTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
    pump();
    // Letting go of the left trigger must not take the right one with it.
    EXPECT_EQ(lastButtons(1), only(ConsoleButton::R2));
    EXPECT_FLOAT_EQ(lastAxes(1)[index(ConsoleAxis::L2)], 0.0f);
}

TEST_F(SdlInputTest, FourPlayersByConnectionOrderAndAFreedSlotIsReused) {
    // One pad more than there are players, to see what happens to the last.
    for (int i = 0; i < 5; ++i) {
        attachPad();
    }
    EXPECT_EQ(input->connectedCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // Players count from 1 and follow the order of connection, so the pad at index i is player
        // i + 1.
        EXPECT_EQ(input->playerForInstance(pads[static_cast<std::size_t>(i)]->instance()), i + 1);
    }
    // 0 stands for no player.
    EXPECT_EQ(input->playerForInstance(pads[4]->instance()), 0) << "a fifth pad is ignored";
    listener.buttonReports.clear();
    pads[4]->setButton(SDL_CONTROLLER_BUTTON_A, true);
    pump();
    EXPECT_TRUE(listener.buttonReports.empty());

    // Player 2 holds a button and pulls the plug: the button comes up and the slot frees.
    pads[1]->setButton(SDL_CONTROLLER_BUTTON_Y, true);
    pump();
    EXPECT_EQ(lastButtons(2), only(ConsoleButton::FaceUp));
    pads[1]->detach();
    pump();
    // No release event came from the pad itself, so without this report the button would stay down
    // for good.
    EXPECT_EQ(lastButtons(2), ConsoleButtons{});
    // The fifth pad is still plugged in but does not move up into the free slot.
    EXPECT_EQ(input->connectedCount(), 3);

    VirtualPad& newcomer = attachPad();
    // The next pad to connect takes the free number 2, not a new one at the end.
    EXPECT_EQ(input->playerForInstance(newcomer.instance()), 2);
    newcomer.setButton(SDL_CONTROLLER_BUTTON_X, true);
    pump();
    EXPECT_EQ(lastButtons(2), only(ConsoleButton::FaceLeft));
}

// Builds a key event without going through the queue. All other fields stay zero, so it does not
// count as a key repeat.
SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

// No pad is attached here: the keyboard drives player 1 by itself.
TEST_F(SdlInputTest, KeysPressPlayerOnesButtons) {
    const std::pair<SDL_Keycode, ConsoleButton> cases[] = {
        {SDLK_UP, ConsoleButton::DPadUp},        {SDLK_DOWN, ConsoleButton::DPadDown},
        {SDLK_LEFT, ConsoleButton::DPadLeft},    {SDLK_RIGHT, ConsoleButton::DPadRight},
        {SDLK_RETURN, ConsoleButton::FaceDown},  {SDLK_KP_ENTER, ConsoleButton::FaceDown},
        {SDLK_ESCAPE, ConsoleButton::FaceRight},
    };
    for (const auto& [key, button] : cases) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        listener.buttonReports.clear();
        input->handleEvent(keyEvent(key, true));
        ASSERT_EQ(listener.buttonReports.size(), 1u);
        EXPECT_EQ(listener.buttonReports[0].player, 1);
        EXPECT_EQ(listener.buttonReports[0].buttons, only(button));
        input->handleEvent(keyEvent(key, false));
        EXPECT_EQ(lastButtons(1), ConsoleButtons{});
    }
    listener.buttonReports.clear();
    // For a key without a meaning the result is false and nothing is reported.
    EXPECT_FALSE(input->handleEvent(keyEvent(SDLK_a, true)));
    EXPECT_TRUE(listener.buttonReports.empty());
}

TEST_F(SdlInputTest, KeyboardAndPlayerOnesPadAddUp) {
    VirtualPad& pad = attachPad();
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    pump();
    input->handleEvent(keyEvent(SDLK_RETURN, true));
    input->handleEvent(keyEvent(SDLK_UP, true));
    // Return and the pad's A both press FaceDown. Releasing one of them must not lift the button
    // while the other holds it, and the up key stays down too.
    input->handleEvent(keyEvent(SDLK_RETURN, false));
    ConsoleButtons held = only(ConsoleButton::FaceDown);
    held[index(ConsoleButton::DPadUp)] = true;
    EXPECT_EQ(lastButtons(1), held) << "the pad still holds O";
}

class RecordingDelegate : public TextInputDelegate {
public:
    void insertText(const char* text, int length) override {
        // Appends the given number of bytes, so a character of several bytes arrives whole.
        typed.append(text, static_cast<std::size_t>(length));
    }
    void deleteBackward() override { ++deletes; }

    std::string typed;
    int deletes = 0;
};

TEST_F(SdlInputTest, TextAndBackspaceReachTheTextInputHook) {
    RecordingDelegate delegate;
    TextInputHook::getInstance().attach(&delegate);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Three bytes of UTF-8, an h followed by a two-byte letter, which would show text being cut or
    // counted by character.
    SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof(text.text.text));
    input->handleEvent(text);
    input->handleEvent(keyEvent(SDLK_BACKSPACE, true));
    // Only the press deletes; the release must not count, so deletes stays at 1.
    input->handleEvent(keyEvent(SDLK_BACKSPACE, false));

    EXPECT_EQ(delegate.typed, "h\xC3\xA9");
    EXPECT_EQ(delegate.deletes, 1);
    EXPECT_TRUE(listener.buttonReports.empty());
    // The hook is shared by the whole process, so the local delegate is taken off before it goes
    // out of scope.
    TextInputHook::getInstance().detach(&delegate);
}

}  // namespace
}  // namespace engine
