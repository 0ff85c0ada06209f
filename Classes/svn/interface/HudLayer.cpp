/*
 * Builds the on-screen display for up to four players and then changes it in answer to messages.
 * Construction walks the player slots once and fills slots_ and statMeterGroups_; after that
 * updateWithMessage sends each registered message type to its handler. Menu requests share one
 * path: the message's player is turned into a slot, the slot gives the menu, and the menu is
 * opened at the player's place and pushed as an input responder. Players are held weakly, so a
 * slot is looked up again for each request, while the display's own parts are held by strong
 * references or by the root node.
 */
#include "svn/interface/HudLayer.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/time/Director.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/BackstabCounterLabel.h"
#include "svn/interface/HudMeter.h"
#include "svn/interface/MenuSupport.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/TurnAction.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"
#include "svn/world/VTLTile.h"

namespace {

// Siblings under the root stack by these values: the fog and log at 0, panels and menus at 1, then
// the help page, the shop, the tutorial indicator and, above them all, the cutscene panel.
constexpr int kCutscenePanelZ = 10000;
constexpr int kTutorialNodeZ = 10;
constexpr int kTutorialIndicatorZ = 200;
constexpr int kShopZ = 20;
constexpr float kSkillsMenuDrop = 48.0f;
// The meters' places scale the window by this before subtracting.
constexpr double kMeterWindowScale = 1.2;

// What the pick-up label under a player says about the item on its cell; empty without one.
std::string pickupHint(const Player* player, SuperItem* item) {
    if (item == nullptr) {
        return "";
    }
    // The check depends on both the player and the item, so the same item can give different hints
    // to two players.
    return player->canAddItemToInventory(item) ? "Press 'A' to pick up " + item->getDisplayName()
                                               : item->getDisplayName() + "\n(Inventory full)";
}

engine::Vec2 point(double x, double y) {
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

HudLayer* HudLayer::create(const PlayerSlots& players) {
    auto* hud = new HudLayer();
    hud->initWithPlayers(players);
    hud->autorelease();
    return hud;
}

HudLayer::~HudLayer() = default;

engine::Vec2 HudLayer::hudMeterPositionForIndex(int index, const engine::Size& window) {
    // A 1024 by 768 window gives right = 1228.8 - 132 = 1096.8 and top = 921.6, so panel 0 sits at
    // (162, 609.6) and panel 1 at (1096.8, 637.6). Panels 2 and 3 are measured from the bottom and
    // ignore the window's height.
    const double right = kMeterWindowScale * window.width - 132.0;
    const double top = kMeterWindowScale * window.height;
    switch (index) {
        case 0:
            return point(162.0, top - 312.0);
        case 1:
            return point(right, top - 284.0);
        case 2:
            return point(162.0, 312.0);
        case 3:
            return point(right, 284.0);
        default:
            return engine::Vec2();
    }
}

engine::Vec2 HudLayer::invMenuPositionForIndex(int index, const engine::Size& window) {
    // Unlike the meters, these places use the window unscaled: at 1024 by 768, panel 1 gets (778,
    // 678). They hold until the first request, when openMenuAtPlayer moves the menu to its player.
    switch (index) {
        case 0:
            return engine::Vec2(204.0f, window.height - 90.0f);
        case 1:
            return engine::Vec2(window.width - 246.0f, window.height - 90.0f);
        case 2:
            return engine::Vec2(204.0f, 90.0f);
        case 3:
            return engine::Vec2(window.width - 246.0f, 90.0f);
        default:
            return engine::Vec2();
    }
}

engine::Vec2 HudLayer::skellyVengeanceIconPositionForIndex(int index, const engine::Size& window) {
    // Derived from the meters' place, so a change there moves these too. At 1024 by 768, panel 0
    // gets (162 - 20, 609.6 - 300) = (142, 309.6).
    const engine::Vec2 meters = hudMeterPositionForIndex(index, window);
    switch (index) {
        case 0:
        case 2:
            return engine::Vec2(meters.x - 20.0f, meters.y - 300.0f);
        case 1:
        case 3:
            return engine::Vec2(meters.x - 200.0f, meters.y + 250.0f);
        default:
            return engine::Vec2(meters.x, meters.y + 250.0f);
    }
}

engine::Vec2 HudLayer::itemPickupLabelPositionForIndex(int index, const engine::Size& window) {
    // Only x follows the meters; the height is the same for every panel. At 1024 wide, panel 0
    // gets x 320 and panel 1 gets 584.8.
    const float x = hudMeterPositionForIndex(index, window).x;
    switch (index) {
        case 0:
            return engine::Vec2(x + 158.0f, 370.0f);
        case 1:
            return engine::Vec2(x - 512.0f, 370.0f);
        default:
            return engine::Vec2(x, 370.0f);
    }
}

void HudLayer::initWithPlayers(const PlayerSlots& players) {
    tutorialNode_ = nullptr;
    root_ = engine::Node::create();
    root_->setScale(1.0f);
    // Read once and kept: buildPanel needs it for every place it works out, and
    // tutorialNodeRequested uses it later to centre a page. It must be set before the first panel
    // is built.
    windowSize_ = engine::Director::getInstance().getWinSizeInPixels();
    const float width = windowSize_.width;
    const float height = windowSize_.height;

    // Built once and hidden. The cutscene handlers only change its text and visibility, so showing
    // it again does not start its growth again.
    cutscenePanel_ = HudElementBg::create(engine::Size(260.0f, 140.0f), true);
    cutscenePanel_->setVisible(false);
    cutscenePanel_->setPosition(width / 2.0f, 220.0f);
    root_->addChild(cutscenePanel_.get(), kCutscenePanelZ);

    engine::Node* coinHolder = engine::Node::create();
    coinHolder->setPosition(width / 4.0f, 64.0f);
    root_->addChild(coinHolder, 1);

    const bool inTutorial = getGameSettings()->inTutorial;
    int panel = 0;
    for (std::size_t slot = 0; slot < players.size(); ++slot) {
        // The panel index advances only for a filled slot: players in slots 0 and 2 get panels 0
        // and 1, which leaves no gap on screen.
        if (Player* player = players[slot].get()) {
            buildPanel(slot, player, panel++, coinHolder, inTutorial);
        }
    }

    fog_ = Fog::create();
    fog_->setPosition(width / 2.0f, height / 2.0f);
    // Dividing by the root's scale cancels it, so the fog appears at 3 times its size whatever the
    // root's scale: a root at 1 gives 3, and a root at 2 would give 1.5.
    fog_->setScale(2.0f / root_->getScale() * 1.5f);
    root_->addChild(fog_.get(), 0);

    log_ = LogTextBox::create();
    // The log's own width enters the sum, so it must exist before its place is known. With a
    // window 1024 wide and a log 300 wide, x is (512 - 300) * 2.8 - 60 = 533.6.
    const double logX = (static_cast<double>(width) / 2.0 - log_->getContentSize().width) * 2.8 - 60.0;
    log_->setPosition(point(logX, 36.0));
    root_->addChild(log_.get(), 0);

    if (inTutorial) {
        TutorialIndicator* indicator = TutorialIndicator::create();
        indicator->setPosition(130.0f, 84.0f);
        root_->addChild(indicator, kTutorialIndicatorZ);
        // The root owns the indicator and this reference is weak. Outside the tutorial it stays
        // empty, which is why the tutorial handlers test it before use.
        tutorialIndicator_ = indicator;
    }

    shop_ = Shop::createShop();
    root_->addChild(shop_.get(), kShopZ);
}

void HudLayer::buildPanel(std::size_t slot, Player* player, int panel, engine::Node* coinHolder,
                          bool inTutorial) {
    // Two indexes are in play here: slot picks the record that later requests find, and panel
    // picks the place on screen and the entry in statMeterGroups_. Mixing them up shows only when
    // an earlier slot is empty.
    PlayerParts& parts = slots_[slot];
    parts.player = player;

    const engine::Vec2 meters = hudMeterPositionForIndex(panel, windowSize_);
    engine::Node* group = createStatMetersForPlayer(player);
    group->setPosition(meters);
    root_->addChild(group, 1);
    statMeterGroups_[static_cast<std::size_t>(panel)] = group;

    parts.inventory = InventoryMenu::create(player);
    parts.inventory->setPosition(invMenuPositionForIndex(panel, windowSize_));
    root_->addChild(parts.inventory.get(), 1);
    parts.radial = Radial::create(player);
    root_->addChild(parts.radial.get(), 1);
    parts.skills = SkillsMenu::create(player);
    root_->addChild(parts.skills.get(), 1);
    parts.stats = StatsMenu::create(player);
    root_->addChild(parts.stats.get(), 1);
    parts.settings = SettingsMenu::create(player);
    root_->addChild(parts.settings.get(), 1);

    parts.backstabLabel = BackstabCounterLabel::create(player);
    // The label is built for every class and merely hidden for the others, so getBackstabLabel
    // gives a node for each filled slot.
    parts.backstabLabel->setVisible(player->getPlayerClass() == PlayerClassScoundrel);
    parts.backstabLabel->setPosition(skellyVengeanceIconPositionForIndex(panel, windowSize_));
    root_->addChild(parts.backstabLabel.get(), 1);

    parts.coin = MultiplayerCoin::create(player->getPlayerClass());
    coinHolder->addChild(parts.coin.get());
    // In the tutorial the coin still exists and is still toggled by the turn handlers; it just
    // does not show.
    parts.coin->setVisible(!inTutorial);
    parts.coin->toggle(true);
    // Relative to the coin holder, not the root. At 1024 by 768, panel 0 gives (-158, 369.6)
    // inside a holder at (256, 64), which is (98, 433.6) in the root.
    parts.coin->setPosition(meters.x - 320.0f, meters.y - 240.0f);

    parts.pickupLabel =
        createMenuLabel("", 16.0f, engine::Size(128.0f, 192.0f), engine::TextHAlignment::Center,
                        engine::TextVAlignment::Center, engine::Color3B{});
    parts.pickupLabel->setPosition(itemPickupLabelPositionForIndex(panel, windowSize_));
    root_->addChild(parts.pickupLabel.get(), 1);
}

// The meters for health, energy and experience between the bar pictures; the health and energy
// numbers sit on the front picture.
engine::Node* HudLayer::createStatMetersForPlayer(Player* player) {
    engine::Node* group = engine::Node::create();
    // The meters take the addresses of the player's own values, not numbers read once, so those
    // values must outlive any reading through the pointers.
    HudMeter* health = HudMeter::create(&player->getWatchedHealth(), &player->getWatchedMaxHealth(), player);
    health->setFillColour(1.0f, 0.2f, 0.2f);
    health->setPosition(-9.0f, 70.0f);
    group->addChild(health);
    HudMeter* energy = HudMeter::create(&player->getWatchedEnergy(), &player->getWatchedMaxEnergy(), player);
    energy->setFillColour(0.2f, 0.2f, 1.0f);
    energy->setPosition(-9.0f, -58.0f);
    group->addChild(energy);
    HudMeter* experience =
        HudMeter::createSmallMeter(&player->getExperience(), &player->getExperienceToNextLevel(), player);
    experience->setPosition(16.0f, 3.0f);
    group->addChild(experience);
    engine::Sprite* front = engine::Sprite::create("hud-bars-fore.png");
    // The back picture at -10 and the front one at 10 enclose the meters, which are added without
    // a z value of their own.
    group->addChild(front, 10);
    group->addChild(engine::Sprite::create("hud-bars-back.png"), -10);
    // The numbers become children of the front picture, so their positions count from that picture
    // and not from the group or the meter.
    health->getLabel()->setPosition(19.0f, 143.0f);
    front->addChild(health->getLabel(), 100);
    energy->getLabel()->setPosition(19.0f, 18.0f);
    front->addChild(energy->getLabel(), 100);
    return group;
}

int HudLayer::indexForPlayer(const Player* player) const {
    // An empty slot, or one whose player is gone, also yields null. Without this test a null
    // player would match the first such slot and be taken for a real one.
    if (player == nullptr) {
        return kNoSlot;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        if (slots_[static_cast<std::size_t>(slot)].player.get() == player) {
            return slot;
        }
    }
    return kNoSlot;
}

void HudLayer::initializeDefaultRegistry() {
    // Keep this list in step with the switch in updateWithMessage: each type named here has a case
    // there, and a new handler needs an entry in both.
    for (_messageType type :
         {MessageTypeLogRequested, MessageTypeInventoryRequested, MessageTypeRadialRequested,
          MessageTypeSkillsMenuRequested, MessageTypeStatsMenuRequested, MessageTypeSettingsMenuRequested,
          MessageTypeShopRequested, MessageTypeCutsceneBegan, MessageTypeCutsceneEnded,
          MessageTypeCutsceneTextRequested, MessageTypeTutorialNodeRequested,
          MessageTypeTutorialNodeDismissed, MessageTypePlayerTurnDecided, MessageTypeTurnEnded,
          MessageTypeItemDropped, MessageTypeItemPickedUp, MessageTypeActorMoved}) {
        addMessageTypeToRegistry(type);
    }
}

void HudLayer::updateWithMessage(VTLMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->getType()) {
        case MessageTypeShopRequested:
            shopRequested(message);
            break;
        case MessageTypePlayerTurnDecided:
            playerTurnDecided(message);
            break;
        case MessageTypeActorMoved:
        // A move, a drop and a pick-up can each change what lies under a player. The refresh reads
        // the map afresh, so it needs nothing from the message.
        case MessageTypeItemDropped:
        case MessageTypeItemPickedUp:
            refreshItemPickupLabels();
            break;
        case MessageTypeTurnEnded:
            turnEnded();
            break;
        case MessageTypeLogRequested:
            logRequested(message);
            break;
        case MessageTypeInventoryRequested:
            inventoryRequested(message);
            break;
        case MessageTypeRadialRequested:
            radialRequested(message);
            break;
        case MessageTypeSkillsMenuRequested:
            skillsRequested(message);
            break;
        case MessageTypeStatsMenuRequested:
            statsRequested(message);
            break;
        case MessageTypeSettingsMenuRequested:
            settingsRequested(message);
            break;
        case MessageTypeCutsceneBegan:
            cutsceneBegan();
            break;
        case MessageTypeCutsceneEnded:
            cutsceneEnded();
            break;
        case MessageTypeCutsceneTextRequested:
            cutsceneTextRequested(message);
            break;
        case MessageTypeTutorialNodeRequested:
            tutorialNodeRequested(message);
            break;
        case MessageTypeTutorialNodeDismissed:
            tutorialNodeDismissed();
            break;
        default:
            break;
    }
}

int HudLayer::slotOfRequest(VTLMessage* message, const char* request) const {
    // A message without a player, or with an object of another type there, gives null here and
    // ends as kNoSlot like an unknown player.
    const int slot = indexForPlayer(engine::refAs<Player>(message->objectForArg(MessageArgActor)));
    if (slot == kNoSlot) {
        engine::log("HUD: %s for a player it does not hold is ignored", request);
    }
    return slot;
}

engine::Vec2 HudLayer::screenPlaceOf(Player* player) const {
    // The player and the HUD hang under different parents, so the player's local zero point goes
    // through world space, the one space both share, before it is turned into the root's.
    return root_->convertToNodeSpace(player->convertToWorldSpace(engine::Vec2()));
}

// The menu opens at its player's place, `drop` points lower. A menu that its open left hidden (one that
// closes when asked again) gets no responder.
template <typename Menu>
void HudLayer::openMenuAtPlayer(Player* player, Menu* menu, float drop) {
    const engine::Vec2 place = screenPlaceOf(player);
    menu->setPosition(place.x, place.y - drop);
    menu->open();
    if (menu->isVisible()) {
        postMenuResponderPushed(player, menu);
    }
}

void HudLayer::inventoryRequested(VTLMessage* message) {
    const int slot = slotOfRequest(message, "an inventory request");
    if (isSlot(slot)) {
        // A valid slot means indexForPlayer has just matched a live player there, so the weak
        // reference passed on below is not null. The other menu handlers rely on the same thing.
        PlayerParts& parts = slots_[static_cast<std::size_t>(slot)];
        openMenuAtPlayer(parts.player.get(), parts.inventory.get(), 0.0f);
    }
}

void HudLayer::radialRequested(VTLMessage* message) {
    const int slot = slotOfRequest(message, "a skill wheel request");
    if (isSlot(slot)) {
        PlayerParts& parts = slots_[static_cast<std::size_t>(slot)];
        openMenuAtPlayer(parts.player.get(), parts.radial.get(), 0.0f);
    }
}

void HudLayer::skillsRequested(VTLMessage* message) {
    const int slot = slotOfRequest(message, "a skill tree request");
    if (isSlot(slot)) {
        PlayerParts& parts = slots_[static_cast<std::size_t>(slot)];
        // The only menu opened below its player: a player at y 300 in the root gets it at 252.
        openMenuAtPlayer(parts.player.get(), parts.skills.get(), kSkillsMenuDrop);
    }
}

void HudLayer::statsRequested(VTLMessage* message) {
    const int slot = slotOfRequest(message, "a stats request");
    if (isSlot(slot)) {
        PlayerParts& parts = slots_[static_cast<std::size_t>(slot)];
        openMenuAtPlayer(parts.player.get(), parts.stats.get(), 0.0f);
    }
}

// One settings menu at a time, across every player and scene.
void HudLayer::settingsRequested(VTLMessage* message) {
    // Tested before the slot is looked up, so a request made while a settings menu is open ends
    // without a log line. It also means that asking again does not close the open menu, since its
    // open is never reached.
    if (SettingsMenu::isAnyMenuOpen()) {
        return;
    }
    const int slot = slotOfRequest(message, "a settings request");
    if (isSlot(slot)) {
        PlayerParts& parts = slots_[static_cast<std::size_t>(slot)];
        openMenuAtPlayer(parts.player.get(), parts.settings.get(), 0.0f);
    }
}

// The shop stays where it is; its responder goes on first. While one player shops, nobody else can.
void HudLayer::shopRequested(VTLMessage* message) {
    if (shop_->isOpen()) {
        return;
    }
    const int slot = slotOfRequest(message, "a shop request");
    if (!isSlot(slot)) {
        return;
    }
    Player* player = slots_[static_cast<std::size_t>(slot)].player.get();
    postMenuResponderPushed(player, shop_.get());
    shop_->open(player);
}

// Only an action that takes the turn flips a coin: the first coin of the decider's class.
void HudLayer::playerTurnDecided(VTLMessage* message) {
    const auto* decider = engine::refAs<Player>(message->objectForArg(MessageArgActor));
    const auto* action = engine::refAs<TurnAction>(message->objectForArg(MessageArgTurnAction));
    const TurnActionModel* model = action != nullptr ? action->getModel() : nullptr;
    if (decider == nullptr || model == nullptr || !model->takesTurnForPlayer) {
        return;
    }
    // The match goes by class and not by slot, so the decider itself need not be held by the HUD.
    // The coin stays turned until turnEnded sets every coin back.
    for (PlayerParts& parts : slots_) {
        const Player* player = parts.player.get();
        if (player != nullptr && parts.coin && player->getPlayerClass() == decider->getPlayerClass()) {
            parts.coin->toggle(false);
            return;
        }
    }
}

void HudLayer::refreshItemPickupLabels() {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return;
    }
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        // The players come from the map, not from the weak references in slots_, so the hint
        // follows the map's current player in that slot. Both arrays have the same length and
        // order of slots.
        Player* player = map->getPlayers()[slot].get();
        engine::Label* label = slots_[slot].pickupLabel.get();
        if (player == nullptr || label == nullptr) {
            continue;
        }
        const std::string text = pickupHint(player, map->getTileAtPoint(player->getMapPoint())->getItem());
        // This runs for every actor that moves, and mostly the hint is unchanged, so the label is
        // written only when its text differs. Stepping off an item gives an empty text, which
        // clears the old hint.
        if (label->getString() != text) {
            label->setString(text);
        }
    }
}

