/*
 * Shows a player's skills as a tree of icons and lets the player walk it and spend skill points.
 * Setting up builds the entries from the player's skills; a press then either moves the selection
 * or buys a level, and both paths, once they take effect, rebuild the panel and the learn button
 * from the current state. The selection and the dimmed list are indexes into the entries, which
 * are added only during setup, so they stay valid afterwards. Drawing reads both and changes
 * neither.
 */
#include "svn/items/SkillsMenu.h"

#include <string>

#include "engine/data/Integer.h"
#include "engine/data/String.h"
#include "engine/scene/CustomDrawing.h"
#include "svn/core/FormattedText.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/HudElementBg.h"
#include "svn/interface/MenuSupport.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"

namespace {

// Where a slot's icon sits in the menu and the number of its picture, counted from 1. The number
// is not the slot: slot 2 uses picture 4.
struct SlotLayout {
    engine::Vec2 position;
    int frame;
};

// Slots 1 to 9, then the place of any other slot.
constexpr SlotLayout kSlotLayouts[] = {
    {{-56.0f, 111.0f}, 1},  {{-6.0f, 111.0f}, 4}, {{44.0f, 111.0f}, 6},  {{-56.0f, 37.0f}, 2},
    {{19.0f, 13.0f}, 5},    {{19.0f, 61.0f}, 3},  {{-56.0f, -37.0f}, 7}, {{-6.0f, -37.0f}, 8},
    {{-56.0f, -111.0f}, 9}, {{0.0f, 0.0f}, 9},
};

// Where the d-pad goes from slots 1 to 9: up, right, down, left; 0 goes nowhere.
constexpr int kNavigation[9][4] = {
    {0, 2, 4, 0}, {0, 3, 6, 1}, {0, 0, 6, 2}, {1, 6, 7, 0}, {6, 0, 8, 4},
    {2, 0, 5, 4}, {4, 8, 9, 0}, {5, 0, 9, 7}, {7, 0, 0, 0},
};

// The slots each slot needs bought first.
std::vector<_skillSlot> prerequisitesOf(_skillSlot slot) {
    // Slot 3 lists slots 1 and 2, although 2 itself needs 1, because prerequisitesMet checks just
    // the slots named here and follows no chain.
    switch (slot) {
        case SkillSlotTopLeft2:
            return {SkillSlotTopLeft1};
        case SkillSlotTopLeft3:
            return {SkillSlotTopLeft1, SkillSlotTopLeft2};
        case SkillSlotTopRightLeafLeft:
        case SkillSlotTopRightLeafRight:
            return {SkillSlotTopRightRoot};
        case SkillSlotBottomRight2:
            return {SkillSlotBottomRight1};
        default:
            return {};
    }
}

const SlotLayout& layoutOfSlot(_skillSlot slot) {
    // Index 9 is the extra tenth place of the table, so a skill without a valid slot is put at the
    // centre with picture 9 instead of reading past the end.
    const int index = slot >= SkillSlotTopLeft1 && slot <= SkillSlotStat1 ? slot - 1 : 9;
    return kSlotLayouts[index];
}

// The numbers must keep the column order of kNavigation; -1 marks no direction, and navigate tests
// for it before it indexes the table.
int navigationColumn(_VTLDirection direction) {
    switch (direction) {
        case DirectionUp:
            return 0;
        case DirectionRight:
            return 1;
        case DirectionDown:
            return 2;
        case DirectionLeft:
            return 3;
        default:
            return -1;
    }
}

engine::Color4F selectionColour(PlayerClass playerClass) {
    // Brings channels of 0 to 255 into the range 0 to 1, so 140 becomes about 0.55; the colour is
    // fully opaque.
    auto colour = [](float r, float g, float b) {
        return engine::Color4F{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    };
    switch (playerClass) {
        case PlayerClassBruiser:
            return colour(140, 129, 67);
        case PlayerClassCrusader:
            return colour(114, 215, 233);
        case PlayerClassScoundrel:
            return colour(233, 29, 34);
        case PlayerClassWizard:
            return colour(180, 92, 237);
        default:
            return colour(255, 255, 255);
    }
}

const char* purchaseSound(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClassBruiser:
            return "item_eat.wav";
        case PlayerClassCrusader:
            return "skill-humble.wav";
        case PlayerClassScoundrel:
            return "SkellyHit.wav";
        case PlayerClassWizard:
            return "skill-purify.wav";
        default:
            return "Level Up.wav";
    }
}

bool inTutorial() {
    return getGameSettings()->inTutorial;
}

// The centred rectangle of an icon as drawn.
void iconCorners(const engine::Sprite* icon, float grow, engine::Vec2& from, engine::Vec2& to) {
    const engine::Vec2& centre = icon->getPosition();
    // The drawn size is the content size times the scale: a picture 20 wide at scale 2 with a grow
    // of 1 reaches 21 to each side of the centre.
    const float halfWidth = icon->getContentSize().width * icon->getScaleX() / 2.0f + grow;
    const float halfHeight = icon->getContentSize().height * icon->getScaleY() / 2.0f + grow;
    from = engine::Vec2(centre.x - halfWidth, centre.y - halfHeight);
    to = engine::Vec2(centre.x + halfWidth, centre.y + halfHeight);
}

}  // namespace

