#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"
#include "svn/loop/MenuResponder.h"

// One player's class-selection panel on the title. An active panel shows one of the four classes
// (Bruiser, Wizard, Crusader, Scoundrel) sliding in from the player's side of the window with its
// description and a bouncing pointer; left and right change the class, O claims it for the player's
// controller slot in the stored settings (a class another slot holds is refused), A releases a claim
// or, unless the panel cannot be deactivated, deactivates it. An inactive panel shows a blinking
// prompt.
class VTLCharSelectMenu : public engine::Node, public MenuResponder {
public:
    static constexpr int kClasses = 4;
    static constexpr float kBigScale = 2.5f;
    static constexpr float kSmallScale = 2.0f;
    static constexpr float kSlideSeconds = 0.4f;

    static VTLCharSelectMenu* create(int playerNumber);
    // The class of each panel index: Bruiser, Wizard, Crusader, Scoundrel.
    static PlayerClass classForIndex(int index);
    static const char* descriptionForIndex(int index);

    void onEnter() override;

    // With `updateAtOnce`, a panel that shows no class yet presses right on itself (a random first
    // class, one step on); otherwise it updates what it shows.
    void activate(bool updateAtOnce);
    void deactivate();
    bool isActivated() const { return activated_; }
    bool getIsCharacterSelected() const { return characterSelected_; }
    void setCannotDeactivate() { cannotDeactivate_ = true; }
    void selectCharacter();
    void deselectCharacter();
    void updateSelection();

    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton) override {}

    int getPlayerNumber() const { return playerNumber_; }
    // The class index shown, -1 before the first.
    int getHighlighted() const { return highlighted_; }
    engine::Sprite* getClassPicture(int index) const;
    engine::Label* getDescriptionLabel(int index) const;
    engine::Node* getPointerHolder() const { return pointerHolder_.get(); }
    engine::Sprite* getSelectedMarker() const { return selectedMarker_.get(); }
    engine::Node* getPromptNode() const { return promptNode_.get(); }
    // The window's extent in the panel's own coordinates, known once the panel has entered.
    const engine::Size& getWindowExtent() const { return windowSize_; }

private:
    explicit VTLCharSelectMenu(int playerNumber) : playerNumber_(playerNumber) {}
    void initMenu();
    void addPointer();
    void addSelectedMarker();
    void addClassPicture(int index);
    bool isOddPlayer() const { return playerNumber_ % 2 != 0; }
    float pictureScale() const { return playerNumber_ == 1 ? kBigScale : kSmallScale; }
    void slideInPicture(engine::Sprite* picture);

    int playerNumber_;
    engine::Size visibleSize_;
    engine::Size windowSize_;
    engine::RefPtr<engine::Sprite> selectedMarker_;
    bool characterSelected_ = false;
    engine::RefPtr<engine::Node> pointerHolder_;
    int highlighted_ = -1;
    std::array<engine::RefPtr<engine::Sprite>, kClasses> classPictures_;
    std::array<engine::RefPtr<engine::Label>, kClasses> descriptionLabels_;
    engine::RefPtr<engine::Node> promptNode_;
    bool activated_ = false;
    bool cannotDeactivate_ = false;
};