void HudLayer::turnEnded() {
    for (PlayerParts& parts : slots_) {
        // Empty slots have no coin and are passed over.
        if (parts.coin) {
            parts.coin->toggle(true);
        }
    }
    refreshItemPickupLabels();
    postLogText("");
}

void HudLayer::logRequested(VTLMessage* message) {
    const auto* text = engine::refAs<engine::String>(message->objectForArg(MessageArgText));
    log_->addText(text != nullptr ? text->getCString() : "");
}

void HudLayer::cutsceneBegan() {
    // Cleared before the panel is shown, so the last cutscene's text cannot appear again. This
    // also cancels reveals left over from it, since cutsceneEnded only hides the panel.
    cutscenePanel_->setText("");
    cutscenePanel_->setVisible(true);
}

void HudLayer::cutsceneEnded() {
    cutscenePanel_->setVisible(false);
}

void HudLayer::cutsceneTextRequested(VTLMessage* message) {
    const auto* text = engine::refAs<engine::String>(message->objectForArg(MessageArgText));
    // Changes the text without showing the panel; visibility belongs to the began and ended
    // messages.
    cutscenePanel_->setText(text != nullptr ? text->getCString() : "");
}

// A new page replaces the one shown; without a page the last one comes back. Either way the page goes
// on its player's input stack. A page replaced while still open gives its responder back first, and
// the pop message keeps the old page alive until the frame ends.
void HudLayer::tutorialNodeRequested(VTLMessage* message) {
    auto* node = engine::refAs<engine::Node>(message->objectForArg(MessageArgNode));
    Player* player = engine::refAs<Player>(message->objectForArg(MessageArgActor));
    if (node != nullptr) {
        if (tutorialNode_) {
            // A page counts as open only if it is both visible and attached, because it can be
            // closed either by hiding it or by taking it off its parent.
            if (tutorialNode_->isVisible() && tutorialNode_->getParent() != nullptr) {
                VTLMessage* pop = VTLMessage::create(MessageTypePopResponder);
                // The pop goes to the player the old page was opened for, who may differ from the
                // one in this message. It must be filled in before tutorialNode_ and
                // tutorialNodePlayer_ are overwritten.
                pop->setObjectForArg(tutorialNodePlayer_.get(), MessageArgActor);
                pop->setObjectForArg(tutorialNode_.get(), MessageArgNode);
                VTLMessageRouter::sharedMessageController()->addMessage(pop);
            }
            tutorialNode_->removeFromParentAndCleanup(true);
            if (TutorialIndicator* indicator = tutorialIndicator_.get()) {
                indicator->setVisible(true);
            }
            tutorialNode_ = nullptr;
        }
        // A node can have only one parent, so a page that arrives attached elsewhere is taken off
        // first. Passing false keeps its running actions and schedules through the move.
        if (node->getParent() != nullptr) {
            node->removeFromParentAndCleanup(false);
        }
        tutorialNode_ = node;
        root_->addChild(node, kTutorialNodeZ);
        node->setPosition(windowSize_.width / 2.0f, windowSize_.height / 2.0f);
    } else {
        if (!tutorialNode_) {
            return;
        }
        // Stopping here keeps a second responder for the same page off the input stack.
        if (tutorialNode_->getParent() != nullptr && tutorialNode_->isVisible()) {
            engine::log("HUD: the help page is shown already");
            return;
        }
        // A page that was merely hidden is still a child of the root and only needs to be made
        // visible; adding it twice would break the one-parent rule.
        if (tutorialNode_->getParent() == nullptr) {
            root_->addChild(tutorialNode_.get(), kTutorialNodeZ);
        }
    }
    tutorialNode_->setVisible(true);
    if (TutorialIndicator* indicator = tutorialIndicator_.get()) {
        // The indicator and the page take turns: it hides while a page is open and comes back on
        // dismissal.
        indicator->setVisible(false);
    }
    tutorialNodePlayer_ = player;
    postMenuResponderPushed(player, tutorialNode_.get());
}

