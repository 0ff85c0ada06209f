/*
 * Exercises the settings menu: cursor movement, the fast play switch, the controller diagram, the
 * last entry and the rule that one settings menu is open at a time. Tests either open a menu of
 * their own with openMenu and press buttons on it directly, or build the HUD and post requests to
 * it. Results are read from the menu, the global game settings and the messages the tap recorded.
 * The open flag behind isAnyMenuOpen is shared by the whole process, so a menu left open affects
 * whatever opens next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/io/FileUtils.h"
#include "support/HudTestSupport.h"
#include "support/ScratchFolder.h"
#include "svn/interface/SettingsMenu.h"

namespace {

using hud_test::HudTest;

class SettingsMenuTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        wizard = addPlayer(PlayerClassWizard);
    }
    // A menu of its own in the scene at (400, 300), opened.
    SettingsMenu* openMenu(Player* player) {
        SettingsMenu* menu = SettingsMenu::create(player);
        menu->setPosition(400.0f, 300.0f);
        scene()->addChild(menu);
        menu->open();
        return menu;
    }
    // The cursor's frame as drawn, relative to the menu at (400, 300).
    const engine::RecordingRenderer::Call* drawnFrame() {
        // A fresh frame is drawn first, so the rectangle found reflects the cursor's present
        // place.
        frame();
        return renderer.find("SettingsMenu", "Rect");
    }
    void press(SettingsMenu* menu, std::initializer_list<_ouyaControllerButton> buttons) {
        for (_ouyaControllerButton button : buttons) {
            menu->buttonPressed(button);
        }
    }
    Player* wizard = nullptr;
};

TEST_F(SettingsMenuTest, TheCursorStartsOnTheLastEntryAndMovesWithoutWrapping) {
    SettingsMenu* menu = openMenu(wizard);
    const auto* cursorFrame = drawnFrame();
    ASSERT_NE(cursorFrame, nullptr);
    // The frame spans -58 to 58 across and -90 to -50 up, so it is 116 by 40 and centred on (0,
    // -70), around the last entry.
    EXPECT_FLOAT_EQ(cursorFrame->from.x - 400.0f, -58.0f);
    EXPECT_FLOAT_EQ(cursorFrame->from.y - 300.0f, -90.0f);
    EXPECT_FLOAT_EQ(cursorFrame->to.x - 400.0f, 58.0f);
    EXPECT_FLOAT_EQ(cursorFrame->to.y - 300.0f, -50.0f);
    EXPECT_FLOAT_EQ(cursorFrame->lineWidth, 5.0f);
    EXPECT_EQ(cursorFrame->shapeColor,
              (engine::Color4F{72.0f / 255.0f, 112.0f / 255.0f, 233.0f / 255.0f, 1.0f}));
    EXPECT_NE(renderer.find("Label", "Main Menu"), nullptr);

    // The indices do not follow the order on screen. From top to bottom the entries reached are 4,
    // 6 and 5: starting at 5, three presses up give 6, 4 and 4 again, and three down give 6, 5 and
    // 5. The repeats show that the cursor stops at both ends.
    std::vector<int> cursors;
    for (_ouyaControllerButton button : {OuyaButtonDpadUp, OuyaButtonDpadUp, OuyaButtonDpadUp,
                                         OuyaButtonDpadDown, OuyaButtonDpadDown, OuyaButtonDpadDown}) {
        menu->buttonPressed(button);
        cursors.push_back(menu->getCursor());
    }
    EXPECT_EQ(cursors, (std::vector<int>{6, 4, 4, 6, 5, 5}));
}

// Fast play is switched in memory only; the settings file is written at its next save.
TEST_F(SettingsMenuTest, FastPlaySwitchesTheSettingAndWritesNothing) {
    const std::string folder = scratchFolder("settings-menu");
    // The writable path points at an empty place of the test's own, so a settings file written by
    // the menu would be noticed there.
    engine::FileUtils::getInstance().setWritablePath(folder);
    const std::filesystem::path file = std::filesystem::path(folder) / "gameSettings.vtl";
    SettingsMenu* menu = openMenu(wizard);
    engine::Label* value = menu->getFastPlayLabel();
    EXPECT_EQ(value->getString(), "Off");
    EXPECT_EQ(value->getColor(), (engine::Color3B{255, 64, 92}));
    EXPECT_EQ(value->getPosition(), engine::Vec2(52.0f, 52.0f));

    // Two presses up move the cursor from 5 over 6 to 4, the fast play entry, and O switches it.
    press(menu, {OuyaButtonDpadUp, OuyaButtonDpadUp, OuyaButtonO});
    EXPECT_EQ(value->getString(), "On");
    EXPECT_EQ(value->getColor(), (engine::Color3B{64, 255, 92}));
    EXPECT_TRUE(getGameSettings()->noAnimationToggled);
    EXPECT_FALSE(std::filesystem::exists(file));

    // The second press also puts the shared game settings back for the tests that follow.
    menu->buttonPressed(OuyaButtonO);
    EXPECT_EQ(value->getString(), "Off");
    EXPECT_FALSE(getGameSettings()->noAnimationToggled);
    EXPECT_FALSE(std::filesystem::exists(file));
    // FileUtils is a single shared instance, so the path must not stay on the scratch folder.
    engine::FileUtils::getInstance().setWritablePath("");
}

TEST_F(SettingsMenuTest, TheControllerDiagramTakesEveryButtonUntilAHidesIt) {
    bindInput();
    SettingsMenu* menu = openMenu(wizard);
    // One press up from the last entry reaches the controller entry, and O shows its diagram.
    press(menu, {OuyaButtonDpadUp, OuyaButtonO});
    ASSERT_TRUE(menu->getControllerDiagram()->isVisible());
    // While the diagram is up it swallows these buttons: the cursor keeps its entry, and neither
    // the menu nor the diagram closes.
    press(menu, {OuyaButtonDpadUp, OuyaButtonDpadDown, OuyaButtonO, OuyaButtonR2});
    EXPECT_EQ(menu->getCursor(), SettingsMenu::kControllerEntry);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(menu->getControllerDiagram()->isVisible());
    // Closing takes two presses of A. The first hides the diagram and sends nothing; the second
    // closes the menu and sends one pop that names the wizard.
    menu->buttonPressed(OuyaButtonA);
    EXPECT_FALSE(menu->getControllerDiagram()->isVisible());
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(tap_->count(MessageTypePopResponder), 0);
    menu->buttonPressed(OuyaButtonA);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(SettingsMenu::isAnyMenuOpen());
    ASSERT_EQ(tap_->count(MessageTypePopResponder), 1);
    EXPECT_EQ(tap_->first(MessageTypePopResponder)->objectForArg(MessageArgActor), wizard);
}

TEST_F(SettingsMenuTest, TheLastEntryLeavesTheGameOrClosesTheTitlesMenu) {
    SettingsMenu* inGame = openMenu(wizard);
    inGame->buttonPressed(OuyaButtonO);
    ASSERT_EQ(tap_->count(MessageTypeTitleSceneRequested), 1);
    VTLMessage* request = tap_->first(MessageTypeTitleSceneRequested);
    // The request for the title scene carries no arguments, so each slot is checked to be null.
    for (int slot = 0; slot < kMessageArgCount; ++slot) {
        EXPECT_EQ(request->objectForArg(static_cast<_messageArg>(slot)), nullptr);
    }
    EXPECT_TRUE(inGame->isOpen());
    // Asking for the title scene leaves this menu open. It is closed by hand so that the shared
    // flag is down before the next menu opens.
    inGame->close();

    // A menu without a player is the title's own; its last entry reads "Close" and asks for no
    // scene.
    SettingsMenu* title = openMenu(nullptr);
    EXPECT_EQ(title->getLastEntryLabel()->getString(), "Close");
    title->buttonPressed(OuyaButtonO);
    EXPECT_FALSE(title->isOpen());
    // Both menus are closed by now, and together they account for exactly one pop.
    EXPECT_EQ(tap_->count(MessageTypePopResponder), 1);
    EXPECT_EQ(tap_->count(MessageTypeTitleSceneRequested), 1);
}

TEST_F(SettingsMenuTest, OnlyOneSettingsMenuOpensAcrossPlayers) {
    Player* crusader = addPlayer(PlayerClassCrusader, MapPoint{8, 8});
    HudLayer* hud = buildHud();
    post(MessageTypeSettingsMenuRequested, crusader);
    ASSERT_EQ(tap_->count(MessageTypePushResponder), 1);
    // The crusader's menu holds the flag, so the wizard's request is ignored. The crusader's
    // repeated request must not push the same menu a second time either.
    post(MessageTypeSettingsMenuRequested, wizard);
    post(MessageTypeSettingsMenuRequested, crusader);
    EXPECT_EQ(tap_->count(MessageTypePushResponder), 1);
    EXPECT_FALSE(hud->getSettingsMenu(VTLMap::slotForClass(PlayerClassWizard))->isOpen());
}

// A game left from an open settings menu, by its last entry or by Home, must not keep the next game's
// menus shut.
TEST_F(SettingsMenuTest, LeavingTheSceneWithTheMenuOpenLetsTheNextHudOpenIt) {
    // The first pass leaves through the last entry, the second replaces the scene directly. Either
    // way the menu is still open when its scene goes, so leaving the scene has to lower the flag.
    for (bool byMainMenu : {true, false}) {
        SCOPED_TRACE(byMainMenu);
        buildHud();
        post(MessageTypeSettingsMenuRequested, wizard);
        ASSERT_TRUE(SettingsMenu::isAnyMenuOpen());
        if (byMainMenu) {
            hud_->getSettingsMenu(VTLMap::slotForClass(PlayerClassWizard))->buttonPressed(OuyaButtonO);
            EXPECT_EQ(tap_->count(MessageTypeTitleSceneRequested), 1);
        }
        director().replaceScene(engine::Scene::create());
        // One frame runs before the flag is read, so that the change of scene has been carried
        // out.
        frame();
        EXPECT_FALSE(SettingsMenu::isAnyMenuOpen());

        tap_->clear();
        // The next game starts from nothing: a map first, then the player placed on it, then the
        // HUD built for both.
        map_ = VTLMap::createForLoading();
        map_->setMapSize(20, 20);
        scene()->addChild(map_.get());
        wizard = addPlayer(PlayerClassWizard);
        buildHud();
        post(MessageTypeSettingsMenuRequested, wizard);
        EXPECT_EQ(tap_->count(MessageTypePushResponder), 1);
        EXPECT_TRUE(hud_->getSettingsMenu(VTLMap::slotForClass(PlayerClassWizard))->isOpen());
        // The second pass needs the flag down and an empty tap, or its counts would include this
        // one.
        hud_->getSettingsMenu(VTLMap::slotForClass(PlayerClassWizard))->close();
        tap_->clear();
    }
}

TEST_F(SettingsMenuTest, AMenuDestroyedWhileOpenLowersTheFlag) {
    {
        engine::RefPtr<SettingsMenu> menu(SettingsMenu::create(nullptr));
        menu->open();
        EXPECT_TRUE(SettingsMenu::isAnyMenuOpen());
    }
    // Leaving the block drops the RefPtr, but the autorelease pool can still hold the menu made by
    // create. Draining it gives up that last reference, and the destructor lowers the flag.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(SettingsMenu::isAnyMenuOpen());
}

}  // namespace
