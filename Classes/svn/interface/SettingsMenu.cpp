/*
 * Runs the settings panel both in a game, with a player, and without one. Button presses move a
 * cursor over three entries or confirm one, which toggles fast play, shows the controller diagram
 * on top, or leaves. While the diagram shows, it takes the input until it is dismissed. A
 * file-wide count of open menus is kept in step by a flag in each menu, so opening, closing,
 * leaving the scene and destruction can overlap without counting twice.
 */
#include "svn/interface/SettingsMenu.h"

#include "engine/scene/CustomDrawing.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/MenuSupport.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"

namespace {

// How many settings menus are open now; the HUD opens none while one is.
int openMenus = 0;

constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kOnColour{64, 255, 92};
constexpr engine::Color3B kOffColour{255, 64, 92};
constexpr engine::Color4F kFrameColour{72.0f / 255.0f, 112.0f / 255.0f, 233.0f / 255.0f, 1.0f};

// The two corners are offsets from the centre, not positions in the menu.
struct EntryFrame {
    engine::Vec2 centre;
    engine::Vec2 from;
    engine::Vec2 to;
};

// For the fast play entry the centre (-85, 10) plus (-20, 21) and (20, 62) gives a frame from
// (-105, 31) to (-65, 72). The last entry is the default, so any other cursor value is framed
// there too.
EntryFrame frameOfEntry(int cursor) {
    switch (cursor) {
        case SettingsMenu::kFastPlayEntry:
            return {{-85.0f, 10.0f}, {-20.0f, 21.0f}, {20.0f, 62.0f}};
        case SettingsMenu::kControllerEntry:
            return {{-85.0f, 1.0f}, {-20.0f, -30.0f}, {20.0f, 11.0f}};
        default:
            return {{0.0f, -70.0f}, {-58.0f, -20.0f}, {58.0f, 20.0f}};
    }
}

}  // namespace

SettingsMenu* SettingsMenu::create(Player* player) {
    auto* menu = new SettingsMenu();
    menu->initWithPlayer(player);
    menu->autorelease();
    return menu;
}

// Covers a menu destroyed while still counted as open; otherwise isAnyMenuOpen would stay true for
// good.
SettingsMenu::~SettingsMenu() {
    lowerOpenFlag();
}

bool SettingsMenu::isAnyMenuOpen() {
    return openMenus > 0;
}

bool SettingsMenu::initWithPlayer(Player* player) {
    player_ = player;
    // Remembered separately because player_ can become empty later. It tells a menu made without a
    // player from one whose player is gone.
    inGame_ = player != nullptr;
    setVisible(false);
    addChild(HudElementBg::create(engine::Size(256.0f, 256.0f), true), -1);
    addChild(createCrispPicture("settings-menu.png"));
    fastPlayLabel_ = createMenuLabel("", 24.0f, engine::Size(), engine::TextHAlignment::Center,
                                     engine::TextVAlignment::Center, kOffColour);
    fastPlayLabel_->setPosition(52.0f, 52.0f);
    addChild(fastPlayLabel_.get(), 1);
    // The label is created with empty text, so this call gives it its first text and colour from
    // the current setting.
    refreshFastPlayEnabled();
    addLabels();
    engine::Sprite* closeHint = createCrispPicture("controller-face-right.png");
    closeHint->setPosition(120.0f, 120.0f);
    addChild(closeHint, 1);
    addControllerDiagram();
    // Sets the cursor's centre before the first draw, which reads it.
    updateButtonOffsetForSetting();
    return true;
}

void SettingsMenu::addLabels() {
    engine::Label* title =
        createMenuLabel("Settings", 32.0f, engine::Size(256.0f, 32.0f), engine::TextHAlignment::Center,
                        engine::TextVAlignment::Center, kBlack);
    title->setPosition(0.0f, 104.0f);
    addChild(title, 2);
    // Matches what confirm does on this entry: a request for the title scene in a game, a plain
    // close otherwise.
    lastEntryLabel_ = createMenuLabel(inGame_ ? "Main Menu" : "Close", 18.0f, engine::Size(128.0f, 18.0f),
                                      engine::TextHAlignment::Center, engine::TextVAlignment::Center, kBlack);
    lastEntryLabel_->setPosition(0.0f, -70.0f);
    addChild(lastEntryLabel_.get(), 2);
    engine::Label* version =
        createMenuLabel("v1.0", 12.0f, engine::Size(64.0f, 18.0f), engine::TextHAlignment::Left,
                        engine::TextVAlignment::Center, kBlack);
    version->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    version->setPosition(-110.0f, -110.0f);
    addChild(version);
}

void SettingsMenu::addControllerDiagram() {
    controllerDiagram_ = HudElementBg::create(engine::Size(522.0f, 300.0f), false);
    controllerDiagram_->addChild(createCrispPicture("controller-layout.png"));
    engine::Sprite* closeHint = createCrispPicture("controller-face-right.png");
    closeHint->setPosition(254.0f, 143.0f);
    controllerDiagram_->addChild(closeHint);
    controllerDiagram_->setVisible(false);
    // The high z-order puts the diagram above the panel and its labels, which use -1 to 2.
    addChild(controllerDiagram_.get(), 10);
}