void HudLayer::tutorialNodeDismissed() {
    // The page itself is kept in tutorialNode_, so a later request without a page can bring it
    // back.
    if (TutorialIndicator* indicator = tutorialIndicator_.get()) {
        indicator->setVisible(true);
    }
}

engine::Node* HudLayer::getStatMeterGroup(int panel) const {
    // Takes a panel index, unlike the getters below. With players in slots 0 and 2, the second
    // player's meters are at 1 while the menus are at 2.
    return isSlot(panel) ? statMeterGroups_[static_cast<std::size_t>(panel)].get() : nullptr;
}

InventoryMenu* HudLayer::getInventoryMenu(int slot) const {
    // An index outside 0 to 3 gives null, so the result of indexForPlayer can be passed straight
    // in, kNoSlot included. An empty slot gives null as well, so callers must test the result; the
    // same holds for the getters that follow.
    return isSlot(slot) ? slots_[static_cast<std::size_t>(slot)].inventory.get() : nullptr;
}

Radial* HudLayer::getRadial(int slot) const {
    return isSlot(slot) ? slots_[static_cast<std::size_t>(slot)].radial.get() : nullptr;
}

SkillsMenu* HudLayer::getSkillsMenu(int slot) const {
    return isSlot(slot) ? slots_[static_cast<std::size_t>(slot)].skills.get() : nullptr;
}

StatsMenu* HudLayer::getStatsMenu(int slot) const {
    return isSlot(slot) ? slots_[static_cast<std::size_t>(slot)].stats.get() : nullptr;
}

SettingsMenu* HudLayer::getSettingsMenu(int slot) const {
    return isSlot(slot) ? slots_[static_cast<std::size_t>(slot)].settings.get() : nullptr;
}

MultiplayerCoin* HudLayer::getCoin(int slot) const {
    return isSlot(slot) ? slots_[static_cast<std::size_t>(slot)].coin.get() : nullptr;
}

engine::Label* HudLayer::getPickupLabel(int slot) const {
    return isSlot(slot) ? slots_[static_cast<std::size_t>(slot)].pickupLabel.get() : nullptr;
}

engine::Node* HudLayer::getBackstabLabel(int slot) const {
    return isSlot(slot) ? slots_[static_cast<std::size_t>(slot)].backstabLabel.get() : nullptr;
}