SkillsMenu* SkillsMenu::create(Player* player) {
    auto* menu = new SkillsMenu();
    menu->initWithPlayer(player);
    menu->autorelease();
    return menu;
}

bool SkillsMenu::initWithPlayer(Player* player) {
    player_ = player;
    setVisible(false);
    // Without a player the menu still gets its lines, credits label and background, but no entries
    // and no selection.
    if (player != nullptr) {
        playerClass_ = player->getPlayerClass();
        if (engine::Array* skills = player->getSkills()) {
            for (engine::Ref* object : *skills) {
                if (auto* skill = engine::refAs<Skill>(object)) {
                    addEntry(player, skill);
                }
            }
        }
    }
    if (!entries_.empty()) {
        selection_ = 0;
    }
    addTreeLines();
    creditsLabel_ = createMenuLabel("", 18.0f, engine::Size(), engine::TextHAlignment::Center,
                                    engine::TextVAlignment::Center, engine::Color3B{0, 0, 0});
    creditsLabel_->setPosition(48.0f, -84.0f);
    addChild(creditsLabel_.get(), 2);
    addChild(HudElementBg::create(engine::Size(160.0f, 262.0f), false), -3);
    return true;
}

void SkillsMenu::addEntry(Player* player, Skill* skill) {
    engine::Sprite* icon = createCrispPicture(
        std::string("skill-icons-") + lowercaseStringForPlayerClass(player->getPlayerClass()) + ".png");
    showSpriteFrame(icon, getFrameFileName(indexForSkill(skill), player->getPlayerClass()));
    icon->setPosition(getPositionForSkill(skill));
    // Below 0, so that the shading and the selection frames from draw lie over the icon, while the
    // lights at 1 stay on top of them.
    addChild(icon, -1);
    SkillLights* lights =
        SkillLights::create(player->getPlayerClass(), skill->getLevel(), skill->getMaxLevel());
    // Puts the lights on the icon's lower edge; the height is read after the frame is shown, as
    // the picture set there is the one the player sees.
    lights->setPosition(icon->getPositionX(), icon->getPositionY() - icon->getContentSize().height / 2.0f);
    addChild(lights, 1);
    entries_.push_back(Entry{skill, icon, lights});
}

void SkillsMenu::addTreeLines() {
    auto line = [this](const char* picture, _skillSlot slot, float offset) {
        engine::Sprite* sprite = createCrispPicture(picture);
        const engine::Vec2& at = layoutOfSlot(slot).position;
        sprite->setPosition(at.x + offset, at.y);
        addChild(sprite, -2);
    };
    line("skills-page-tree.png", SkillSlotTopLeft1, 20.0f);
    line("skills-page-tree.png", SkillSlotTopLeft2, 20.0f);
    line("skills-page-tree-fork.png", SkillSlotTopRightRoot, 40.0f);
    // The other lines are drawn whether or not their slots hold a skill. This one depends on slot
    // 8, so the entries must be in place before the lines are added.
    if (skillInSlot(SkillSlotBottomRight2) != nullptr) {
        line("skills-page-tree.png", SkillSlotBottomRight1, 20.0f);
    }
}

engine::Vec2 SkillsMenu::getPositionForSkill(const Skill* skill) {
    return layoutOfSlot(skill->getSkillSlot()).position;
}

int SkillsMenu::indexForSkill(const Skill* skill) {
    return layoutOfSlot(skill->getSkillSlot()).frame - 1;
}

std::string SkillsMenu::getFrameFileName(int index, PlayerClass playerClass) {
    // Adds back the 1 that indexForSkill takes off: slot 2 has picture 4, index 3, and asks for
    // number 4 again.
    return numberedFrameName(
        std::string("challenge-skill-dictionary-") + lowercaseStringForPlayerClass(playerClass), index + 1);
}

Skill* SkillsMenu::skillInSlot(_skillSlot slot) const {
    for (const Entry& entry : entries_) {
        if (entry.skill->getSkillSlot() == slot) {
            return entry.skill.get();
        }
    }
    return nullptr;
}