// Counts this menu at most once, however often it is called. The flag is what lets lowerOpenFlag
// tell whether there is anything to take back.
void SettingsMenu::raiseOpenFlag() {
    if (!raisedOpenFlag_) {
        raisedOpenFlag_ = true;
        ++openMenus;
    }
}

// Reached from close, onExit and the destructor, often more than one of them for the same menu.
// Only the first after a raise lowers the count, so it cannot go below zero.
void SettingsMenu::lowerOpenFlag() {
    if (raisedOpenFlag_) {
        raisedOpenFlag_ = false;
        --openMenus;
    }
}

void SettingsMenu::open() {
    // An open menu stays as it is. The cursor is not reset here either, so a reopened menu starts
    // on the entry where it was left.
    if (isVisible()) {
        return;
    }
    setVisible(true);
    raiseOpenFlag();
}

void SettingsMenu::close() {
    // A second close must not post another pop, which would take a different responder off the
    // player's input stack.
    if (!isVisible()) {
        return;
    }
    // A menu without a player has no input stack to leave, so nothing is posted for it.
    if (inGame_) {
        postResponderPopped(player_.get());
    }
    setVisible(false);
    lowerOpenFlag();
}

void SettingsMenu::onExit() {
    // A menu can leave the scene without close being called, for example when the scene is
    // replaced, and must then stop counting as open.
    lowerOpenFlag();
    engine::Node::onExit();
}

void SettingsMenu::buttonPressed(_ouyaControllerButton button) {
    // A menu made without a player still takes presses; one whose player has gone ignores them
    // all.
    if (inGame_ && !player_) {
        return;
    }
    // Read once before the handling, so the press that shows or hides the diagram is judged by the
    // state it found.
    const bool diagramShowing = controllerDiagram_->isVisible();
    if (button == OuyaButtonA) {
        // A takes off one layer per press: first the diagram, then the menu. The other buttons do
        // nothing while the diagram shows, R2 included.
        if (diagramShowing) {
            controllerDiagram_->setVisible(false);
        } else {
            close();
        }
    } else if (!diagramShowing) {
        switch (button) {
            case OuyaButtonDpadUp:
                // The cursor stops at the ends instead of wrapping: up goes from the last entry to
                // the controller entry to fast play, and a further press leaves it there. Down
                // mirrors this.
                cursor_ = cursor_ == kControllerEntry ? kFastPlayEntry
                                                      : (cursor_ == kLastEntry ? kControllerEntry : cursor_);
                break;
            case OuyaButtonDpadDown:
                cursor_ = cursor_ == kFastPlayEntry ? kControllerEntry
                                                    : (cursor_ == kControllerEntry ? kLastEntry : cursor_);
                break;
            case OuyaButtonO:
                confirm();
                break;
            case OuyaButtonR2:
                close();
                break;
            default:
                break;
        }
    }
    // Runs after every handled press, because draw combines this stored centre with corners looked
    // up from the cursor, and the two must belong to the same entry.
    updateButtonOffsetForSetting();
}

// Fast play is only switched here; the settings file gets it at its next save.
void SettingsMenu::confirm() {
    switch (cursor_) {
        case kFastPlayEntry:
            getGameSettings()->noAnimationToggled = !getGameSettings()->noAnimationToggled;
            refreshFastPlayEnabled();
            break;
        case kControllerEntry:
            showControllerDiagram();
            break;
        default:
            if (inGame_) {
                // Only the request is posted; the menu stays visible and counted until it is
                // closed or leaves the scene.
                VTLMessageRouter::sharedMessageController()->addMessage(
                    VTLMessage::create(MessageTypeTitleSceneRequested));
            } else {
                close();
            }
            break;
    }
}

void SettingsMenu::updateButtonOffsetForSetting() {
    cursorCentre_ = frameOfEntry(cursor_).centre;
}

// Reads the shared setting rather than a copy, so it has to be called after each change for the
// label to follow.
void SettingsMenu::refreshFastPlayEnabled() {
    const bool on = getGameSettings()->noAnimationToggled;
    fastPlayLabel_->setString(on ? "On" : "Off");
    fastPlayLabel_->setColor(on ? kOnColour : kOffColour);
}

void SettingsMenu::showControllerDiagram() {
    controllerDiagram_->setVisible(true);
}

// Draws just the cursor's frame, 5 wide, around the current entry; the panel, labels and diagram
// are child nodes.
void SettingsMenu::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    const EntryFrame frame = frameOfEntry(cursor_);
    engine::CustomDrawing drawing(renderer, *this, "SettingsMenu", nodeToWindow);
    drawing.setLineWidth(5.0f);
    drawing.drawRect(engine::Vec2(cursorCentre_.x + frame.from.x, cursorCentre_.y + frame.from.y),
                     engine::Vec2(cursorCentre_.x + frame.to.x, cursorCentre_.y + frame.to.y), kFrameColour);
    drawing.setLineWidth(1.0f);
}
