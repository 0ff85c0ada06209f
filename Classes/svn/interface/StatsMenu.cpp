/*
 * Shows a snapshot of one player's figures in a panel that is built anew at each opening. open()
 * acts as a toggle and leaves the building to buildToolTip(), which creates toolTip_ first because
 * addStatRow() adds its rows to it. close() throws the panel away and posts its messages before
 * the menu is hidden. While the panel is up, d-pad presses are passed on to the buff list.
 */
#include "svn/interface/StatsMenu.h"

#include "svn/core/FormattedText.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/MenuSupport.h"
#include "svn/interface/StatsMenuMeterNode.h"
#include "svn/interface/TruncatedInt.h"
#include "svn/items/SuperItem.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

int playerAccuracy(Player* player) {
    const SuperItem* weapon = player->getWeapon();
    // With no weapon the player's own accuracy counts alone. The two are added as floats before
    // the conversion, so 10 from a weapon and 2.75 from the player reach truncatedInt() as 12.75.
    const float weaponAccuracy = weapon != nullptr ? static_cast<float>(weapon->getWeaponAccuracy()) : 0.0f;
    return truncatedInt(weaponAccuracy + player->getAccuracy());
}

// What the next level still needs, never the total.
int playerXpTilNextLevel(Player* player) {
    return truncatedInt(player->getExperienceToNextLevel() - player->getExperience());
}

}  // namespace

StatsMenu* StatsMenu::create(Player* player) {
    auto* menu = new StatsMenu();
    menu->initWithPlayer(player);
    menu->autorelease();
    return menu;
}

bool StatsMenu::initWithPlayer(Player* player) {
    player_ = player;
    setVisible(false);
    return true;
}

engine::Label* StatsMenu::createLabel(const std::string& text, const engine::Size& box) {
    return createMenuLabel(text, 12.0f, box, engine::TextHAlignment::Left, engine::TextVAlignment::Top,
                           engine::Color3B{0, 0, 0});
}

const char* StatsMenu::currentWorld() {
    const VTLMap* map = VTLMap::getSharedMap();
    // No map counts as world 0 and so ends in the default case; currentLevelInWorld() gives 0
    // then.
    switch (map != nullptr ? map->getWorldNum() : 0) {
        case 1:
            return "Bandit Hole";
        case 2:
            return "Dungeon";
        case 3:
            return "Hell";
        default:
            return "Moon";
    }
}

int StatsMenu::currentLevelInWorld() {
    const VTLMap* map = VTLMap::getSharedMap();
    return map != nullptr ? map->getLevelNum() : 0;
}

void StatsMenu::open() {
    if (isVisible()) {
        close();
        return;
    }
    Player* player = player_.get();
    // The player may be gone by now, as it is held weakly. The menu then stays hidden and posts
    // nothing.
    if (player == nullptr) {
        return;
    }
    setVisible(true);
    buildToolTip(player);
}

void StatsMenu::buildToolTip(Player* player) {
    toolTip_ = VTLToolTip::create();
    toolTip_->setTitle(formattedText("Lvl. %i %s", player->getLevel(), player->getName().c_str()).c_str());
    toolTip_->addContent(StatsMenuMeterNode::create(player));
    toolTip_->addContent(
        createLabel(formattedText("%s %i", currentWorld(), currentLevelInWorld()), engine::Size()));
    addStatRow("Strength", truncatedInt(player->getStrength()), "Accuracy", playerAccuracy(player));
    addStatRow("Armor", truncatedInt(player->getTotalArmor()), "Magic Resist.",
               truncatedInt(player->getTotalResistance()));
    addStatRow("Experience", player->getXP(), "Next Level", playerXpTilNextLevel(player));
    addStatRow("Belly", truncatedInt(player->getBelly()), "Max Belly", truncatedInt(player->getMaxBelly()));
    toolTip_->addContent(createLabel("-", engine::Size()));
    toolTip_->addContent(
        createLabel(formattedText("Current Score: %i", getGameSettings()->currentRun.score), engine::Size()));
    // The list is kept in a member as well as in the panel, since buttonPressed() steers it
    // directly.
    buffList_ = BuffList::create(player->getBuffModels());
    toolTip_->addContent(buffList_.get());
    addChild(toolTip_.get());
}

// One row of two stats: the right one is a child of the left.
void StatsMenu::addStatRow(const std::string& left, int leftValue, const std::string& right, int rightValue) {
    engine::Label* row =
        createLabel(formattedText("%s: %i", left.c_str(), leftValue), engine::Size(176.0f, 12.0f));
    engine::Label* second =
        createLabel(formattedText("%s: %i", right.c_str(), rightValue), engine::Size(100.0f, 12.0f));
    // These coordinates are relative to the left label, 6 being half its height of 12. Only the
    // left label is handed to the panel, so a row counts as one piece of content and both halves
    // move together.
    second->setPosition(140.0f, 6.0f);
    row->addChild(second);
    toolTip_->addContent(row);
}

void StatsMenu::close() {
    // A call without a panel is allowed and still posts both messages. Dropping the buff list as
    // well ends the d-pad navigation, because buttonPressed() tests for it.
    if (toolTip_) {
        toolTip_->removeFromParentAndCleanup(false);
        toolTip_ = nullptr;
    }
    buffList_ = nullptr;
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(MessageTypeStatsMenuClosed));
    postResponderPopped(player_.get());
    setVisible(false);
}

void StatsMenu::buttonPressed(_ouyaControllerButton button) {
    if (!player_) {
        return;
    }
    if (button == OuyaButtonA) {
        close();
        return;
    }
    const _VTLDirection direction = directionOfDpad(button);
    if (direction != DirectionNone && buffList_) {
        buffList_->navigateInDirection(direction);
    }
}
