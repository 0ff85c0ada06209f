/*
 * Runs one player's class picker. initMenu() builds a hidden picture for each class, plus the
 * pointer, the claim marker and the prompt; onEnter() then converts the window size to panel
 * units, which the slide needs. Once activate() has opened the panel to input, buttonPressed()
 * moves highlighted_ and updateSelection() shows the matching picture. Claims are written to pcMap
 * in the shared settings, and each panel checks that map before claiming, so two players cannot
 * hold one class.
 */
#include "svn/meta/VTLCharSelectMenu.h"

#include <string>

#include "engine/actions/Blink.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/backend/View.h"
#include "engine/time/Director.h"
#include "svn/core/FormattedText.h"
#include "svn/core/Random.h"
#include "svn/meta/GameSettings.h"

namespace {

constexpr const char* kFont = "PixAntiqua.ttf";

struct ClassEntry {
    PlayerClass playerClass;
    const char* name;
    const char* description;
};

// The row number is the class index used for the pictures, the labels and the on-screen order. The
// name is part of the picture file names, as in "charselect-bruiser.png", so renaming one means
// renaming its pictures too.
constexpr ClassEntry kClassEntries[VTLCharSelectMenu::kClasses] = {
    {PlayerClassBruiser, "bruiser",
     "The Dinoman Bruiser is a tough, hard-hitting and hearty class. Though some of his skills require food, "
     "he can eat almost anything. Also, he can become a dinosaur."},
    {PlayerClassWizard, "wizard",
     "The Wizard's powerful Crystal Magic turns her into a very literal \"Glass Cannon\". Because of her low "
     "hit points and strength, she must generally keep her distance from foes."},
    {PlayerClassCrusader, "crusader",
     "The Crusader is a well-balanced character; his abilities grant him a good amount of both offensive and "
     "defensive power. In a bind, he's been known to call on his good pal, God."},
    {PlayerClassScoundrel, "scoundrel",
     "The Scoundrel specializes in high damage through backstabs and critical hits. Using stealth, trickery "
     "and evasion, she makes up for her lower stats by avoiding damage altogether."},
};

// Also rejects -1, the value of highlighted_ before a class has been picked.
bool isValidIndex(int index) {
    return index >= 0 && index < VTLCharSelectMenu::kClasses;
}

engine::Label* playerNumberLabel(int playerNumber) {
    engine::Label* label = engine::Label::create(formattedText("%i", playerNumber), kFont, 36.0f);
    label->setColor(engine::Color3B{255, 1, 0});
    label->setPosition(12.0f, 16.0f);
    return label;
}

}  // namespace

// Player numbers count from 1, as player 1 owns slot 0 of pcMap.
VTLCharSelectMenu* VTLCharSelectMenu::create(int playerNumber) {
    auto* menu = new VTLCharSelectMenu(playerNumber);
    menu->initMenu();
    menu->autorelease();
    return menu;
}

PlayerClass VTLCharSelectMenu::classForIndex(int index) {
    return isValidIndex(index) ? kClassEntries[index].playerClass : NoPlayerClass;
}

const char* VTLCharSelectMenu::descriptionForIndex(int index) {
    return isValidIndex(index) ? kClassEntries[index].description : "";
}

void VTLCharSelectMenu::initMenu() {
    const engine::Director& director = engine::Director::getInstance();
    // The prompt keeps to the part of the design area the window shows.
    visibleSize_ = engine::View::getInstance().getVisibleRect().size;
    // Still in window units here; onEnter() converts it once the parents' scales are known.
    windowSize_ = director.getWinSize();
    addPointer();
    addSelectedMarker();
    for (int index = 0; index < kClasses; ++index) {
        addClassPicture(index);
    }
    promptNode_ = engine::Node::create();
    addChild(promptNode_, 1);
}

void VTLCharSelectMenu::addPointer() {
    engine::Sprite* pointer = engine::Sprite::create("char-select-pointer.png");
    pointer->addChild(playerNumberLabel(playerNumber_));
    // Player 1 takes 0.8 seconds each way and player 4 takes 1.4, so the pointers do not bob in
    // step.
    const float t = static_cast<float>(playerNumber_ - 1) * 0.2f + 0.8f;
    // The two moves cancel out, so the endless loop does not drift. They act on the sprite while
    // updateSelection() places its holder, so neither disturbs the other.
    pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveBy::create(t, engine::Vec2(0.0f, -20.0f))),
        engine::EaseSineInOut::create(engine::MoveBy::create(t, engine::Vec2(0.0f, 20.0f))))));
    pointerHolder_ = engine::Node::create();
    pointerHolder_->setVisible(false);
    pointerHolder_->setScale(2.0f);
    pointerHolder_->addChild(pointer);
    addChild(pointerHolder_, 4);
}