Skill* SkillsMenu::getSelectedSkill() const {
    // The test asks whether an index is held, not whether it is above zero, so the first entry at
    // index 0 counts as selected.
    return selection_ ? entries_[*selection_].skill.get() : nullptr;
}

// A prerequisite counts as bought at any level but 0, so an unlimited skill (level −1) counts.
bool SkillsMenu::prerequisitesMet(_skillSlot slot) const {
    for (_skillSlot needed : prerequisitesOf(slot)) {
        const Skill* skill = skillInSlot(needed);
        // A needed slot that holds no skill blocks the purchase just as an unbought one does.
        if (skill == nullptr || skill->getLevel() == 0) {
            return false;
        }
    }
    return true;
}

bool SkillsMenu::isSkillAvailableForPurchase(Skill* skill) const {
    if (skill == nullptr) {
        return false;
    }
    // In the tutorial the name alone decides; neither the limit nor the prerequisites are looked
    // at.
    if (inTutorial()) {
        return skill->getName() == "Teleport";
    }
    // With a limit of 3, levels 0 to 2 pass and 3 does not; a limit of 0 or less passes at
    // whatever level.
    const bool belowLimit = skill->getMaxLevel() <= 0 || skill->getLevel() < skill->getMaxLevel();
    return belowLimit && prerequisitesMet(skill->getSkillSlot());
}

bool SkillsMenu::selectedSkillRestrictedInTutorial() const {
    const Skill* selected = getSelectedSkill();
    return inTutorial() && selected != nullptr && selected->getName() != "Teleport";
}

bool SkillsMenu::canBuySelection() const {
    const Player* player = player_.get();
    // The player is tested before its points are read, as it may be gone by now; an empty
    // selection is answered with false by isSkillAvailableForPurchase.
    return player != nullptr && isSkillAvailableForPurchase(getSelectedSkill()) &&
           player->getSkillPoints() > 0.0f && !selectedSkillRestrictedInTutorial();
}

void SkillsMenu::open() {
    // Everything is brought up to date while the menu is still hidden, so it does not appear with
    // the state of its last use.
    updateSkillPositions();
    skillSelected();
    updateAvailability();
    setVisible(true);
}

void SkillsMenu::close() {
    setVisible(false);
    postResponderPopped(player_.get());
}

bool SkillsMenu::isOpen() {
    // Asking is not free of effects: each call takes down the tool tip and the learn button and
    // builds them anew, so pointers got from their getters do not outlast it.
    updateAvailability();
    return isVisible();
}

void SkillsMenu::updateSkillPositions() {
    for (const Entry& entry : entries_) {
        entry.icon->setPosition(getPositionForSkill(entry.skill.get()));
    }
}

void SkillsMenu::buttonPressed(_ouyaControllerButton button) {
    if (!player_) {
        return;
    }
    if (button == OuyaButtonA) {
        close();
    } else if (button == OuyaButtonO) {
        buySelectedSkill();
    } else if (const _VTLDirection direction = directionOfDpad(button); direction != DirectionNone) {
        navigate(direction);
    }
}

void SkillsMenu::navigate(_VTLDirection direction) {
    const Skill* selected = getSelectedSkill();
    const int column = navigationColumn(direction);
    if (selected == nullptr || column < 0) {
        return;
    }
    const int slot = selected->getSkillSlot();
    // From slot 6, left is row 5, column 3 and leads to slot 4, while right holds 0 and goes
    // nowhere. A skill outside slots 1 to 9 has no row and cannot be left by the d-pad.
    const int target =
        slot >= SkillSlotTopLeft1 && slot <= SkillSlotStat1 ? kNavigation[slot - 1][column] : 0;
    if (target == 0) {
        return;
    }
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].skill->getSkillSlot() == target) {
            selection_ = index;
            break;
        }
    }
    skillSelected();
}

