/*
 * Builds a wheel of skill icons for one player and turns button presses into skill requests. At
 * creation the class decides the icon places, the player's skills fill them, and the entries are
 * sorted so that a button's position can index them directly. Opening re-evaluates each icon
 * against the player's current state; choosing closes the wheel, checks again under a stricter
 * health rule and posts the request. Skills are not re-read after creation, so a skill the player
 * gains later gets no entry here.
 */
#include "svn/interface/Radial.h"

#include <string>

#include "svn/core/SkillLookups.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/MenuSupport.h"
#include "svn/items/Skill.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

// The icon places of each class, by icon index; each icon's lower-left corner lies on its place.
std::vector<engine::Vec2> slotPositionsForClass(PlayerClass playerClass) {
    // The number of places also limits the icons: addIcons skips a skill whose index is beyond the
    // list. An unlisted class has no places and so gets no icons.
    switch (playerClass) {
        case PlayerClassScoundrel:
            return {{-85.0f, -11.0f}, {-46.0f, 25.0f}, {5.0f, 25.0f}, {44.0f, -11.0f}};
        case PlayerClassBruiser:
            return {{-93.0f, -14.0f}, {-54.0f, 22.0f}, {-3.0f, 22.0f}, {36.0f, -14.0f}};
        case PlayerClassCrusader:
            return {{-101.0f, -45.0f}, {-75.0f, -4.0f}, {-29.0f, 21.0f}, {17.0f, -5.0f}, {45.0f, -50.0f}};
        case PlayerClassWizard:
            return {{-101.0f, -60.0f}, {-90.0f, -13.0f}, {-53.0f, 20.0f},
                    {-5.0f, 20.0f},    {34.0f, -13.0f},  {49.0f, -64.0f}};
        default:
            return {};
    }
}

// The place of each button on the wheel; −1 for a button that picks no skill.
int positionOfButton(_ouyaControllerButton button) {
    // The result is not limited to the wheel in use. On a four-place wheel R1 still gives 4, which
    // requestSkillAtIndex rejects, but only after it has closed the wheel.
    switch (button) {
        case OuyaButtonU:
            return 0;
        case OuyaButtonO:
            return 1;
        case OuyaButtonY:
            return 2;
        case OuyaButtonL1:
            return 3;
        case OuyaButtonR1:
            return 4;
        case OuyaButtonR2:
            return 5;
        default:
            return -1;
    }
}

std::string iconStem(const Player* player) {
    return std::string("radial_") + lowercaseStringForPlayerClass(player->getPlayerClass()) + "_icons";
}

// Without a map the level counts as 0, so the once-per-level check can still be made.
int currentLevelNumber() {
    const VTLMap* map = VTLMap::getSharedMap();
    return map != nullptr ? map->getLevelNum() : 0;
}

// The costs and limits both the icon and a request look at; the icon is bright at health equal to the
// cost, a request needs more.
bool isAffordable(Player* player, TurnActionModel* model, bool strictHealth) {
    // With a health cost of 10 and health at 10 the icon is bright (10 >= 10) but a request is
    // refused (10 > 10 fails), so a skill cannot spend the player's last health. Energy and belly
    // may be used up exactly in both cases.
    const float health = player->getHealth();
    const float healthCost = static_cast<float>(model->healthCost);
    return player->getEnergy() >= static_cast<float>(model->energyCost) &&
           (strictHealth ? health > healthCost : health >= healthCost) &&
           player->getBelly() >= static_cast<float>(model->bellyCost) &&
           (player->getOnlyAffectingSelf() == 0.0f || model->onlyAffectingSelf) &&
           !model->getUsedThisLevel(currentLevelNumber());
}

}  // namespace

Radial* Radial::create(Player* player) {
    auto* radial = new Radial();
    radial->initWithPlayer(player);
    radial->autorelease();
    return radial;
}

// The null and level tests come first because isAffordable dereferences both pointers and does not
// look at the level.
bool Radial::canRequestSkill(Player* player, TurnActionModel* model) {
    return player != nullptr && model != nullptr && model->level != 0 && isAffordable(player, model, true);
}