void VTLCharSelectMenu::addSelectedMarker() {
    selectedMarker_ = engine::Sprite::create("char-select-selected.png");
    selectedMarker_->addChild(playerNumberLabel(playerNumber_), 1);
    selectedMarker_->setScale(2.0f);
    selectedMarker_->setVisible(false);
    addChild(selectedMarker_, 5);
}

void VTLCharSelectMenu::addClassPicture(int index) {
    const std::string name = kClassEntries[index].name;
    engine::Sprite* picture = engine::Sprite::create(formattedText("charselect-%s.png", name.c_str()));
    picture->setScale(pictureScale());
    picture->setVisible(false);
    // The anchor is the bottom right corner for both sides; slideInPicture() works out its start
    // and end points from that.
    picture->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    engine::Sprite* slider = engine::Sprite::create(formattedText("charselect-slider-%s.png", name.c_str()));
    slider->setAnchorPoint(isOddPlayer() ? engine::Vec2(0.0f, 0.0f) : engine::Vec2(1.0f, 0.0f));
    const float width = picture->getContentSize().width;
    // In the picture's unscaled units: player 1's slider sits 40 in from the left, player 2's
    // mirrors it from the right, and the others' go below the picture.
    slider->setPosition(playerNumber_ == 1   ? engine::Vec2(40.0f, 226.0f)
                        : playerNumber_ == 2 ? engine::Vec2(width - 40.0f, 226.0f)
                                             : engine::Vec2(0.0f, -256.0f));
    picture->addChild(slider);
    picture->setFlipX(isOddPlayer());

    engine::Label* description = engine::Label::create(
        kClassEntries[index].description, kFont, 18.0f, engine::Size(192.0f, 192.0f),
        playerNumber_ == 2 ? engine::TextHAlignment::Right : engine::TextHAlignment::Left);
    // Colour and position are only starting values, since updateSelection() sets both again
    // whenever it shows the class.
    description->setColor(playerNumber_ <= 2 ? engine::Color3B{255, 255, 255} : engine::Color3B{0, 0, 0});
    description->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    description->setPosition(0.0f, 30.0f);
    picture->addChild(description);

    addChild(picture);
    classPictures_[static_cast<std::size_t>(index)] = picture;
    descriptionLabels_[static_cast<std::size_t>(index)] = description;
}

void VTLCharSelectMenu::onEnter() {
    engine::Node::onEnter();
    // The window's extent in this panel's coordinates.
    float scale = 1.0f;
    // The scales of this node and all its ancestors multiply. At a total of 0.5, a window 1280
    // wide spans 2560 panel units. A total of zero is skipped below to avoid dividing by it.
    for (const engine::Node* node = this; node != nullptr; node = node->getParent()) {
        scale *= node->getScale();
    }
    if (scale > 0.0f) {
        windowSize_ = engine::Size(windowSize_.width / scale, windowSize_.height / scale);
    }
    const float a = visibleSize_.height / 2.0f - getPositionY();
    const float x = isOddPlayer() ? -688.0f : 688.0f;
    // The prompt goes to the player's side, left for odd numbers. With a visible height of 720 and
    // the panel at y 0, `a` is 360, giving -24 for players 1 and 2 and 664 for the others.
    promptNode_->setPosition(x, playerNumber_ <= 2 ? a - 384.0f : a + 304.0f);
}

engine::Sprite* VTLCharSelectMenu::getClassPicture(int index) const {
    return isValidIndex(index) ? classPictures_[static_cast<std::size_t>(index)].get() : nullptr;
}

engine::Label* VTLCharSelectMenu::getDescriptionLabel(int index) const {
    return isValidIndex(index) ? descriptionLabels_[static_cast<std::size_t>(index)].get() : nullptr;
}

void VTLCharSelectMenu::activate(bool updateAtOnce) {
    // A running blink keeps switching visibility, so it has to stop before the prompt is hidden.
    promptNode_->stopAllActions();
    promptNode_->setVisible(false);
    // Must be set before the press below, because buttonPressed() ignores an inactive panel.
    activated_ = true;
    if (updateAtOnce && highlighted_ < 0) {
        buttonPressed(OuyaButtonDpadRight);
    } else {
        updateSelection();
    }
}

// Gives up the claim first, so the class is free for other players. The pointer is hidden after
// that because deselectCharacter() shows it. highlighted_ is kept, so the next activation returns
// to the same class.
void VTLCharSelectMenu::deactivate() {
    if (characterSelected_) {
        deselectCharacter();
    }
    activated_ = false;
    promptNode_->setVisible(true);
    promptNode_->runAction(engine::RepeatForever::create(engine::Blink::create(10.0f, 7)));
    pointerHolder_->setVisible(false);
    // Null when no class has been picked yet.
    if (engine::Sprite* picture = getClassPicture(highlighted_)) {
        picture->setVisible(false);
    }
}

