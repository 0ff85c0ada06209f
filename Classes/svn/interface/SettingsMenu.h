#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "svn/interface/HudElementBg.h"
#include "svn/loop/MenuResponder.h"

class Player;

// The small settings overlay: the fast-play switch, a picture of the controller layout, and a way
// out, "Main Menu" inside a game (the title is asked for) or "Close" on the title, where the menu has
// no player. The d-pad picks an entry, O acts on it, A or R2 close. While a menu is open a
// process-wide flag says so, and the HUD opens no other; a menu that leaves the scene or is destroyed
// while open lowers the flag it raised. Inside a game the player is not held; once it is gone the
// menu ignores presses.
class SettingsMenu : public engine::Node, public MenuResponder {
public:
    // The cursor's entries.
    static constexpr int kFastPlayEntry = 4;
    static constexpr int kLastEntry = 5;
    static constexpr int kControllerEntry = 6;

    // With none, the menu of the title scene.
    static SettingsMenu* create(Player* player);
    ~SettingsMenu() override;

    // Whether any settings menu is open now.
    static bool isAnyMenuOpen();

    // Shows the menu and raises the flag; nothing while visible.
    void open();
    // Posts 51 with the player (when there is one), hides the menu and lowers the flag; nothing while
    // hidden.
    void close();
    bool isOpen() const { return isVisible(); }

    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton) override {}
    // The cursor's frame follows the selected entry.
    void updateButtonOffsetForSetting();
    // "On" or "Off" for the stored fast-play setting.
    void refreshFastPlayEnabled();
    void showControllerDiagram();

    // Leaving the scene lowers the flag this menu raised.
    void onExit() override;
    // The frame around the selected entry.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

    int getCursor() const { return cursor_; }
    const engine::Vec2& getCursorCentre() const { return cursorCentre_; }
    HudElementBg* getControllerDiagram() const { return controllerDiagram_.get(); }
    engine::Label* getFastPlayLabel() const { return fastPlayLabel_.get(); }
    engine::Label* getLastEntryLabel() const { return lastEntryLabel_.get(); }

private:
    SettingsMenu() = default;
    bool initWithPlayer(Player* player);
    void addLabels();
    void addControllerDiagram();
    void confirm();
    void raiseOpenFlag();
    void lowerOpenFlag();

    engine::WeakRef<Player> player_;
    bool inGame_ = false;
    int cursor_ = kLastEntry;
    engine::Vec2 cursorCentre_;
    engine::RefPtr<HudElementBg> controllerDiagram_;
    engine::RefPtr<engine::Label> fastPlayLabel_;
    engine::RefPtr<engine::Label> lastEntryLabel_;
    bool raisedOpenFlag_ = false;
};