bool Radial::initWithPlayer(Player* player) {
    player_ = player;
    if (player != nullptr) {
        wheel_ = createCrispPicture(std::string("radial-") +
                                    lowercaseStringForPlayerClass(player->getPlayerClass()) + ".png");
        addChild(wheel_.get(), -1);
        slotPositions_ = slotPositionsForClass(player->getPlayerClass());
        addIcons(player);
        orderEntries();
    }
    // The wheel starts hidden, and without a player it stays so, since open returns early.
    setVisible(false);
    return true;
}

// One icon per skill with a turn-action model whose index has a place on this class's wheel.
void Radial::addIcons(Player* player) {
    engine::Array* skills = player->getSkills();
    if (skills == nullptr) {
        return;
    }
    for (engine::Ref* object : *skills) {
        auto* skill = engine::refAs<Skill>(object);
        if (skill == nullptr || skill->getTurnActionModel() == nullptr) {
            continue;
        }
        const int index = radialIconIndexForSkillName(skill->getName().c_str());
        // Guards the lookup in slotPositions_ below against an index outside this class's wheel,
        // negative ones included.
        if (index < 0 || index >= static_cast<int>(slotPositions_.size())) {
            continue;
        }
        // Indices count from 0 and sheet frames from 1, so index 2 starts with frame "_03".
        engine::Sprite* icon = createFrameSprite(numberedFrameName(iconStem(player), index + 1));
        icon->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        icon->setPosition(slotPositions_[static_cast<std::size_t>(index)]);
        addChild(icon, 1);
        entries_.push_back(Entry{skill, icon, index});
    }
}

// Place i takes the first skill whose icon index is i; the skills no place takes lose their icons.
void Radial::orderEntries() {
    std::vector<Entry> ordered;
    const int places = static_cast<int>(entries_.size());
    for (int place = 0; place < places; ++place) {
        for (Entry& entry : entries_) {
            // Moving an entry out leaves its icon empty, which marks it as taken here and in the
            // clean-up loop below. With indices 2, 0, 0 there are three places: place 0 takes the
            // first 0, place 1 finds nothing, place 2 takes the 2, and the second 0 loses its
            // icon.
            if (entry.icon && entry.iconIndex == place) {
                ordered.push_back(std::move(entry));
                break;
            }
        }
    }
    for (const Entry& left : entries_) {
        if (left.icon) {
            left.icon->removeFromParentAndCleanup(true);
        }
    }
    entries_ = std::move(ordered);
}

void Radial::open() {
    Player* player = player_.get();
    if (player == nullptr) {
        return;
    }
    const int count = static_cast<int>(entries_.size());
    for (int place = 0; place < count; ++place) {
        const Entry& entry = entries_[static_cast<std::size_t>(place)];
        if (entry.skill->getLevel() == 0) {
            entry.icon->setVisible(false);
            continue;
        }
        entry.icon->setVisible(true);
        TurnActionModel* model = entry.skill->getTurnActionModel();
        const bool usable = model != nullptr && isAffordable(player, model, false);
        // The greyed frames follow the bright ones on the sheet, offset by the number of entries:
        // with four entries, place 1 shows frame 2 when usable and frame 6 when not.
        showSpriteFrame(entry.icon.get(),
                        numberedFrameName(iconStem(player), usable ? place + 1 : place + 1 + count));
    }
    setVisible(true);
}

void Radial::close() {
    setVisible(false);
    postResponderPopped(player_.get());
}

void Radial::requestSkillAtIndex(int position) {
    // Closing comes before any check, so even an empty place or an unaffordable skill dismisses
    // the wheel. It also posts the responder's removal ahead of the skill request.
    close();
    Player* player = player_.get();
    if (player == nullptr || position < 0 || position >= static_cast<int>(entries_.size())) {
        return;
    }
    TurnActionModel* model = entries_[static_cast<std::size_t>(position)].skill->getTurnActionModel();
    // Checked anew rather than taken from the icon, because the player's state may have changed
    // since open and the icon uses the looser health rule.
    if (!canRequestSkill(player, model)) {
        return;
    }
    VTLMessage* message = VTLMessage::create(MessageTypeSkillRequested);
    message->setObjectForArg(player, MessageArgActor);
    message->setObjectForArg(model, MessageArgSkill);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

void Radial::buttonPressed(_ouyaControllerButton button) {
    if (!player_) {
        return;
    }
    if (button == OuyaButtonA) {
        close();
        return;
    }
    const int position = positionOfButton(button);
    if (position >= 0) {
        requestSkillAtIndex(position);
    }
}