void VTLCharSelectMenu::buttonPressed(_ouyaControllerButton button) {
    if (!activated_) {
        return;
    }
    // The first press settles on a random class whichever button it is; a direction then steps on
    // from there.
    if (highlighted_ < 0) {
        highlighted_ = randomInt(0, kClasses - 1);
    }
    int step = 0;
    switch (button) {
        case OuyaButtonO:
            selectCharacter();
            break;
        case OuyaButtonA:
            // With a claim held, A only releases it; a second press is needed to deactivate.
            // cannotDeactivate_ blocks just that second part.
            if (characterSelected_) {
                deselectCharacter();
            } else if (!cannotDeactivate_) {
                deactivate();
            }
            break;
        case OuyaButtonDpadRight:
            step = 1;
            break;
        case OuyaButtonDpadLeft:
            step = -1;
            break;
        default:
            break;
    }
    // A claimed class is locked until it is released. Adding kClasses keeps the remainder from
    // going negative: left from 0 gives (0 - 1 + 4) % 4 = 3, and right from 3 gives 0.
    if (step != 0 && !characterSelected_) {
        highlighted_ = (highlighted_ + step + kClasses) % kClasses;
        updateSelection();
    }
}

void VTLCharSelectMenu::updateSelection() {
    if (!isValidIndex(highlighted_)) {
        return;
    }
    if (!characterSelected_) {
        pointerHolder_->setVisible(true);
    }
    const bool outerClass = highlighted_ == 0 || highlighted_ == 3;
    // Pointers of different players on one class stand 40 apart. For class 0, player 1 gets -300 +
    // 40 - 80 = -340 and player 2 gets -300. The two outer classes have the pointer 40 higher.
    pointerHolder_->setPosition(
        static_cast<float>(static_cast<int>((static_cast<float>(highlighted_) - 1.5f) * 200.0f) +
                           playerNumber_ * 40 - 80),
        outerClass ? 240.0f : 200.0f);
    for (int index = 0; index < kClasses; ++index) {
        classPictures_[static_cast<std::size_t>(index)]->setVisible(index == highlighted_);
    }
    engine::Sprite* picture = classPictures_[static_cast<std::size_t>(highlighted_)].get();
    slideInPicture(picture);
    engine::Label* description = descriptionLabels_[static_cast<std::size_t>(highlighted_)].get();
    description->setColor(engine::Color3B{255, 255, 255});
    description->setPosition(230.0f, 30.0f);
}

// Starts the picture just outside the player's side edge and moves it in by its scaled width. For
// an extent of 1280 and a scaled width of 500, an odd player's right edge goes from -640 to -140;
// an even player's goes from 1140 to 640.
void VTLCharSelectMenu::slideInPicture(engine::Sprite* picture) {
    engine::Vec2 start(windowSize_.width / 2.0f, -windowSize_.height / 2.0f);
    const engine::Vec2 offset(picture->getContentSize().width * picture->getScale(), 0.0f);
    // The move is relative, so a slide still running would add to the new one and leave the
    // picture in the wrong place.
    picture->stopAllActions();
    if (isOddPlayer()) {
        start.x = -start.x;
        picture->setPosition(start);
        picture->runAction(engine::EaseSineOut::create(engine::MoveBy::create(kSlideSeconds, offset)));
    } else {
        picture->setPosition(start + offset);
        picture->runAction(
            engine::EaseSineOut::create(engine::MoveBy::create(kSlideSeconds, offset * -1.0f)));
    }
}

void VTLCharSelectMenu::selectCharacter() {
    if (characterSelected_ || !isValidIndex(highlighted_)) {
        return;
    }
    GameSettings* settings = getGameSettings();
    const PlayerClass chosen = classForIndex(highlighted_);
    // Looks through every slot, so a class already held leaves the settings and the panel
    // unchanged.
    for (PlayerClass held : settings->pcMap) {
        if (held == chosen) {
            return;
        }
    }
    settings->pcMap[static_cast<std::size_t>(playerNumber_ - 1)] = chosen;
    const bool outerClass = highlighted_ == 0 || highlighted_ == 3;
    // No shift per player is needed as a class has one holder at most. The marker sits 100 below
    // the pointer's height: 140 against 240 for outer classes, 100 against 200 for inner ones.
    selectedMarker_->setPosition(200.0f * (static_cast<float>(highlighted_) - 1.5f),
                                 outerClass ? 140.0f : 100.0f);
    selectedMarker_->setVisible(true);
    pointerHolder_->setVisible(false);
    characterSelected_ = true;
}

void VTLCharSelectMenu::deselectCharacter() {
    // Without a claim the slot is left alone. The pointer needs no new position when it returns,
    // since the highlight could not move while the class was claimed.
    if (!characterSelected_) {
        return;
    }
    getGameSettings()->pcMap[static_cast<std::size_t>(playerNumber_ - 1)] = NoPlayerClass;
    pointerHolder_->setVisible(true);
    selectedMarker_->setVisible(false);
    characterSelected_ = false;
}