void SkillsMenu::buySelectedSkill() {
    // Tested again at the press, since O arrives here whether or not the learn button is shown.
    if (!canBuySelection()) {
        return;
    }
    Player* player = player_.get();
    Skill* skill = getSelectedSkill();
    player->setSkillPoints(player->getSkillPoints() - 1.0f);
    skill->gainLevel();
    // The flag is what lets updateAvailability tell a bought unlimited skill from an unbought one,
    // as both stand at level -1.
    skill->setPurchasedAtLeastOnce(true);
    if (inTutorial()) {
        // The tutorial ends the menu with its first purchase. The closing is posted before the
        // purchase message, and the steps below still run on the hidden menu.
        close();
    }
    VTLMessage* message = VTLMessage::create(MessageTypeSkillPurchased);
    message->setObjectForArg(player, MessageArgActor);
    message->setObjectForArg(engine::String::create(skill->getName()), MessageArgText);
    // Sent after gainLevel, so listeners get the new level: buying from 1 sends 2, and an
    // unlimited skill sends -1.
    message->setObjectForArg(engine::Integer::create(skill->getLevel()), MessageArgSkill);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
    playSoundEffect(purchaseSound(playerClass_));
    // One purchase can open up other skills or use up the last point, so all entries are judged
    // again and not just the bought one.
    updateAvailability();
}

void SkillsMenu::updateAvailability() {
    dimmed_.clear();
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        Skill* skill = entries_[index].skill.get();
        // A skill at its limit cannot be bought either, but its level above 0 keeps it bright;
        // what is dimmed is both unavailable and at level 0 or below.
        if (!isSkillAvailableForPurchase(skill) && skill->getLevel() <= 0) {
            dimmed_.push_back(index);
        }
        // An unlimited skill that was never bought passes its -1 on, which turns its lights off.
        const bool boughtUnlimited = skill->getLevel() < 0 && skill->getPurchasedAtLeastOnce();
        entries_[index].lights->setLevel(boughtUnlimited ? SkillLights::kBoughtUnlimitedLevel
                                                         : skill->getLevel());
    }
    const Player* player = player_.get();
    // The cast drops a fraction, so 2.5 points are shown as 2.
    const int points = player != nullptr ? static_cast<int>(player->getSkillPoints()) : 0;
    creditsLabel_->setString(formattedText("Credits:\n%i", points));
    creditsLabel_->setColor(points > 0 ? engine::Color3B{0, 0, 0} : engine::Color3B{192, 0, 0});
    skillSelected();
}

void SkillsMenu::skillSelected() {
    // Old panel and button go before the selection is looked at, so an empty selection leaves
    // neither behind and repeated calls do not pile up children.
    if (toolTip_) {
        toolTip_->removeFromParentAndCleanup(true);
        toolTip_ = nullptr;
    }
    if (learnButtons_) {
        learnButtons_->removeFromParentAndCleanup(true);
        learnButtons_ = nullptr;
    }
    const Skill* skill = getSelectedSkill();
    if (skill == nullptr) {
        return;
    }
    toolTip_ = VTLToolTip::create();
    toolTip_->setTitle(skill->getName().c_str());
    const engine::Color3B colour =
        selectedSkillRestrictedInTutorial() ? engine::Color3B{100, 100, 100} : engine::Color3B{0, 0, 0};
    toolTip_->addContent(createMenuLabel(skill->getDescription(), 12.0f, engine::Size(160.0f, 80.0f),
                                         engine::TextHAlignment::Center, engine::TextVAlignment::Center,
                                         colour));
    // Worked out after the title and text are in, because it uses the tip's height: 80 high gives
    // a y of 200.
    toolTip_->setPosition(0.0f, toolTip_->getContentSize().height / 2.0f + 160.0f);
    addChild(toolTip_.get(), 4);
    if (canBuySelection()) {
        learnButtons_ =
            ButtonGroup::createForGameMenu(OuyaButtonNone, OuyaButtonNone, OuyaButtonNone, OuyaButtonNone,
                                           OuyaButtonNone, OuyaButtonNone, OuyaButtonO, 1);
        learnButtons_->setPosition(10.0f, -156.0f);
        addChild(learnButtons_.get(), 1);
    }
}

void SkillsMenu::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    engine::CustomDrawing drawing(renderer, *this, "SkillsMenu", nodeToWindow);
    engine::Vec2 from;
    engine::Vec2 to;
    // The shading is drawn first, so that it does not darken the frame around a selected icon that
    // is itself dimmed.
    for (std::size_t index : dimmed_) {
        iconCorners(entries_[index].icon.get(), 0.0f, from, to);
        drawing.drawSolidRect(from, to, engine::Color4F{0.0f, 0.0f, 0.0f, 0.6f});
    }
    if (!selection_) {
        return;
    }
    const engine::Color4F colour = selectionColour(playerClass_);
    drawing.setLineWidth(3.0f);
    // Rectangles grown by 0, 1 and 2 with a line width of 3 overlap into one thick frame.
    for (int ring = 0; ring < 3; ++ring) {
        iconCorners(entries_[*selection_].icon.get(), static_cast<float>(ring), from, to);
        drawing.drawRect(from, to, colour);
    }
    drawing.setLineWidth(1.0f);
}
