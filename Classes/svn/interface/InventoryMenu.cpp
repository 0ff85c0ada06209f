/*
 * Shows a player's inventory one page at a time beside the equipped items, and turns controller
 * buttons into actions on the item under the cursor. Buttons enter through buttonPressed, which
 * moves the cursor, turns the page, closes the menu or selects an item. Selecting fills actions_
 * and opens a tooltip, which then takes the buttons until it is closed. A chosen action goes
 * through scheduleAction, one at a time, to the method that carries it out. While the menu stays
 * open, refresh has to follow a change to the inventory or equipment, since the sprites shown are
 * set up there.
 */
#include "svn/interface/InventoryMenu.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/data/String.h"
#include "engine/scene/CustomDrawing.h"
#include "svn/core/FormattedText.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/StatBuffController.h"
#include "svn/interface/ButtonGroup.h"
#include "svn/interface/HudElementBg.h"
#include "svn/interface/MenuSupport.h"
#include "svn/items/ItemConsumption.h"
#include "svn/items/ItemDropping.h"
#include "svn/items/SuperItem.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"

namespace {

// The grid's centre.
constexpr engine::Vec2 kGridCentre{75.0f, 6.0f};
constexpr engine::Color3B kCaptionColour{50, 50, 38};
constexpr engine::Color3B kMessageColour{210, 30, 12};
// Side of the square outline around the cursor's slot or cell, centred on it.
constexpr float kCursorFrame = 64.0f;
constexpr float kPageDot = 3.0f;
constexpr float kPageDotStep = 6.0f;
constexpr int kPagerPages = 4;

struct SlotLook {
    const char* frame;
    engine::Vec2 position;
};

// Cursor 1 to 5: the player's equipment slots 0 to 4.
constexpr SlotLook kSlotLooks[InventoryMenu::kEquipmentSlots] = {
    {"equip-slot-body.png", {-90.0f, 60.0f}},       {"equip-slot-right-hand.png", {-120.0f, 0.0f}},
    {"equip-slot-left-hand.png", {-60.0f, 0.0f}},   {"equip-slot-ring-right.png", {-120.0f, -60.0f}},
    {"equip-slot-ring-left.png", {-60.0f, -60.0f}},
};

// Where the d-pad takes the cursor from 1 to 9: up, down, left, right.
constexpr int kCursorMoves[10][4] = {
    {6, 6, 6, 6}, {4, 2, 2, 6}, {1, 4, 7, 3}, {1, 5, 2, 6}, {2, 1, 9, 5},
    {3, 1, 4, 8}, {8, 8, 3, 7}, {9, 9, 6, 2}, {6, 6, 3, 9}, {7, 7, 8, 4},
};

// Gives the column of kCursorMoves for a button. Right is the default, which is enough because
// buttonPressed passes on only the four d-pad buttons.
int moveColumn(_ouyaControllerButton button) {
    switch (button) {
        case OuyaButtonDpadUp:
            return 0;
        case OuyaButtonDpadDown:
            return 1;
        case OuyaButtonDpadLeft:
            return 2;
        default:
            return 3;
    }
}

const char* itemWord(const SuperItem* item) {
    switch (item->getEquipmentType()) {
        case EquipmentTypeWeapon:
            return "weapon";
        case EquipmentTypeArmor:
            return "armor";
        case EquipmentTypeShield:
            return "shield";
        case EquipmentTypeRing:
            return "ring";
        default:
            return "item";
    }
}

// The amount is signed: feedBruiser takes health away by posting a negative one. The change is
// posted as a buff, not written to the player here.
void postStatChange(Player* player, const char* stat, float amount) {
    postBuffApplied(player,
                    StatBuffController::createNewStatBuffController(stat, amount, 0, StackTypeStack, false));
}

void postItemMessage(_messageType type, Player* player, SuperItem* item) {
    VTLMessage* message = VTLMessage::create(type);
    message->setObjectForArg(player, MessageArgActor);
    message->setObjectForArg(item, MessageArgItem);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

}  // namespace

// The menu is returned autoreleased, so the caller has to retain it, for example by adding it to a
// parent node.
InventoryMenu* InventoryMenu::create(Player* player) {
    auto* menu = new InventoryMenu();
    menu->initWithPlayer(player);
    menu->autorelease();
    return menu;
}

bool InventoryMenu::initWithPlayer(Player* player) {
    player_ = player;
    setVisible(false);
    // This has to run before addLabels, which places the inventory caption with positionAtIndex
    // and so needs the cell size measured here.
    addCellsAndPager();
    addEquipmentSlots();
    addLabels();
    // Depth runs from this background at -4 through slot pictures at -3, cells at -2 and pager
    // pages at -1 up to equipped items at 1, page items at 2 and the tooltip at 100.
    addChild(HudElementBg::create(engine::Size(340.0f, 220.0f), false), -4);
    engine::Sprite* closeHint = createCrispPicture("controller-face-right.png");
    closeHint->setPosition(150.0f, 110.0f);
    addChild(closeHint);
    return true;
}

void InventoryMenu::addCellsAndPager() {
    // The cells are created first and placed in a second loop, because positionAtIndex works from
    // cellSize_, which is read from the first finished cell.
    std::vector<engine::Sprite*> cells;
    for (int index = 0; index < kItemsPerPage; ++index) {
        cells.push_back(createCrispPicture("inventory-slot.png"));
    }
    cellSize_ = cells.front()->getContentSize();
    for (int index = 0; index < kItemsPerPage; ++index) {
        cells[static_cast<std::size_t>(index)]->setPosition(positionAtIndex(index));
        addChild(cells[static_cast<std::size_t>(index)], -2);
    }
    const float w = cellSize_.width;
    const float h = cellSize_.height;
    engine::Sprite* leftPage = createCrispPicture("inventory-pager.png");
    leftPage->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    leftPage->setPosition(kGridCentre.x - w, kGridCentre.y - h);
    addChild(leftPage, -1);
    engine::Sprite* rightPage = createCrispPicture("inventory-pager.png");
    // The right page is the left picture mirrored. Its anchor is the bottom right corner, so its
    // outer edge lies one cell width right of the grid's centre, just as the left page's lies one
    // to the left.
    rightPage->setFlipX(true);
    rightPage->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    rightPage->setPosition(kGridCentre.x + w, kGridCentre.y - h);
    addChild(rightPage, -1);
    leftPager_ = createCrispPicture("controller-shoulder-l.png");
    leftPager_->setPosition(kGridCentre.x - 50.0f, kGridCentre.y - 80.0f);
    addChild(leftPager_.get(), -2);
    rightPager_ = createCrispPicture("controller-shoulder-r.png");
    rightPager_->setPosition(kGridCentre.x + 50.0f, kGridCentre.y - 80.0f);
    addChild(rightPager_.get(), -2);
}

void InventoryMenu::addEquipmentSlots() {
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        engine::Sprite* picture = createCrispPicture("equip-slots.png");
        showSpriteFrame(picture, kSlotLooks[slot].frame);
        picture->setScale(0.75f);
        picture->setPosition(kSlotLooks[slot].position);
        addChild(picture, -3);
        // The picture is kept because refreshEquipment takes the position of the equipped item's
        // sprite from it.
        equipment_[static_cast<std::size_t>(slot)].picture = picture;
    }
}

void InventoryMenu::addLabels() {
    // Both captions share this height: the body slot's 60 plus 40 gives 100.
    const float captionY = kSlotLooks[0].position.y + 40.0f;
    engine::Label* equipment =
        createMenuLabel("Equipment", 12.0f, engine::Size(), engine::TextHAlignment::Center,
                        engine::TextVAlignment::Center, kCaptionColour);
    equipment->setPosition(kSlotLooks[0].position.x, captionY);
    addChild(equipment, -2);
    engine::Label* inventory =
        createMenuLabel("Inventory", 12.0f, engine::Size(), engine::TextHAlignment::Center,
                        engine::TextVAlignment::Center, kCaptionColour);
    inventory->setPosition((positionAtIndex(0).x + positionAtIndex(1).x) / 2.0f, captionY);
    addChild(inventory, -2);
    messageLabel_ = createMenuLabel("", 12.0f, engine::Size(256.0f, 16.0f), engine::TextHAlignment::Center,
                                    engine::TextVAlignment::Center, kMessageColour);
    messageLabel_->setPosition(0.0f, -100.0f);
    addChild(messageLabel_.get());
}

// Lays four cells out as two rows of two around the grid's centre: 0 and 1 on top, 2 and 3 below,
// even indices on the left. With cells of 60 by 60, index 0 lies at (45, 36) and index 3 at (105,
// -24).
engine::Vec2 InventoryMenu::positionAtIndex(int index) const {
    const float x = (index % 2 == 0 ? -cellSize_.width : cellSize_.width) / 2.0f;
    const float y = (index < 2 ? cellSize_.height : -cellSize_.height) / 2.0f;
    return engine::Vec2(x + kGridCentre.x, y + kGridCentre.y);
}

// Works as a toggle: opening a visible menu closes it. When it does open, the page is rebuilt, so
// changes made while it was hidden show up.
void InventoryMenu::open() {
    if (isVisible()) {
        close();
        return;
    }
    if (!player_) {
        return;
    }
    setVisible(true);
    refresh();
}

// Leaves an open tooltip alone, so the actions that end by closing the menu call closeToolTip
// themselves.
void InventoryMenu::close() {
    postResponderPopped(player_.get());
    setVisible(false);
}

int InventoryMenu::lastPage(Player* player) const {
    return player->getMaxInvSize() / kItemsPerPage;
}

void InventoryMenu::nextPage() {
    Player* player = player_.get();
    if (player != nullptr && page_ < lastPage(player)) {
        ++page_;
    }
    refresh();
}

void InventoryMenu::prevPage() {
    // Pages count from 1. Going below that would break refresh, which turns page_ - 1 into an
    // unsigned start index.
    if (page_ > 1) {
        --page_;
    }
    refresh();
}

void InventoryMenu::paginate(_VTLDirection direction, Player*) {
    if (direction == DirectionLeft) {
        prevPage();
    } else if (direction == DirectionRight) {
        nextPage();
    }
}

// Rebuilds the page in a fixed order: the old items' sprites are dealt with while pageItems_ still
// lists them, then the list is refilled, and the equipment comes last because it checks the new
// list. Without a player the page ends up empty and the pager buttons and equipment stay as they
// were.
void InventoryMenu::refresh() {
    for (const engine::RefPtr<SuperItem>& item : pageItems_) {
        item->getInvSprite(true);
    }
    pageItems_.clear();
    Player* player = player_.get();
    if (player == nullptr) {
        return;
    }
    engine::Array* inventory = player->getInventory();
    // Page 1 starts at index 0, page 2 at kItemsPerPage, and so on. A start beyond the inventory's
    // end simply gives an empty page.
    const std::size_t first = static_cast<std::size_t>(page_ - 1) * kItemsPerPage;
    for (std::size_t index = first; index < inventory->count() && pageItems_.size() < kItemsPerPage;
         ++index) {
        auto* item = engine::refAs<SuperItem>(inventory->objectAtIndex(index));
        // A skipped entry uses up no cell: the next item moves into it. An item's index in
        // pageItems_ is therefore also its cell, which selectGridItem relies on.
        if (item == nullptr) {
            continue;
        }
        engine::Sprite* sprite = item->getInvSprite(true);
        sprite->setPosition(positionAtIndex(static_cast<int>(pageItems_.size())));
        sprite->setVisible(true);
        addChild(sprite, 2);
        pageItems_.emplace_back(item);
    }
    leftPager_->setVisible(page_ > 1);
    rightPager_->setVisible(page_ < kPagerPages);
    refreshEquipment();
}

void InventoryMenu::refreshEquipment() {
    Player* player = player_.get();
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        EquipmentSlot& shown = equipment_[static_cast<std::size_t>(slot)];
        // An item that has moved from this slot to the current page was just given its cell by
        // refresh. It is left out here so that its sprite isn't handled again and lost from the
        // grid.
        const bool onPage = std::find(pageItems_.begin(), pageItems_.end(), shown.shown) != pageItems_.end();
        if (shown.shown && !onPage) {
            shown.shown->getInvSprite(true);
        }
        shown.shown =
            player != nullptr ? player->getItemEquippedToSlot(static_cast<_itemSlot>(slot)) : nullptr;
        if (shown.shown) {
            engine::Sprite* sprite = shown.shown->getInvSprite(true);
            sprite->setPosition(shown.picture->getPosition());
            sprite->setVisible(true);
            addChild(sprite, 1);
        }
    }
}

void InventoryMenu::buttonPressed(_ouyaControllerButton button) {
    if (!player_) {
        return;
    }
    // A message such as a refusal to equip stays until the next button press, which clears it and
    // still does its normal work.
    if (!messageLabel_->getString().empty()) {
        messageLabel_->setString("");
    }
    // While a tooltip is open the cursor and page stand still, and buttons such as O, L1 and R1
    // take on the meanings listed in actions_.
    if (toolTip_) {
        tooltipButtonPressed(button);
        return;
    }
    switch (button) {
        case OuyaButtonDpadUp:
        case OuyaButtonDpadDown:
        case OuyaButtonDpadLeft:
        case OuyaButtonDpadRight:
            moveCursor(button);
            break;
        case OuyaButtonO:
            selectItemAtIndex(cursor_);
            break;
        case OuyaButtonA:
            close();
            break;
        case OuyaButtonL1:
            prevPage();
            break;
        case OuyaButtonR1:
            nextPage();
            break;
        default:
            break;
    }
}

void InventoryMenu::moveCursor(_ouyaControllerButton button) {
    // A cursor outside 1 to 9 uses row 0, which leads to 6 whatever the direction, and never
    // indexes past the table. From 2, right reads column 3 and gives 3.
    const int from = cursor_ >= 1 && cursor_ <= 9 ? cursor_ : 0;
    cursor_ = kCursorMoves[from][moveColumn(button)];
}

// Splits the cursor into a zero-based grid cell or equipment slot. Any other cursor value selects
// nothing.
void InventoryMenu::selectItemAtIndex(int cursor) {
    Player* player = player_.get();
    if (player == nullptr) {
        return;
    }
    if (cursor >= kFirstCell && cursor < kFirstCell + kItemsPerPage) {
        selectGridItem(player, cursor - kFirstCell);
    } else if (cursor >= 1 && cursor <= kEquipmentSlots) {
        selectEquippedItem(cursor - 1);
    }
}

bool InventoryMenu::selectGridItem(Player* player, int index) {
    // The last page can be partly filled, so the cursor may stand on an empty cell; nothing opens
    // then.
    if (index >= static_cast<int>(pageItems_.size())) {
        return false;
    }
    SuperItem* item = pageItems_[static_cast<std::size_t>(index)].get();
    selectedItem_ = item;
    // The tooltip compares armour, weapons and shields with what the player has equipped of that
    // kind. Other items, rings among them, are shown without a comparison.
    SuperItem* comparison = nullptr;
    if (item->isArmor()) {
        comparison = player->getArmorItem();
    } else if (item->isWeapon()) {
        comparison = player->getWeapon();
    } else if (item->isShield()) {
        comparison = player->getShield();
    }
    offerGridActions(player, item);
    showToolTip(player, comparison, true);
    return true;
}

bool InventoryMenu::selectEquippedItem(int slot) {
    Player* player = player_.get();
    SuperItem* item = equipment_[static_cast<std::size_t>(slot)].shown.get();
    if (item == nullptr || player == nullptr) {
        return false;
    }
    selectedItem_ = item;
    actions_.clear();
    // Slot 0, the body slot, offers no action, so its tooltip can only be read and closed. Unequip
    // shares the O button with Use, but the two never meet, because Use is offered only for grid
    // items.
    if (slot >= 1) {
        actions_.push_back({OuyaButtonO, Action::Unequip});
    }
    showToolTip(player, nullptr, false);
    return true;
}

// In the order equip, throw, use, drop, eat; the tutorial shows drop's button but offers no drop.
void InventoryMenu::offerGridActions(Player* player, SuperItem* item) {
    actions_.clear();
    const bool canUse = item->playerClassCanConsume(player->getPlayerClass());
    if (item->playerClassCanEquip(player->getPlayerClass())) {
        actions_.push_back({OuyaButtonU, Action::Equip});
    }
    actions_.push_back({OuyaButtonY, Action::Throw});
    if (canUse) {
        actions_.push_back({OuyaButtonO, Action::Use});
    }
    if (!getGameSettings()->inTutorial) {
        actions_.push_back({OuyaButtonR1, Action::Drop});
    }
    // Eating is left for items the class can't use, and only if the player's iron stomach is not
    // 0. Stackable, consumable and currently equipped items are ruled out.
    if (!canUse && player->getIronStomach() != 0.0f && !item->isStackable() && !item->getIsConsumable() &&
        !player->isEquipped(item)) {
        actions_.push_back({OuyaButtonL1, Action::Eat});
    }
}

// Needs selectedItem_ and actions_ set beforehand, since the title and most of the buttons come
// from them. The throw and drop buttons follow gridItem instead.
void InventoryMenu::showToolTip(Player* player, SuperItem* comparison, bool gridItem) {
    SuperItem* item = selectedItem_.get();
    toolTip_ = VTLItemToolTip::createWithItem(item, player, comparison);
    toolTip_->setTitle(item->getDisplayName().c_str());
    addChild(toolTip_.get(), 100);
    auto offers = [this](Action action) {
        return std::any_of(actions_.begin(), actions_.end(),
                           [action](const OfferedAction& offered) { return offered.action == action; });
    };
    const bool equip = offers(Action::Equip);
    const bool use = offers(Action::Use);
    const bool eat = offers(Action::Eat);
    const bool unequip = offers(Action::Unequip);
    // Throw and drop count as two for a grid item. An item that can also be equipped makes 3 and
    // passes 3 as the last argument below; if it can be eaten too, the count is 4 and 2 is passed.
    const int count =
        (equip ? 1 : 0) + (use ? 1 : 0) + (gridItem ? 2 : 0) + (eat ? 1 : 0) + (unequip ? 1 : 0);
    toolTip_->addButtons(ButtonGroup::createForItem(
        eat ? OuyaButtonL1 : OuyaButtonNone, equip ? OuyaButtonU : OuyaButtonNone,
        unequip ? OuyaButtonO : OuyaButtonNone, gridItem ? OuyaButtonY : OuyaButtonNone,
        use ? OuyaButtonO : OuyaButtonNone, gridItem ? OuyaButtonR1 : OuyaButtonNone, count > 3 ? 2 : 3));
}

// Can be called with no tooltip open. Emptying actions_ doesn't disturb an action already
// scheduled, which carries its own copy of the action and item.
void InventoryMenu::closeToolTip() {
    if (toolTip_) {
        toolTip_->removeFromParentAndCleanup(true);
        toolTip_ = nullptr;
    }
    actions_.clear();
}

void InventoryMenu::tooltipButtonPressed(_ouyaControllerButton button) {
    // Until the scheduled action has run, further presses are dropped, even the one that closes
    // the tooltip. A quick double press can't eat or throw an item twice.
    if (actionPending_) {
        return;
    }
    if (button == OuyaButtonA) {
        closeToolTip();
        return;
    }
    for (const OfferedAction& offered : actions_) {
        if (offered.button == button) {
            scheduleAction(offered.action, selectedItem_);
            return;
        }
    }
}

// The action holds its own reference to the item until it has run.
void InventoryMenu::scheduleAction(Action action, const engine::RefPtr<SuperItem>& item) {
    // This test comes before the flag is set; otherwise a null item would leave actionPending_
    // true with nothing to reset it, and the tooltip would stop responding.
    if (!item) {
        return;
    }
    actionPending_ = true;
    runAction(engine::CallFunc::create([this, action, item]() {
        // The flag is cleared before the player check, so that the early return can't leave it
        // set. The action methods below use the player without a test of their own and depend on
        // that check.
        actionPending_ = false;
        if (!player_) {
            return;
        }
        switch (action) {
            case Action::Equip:
                equipSelectedItem(item.get());
                break;
            case Action::Unequip:
                unequipSelectedItem(item.get());
                break;
            case Action::Use:
                useSelectedItem(item.get());
                break;
            case Action::Eat:
                eatSelectedItem(item.get());
                break;
            case Action::Throw:
                throwSelectedItem(item.get());
                break;
            case Action::Drop:
                dropSelectedItem(item.get());
                break;
        }
    }));
}

void InventoryMenu::showMessage(const std::string& text) {
    messageLabel_->setString(text);
}

// An empty string from changeEquipItem means no refusal. Whether the turn is spent depends on the
// item really being equipped afterwards: if not, the menu stays open with any refusal showing; if
// so, it closes and a pass is requested.
void InventoryMenu::equipSelectedItem(SuperItem* item) {
    Player* player = player_.get();
    const std::string refusal = player->changeEquipItem(item, ItemSlotAutomatic, false);
    if (!refusal.empty()) {
        showMessage(refusal);
    }
    closeToolTip();
    refresh();
    if (!player->isEquipped(item)) {
        return;
    }
    close();
    VTLMessage* message = VTLMessage::create(MessageTypePassRequested);
    message->setObjectForArg(player, MessageArgActor);
    message->setObjectForArg(
        engine::String::create(formattedText("%s took a turn equipping %s.",
                                             stringForPlayerClass(player->getPlayerClass()), itemWord(item))),
        MessageArgText);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// Unlike equipping, this leaves the menu open and posts no pass request of its own. The refresh
// moves the item's sprite out of its slot.
void InventoryMenu::unequipSelectedItem(SuperItem* item) {
    Player* player = player_.get();
    closeToolTip();
    if (static_cast<int>(player->getInventory()->count()) > kFullInventory) {
        showMessage("Inventory Full");
        return;
    }
    player->unequipItem(item, -1);
    refresh();
}

void InventoryMenu::useSelectedItem(SuperItem* item) {
    Player* player = player_.get();
    closeToolTip();
    close();
    itemConsumed(item, player);
    // The count is not lowered here. The item is removed only if nothing is left of it after
    // itemConsumed.
    if (item->getCount() <= 0) {
        player->getInventory()->removeObject(item);
    }
}

// Only asks for the throw: the item is still in the inventory when the message is posted, and this
// method doesn't remove it.
void InventoryMenu::throwSelectedItem(SuperItem* item) {
    Player* player = player_.get();
    closeToolTip();
    close();
    postItemMessage(MessageTypeThrowItemRequested, player, item);
}

// The item leaves the inventory only once it lies on the level.
void InventoryMenu::dropSelectedItem(SuperItem* item) {
    Player* player = player_.get();
    if (dropItemOnMap(item, player->getMapPoint())) {
        player->getInventory()->removeObject(item);
    }
    closeToolTip();
    refresh();
}

void InventoryMenu::eatSelectedItem(SuperItem* item) {
    Player* player = player_.get();
    close();
    closeToolTip();
    // Only a Bruiser gains stats and belly here. For other classes the item is just used up, with
    // the same sound and message.
    if (player->getPlayerClass() == PlayerClassBruiser) {
        feedBruiser(player, item);
    }
    takeOnePiece(player, item);
    playSoundEffect("item_eat.wav");
    // The item may have left the inventory by now, but the scheduled action's reference keeps it
    // alive for this message.
    postItemMessage(MessageTypeItemUseTriggered, player, item);
}

// A Bruiser grows on what it eats: weapons make it stronger at a quarter of its health, armour and
// shields raise its health, rings its energy; everything fills the belly by the item's value.
void InventoryMenu::feedBruiser(Player* player, SuperItem* item) {
    // Even a nearly worthless item feeds 5: a value of 3 counts as 5, while 12 stays 12.
    const float food = static_cast<float>(std::max(item->getTotalShopValue(), 5));
    const std::string& name = player->getName();
    if (item->isWeapon()) {
        postStatChange(player, "strength", 0.34f);
        // The loss is a quarter of the current health, not of the maximum: at 40 health it is 10.
        postStatChange(player, "health", -(player->getHealth() / 4.0f));
        postLogText(formattedText("%s's stength increased.", name.c_str()).c_str());
    } else if (item->isArmor() || item->isShield()) {
        postStatChange(player, "maxHealth", item->isArmor() ? 2.0f : 1.0f);
        postLogText(formattedText("%s's max health increased.", name.c_str()).c_str());
    } else if (item->isRing()) {
        postStatChange(player, "maxEnergy", 1.0f);
        postLogText(formattedText("%s's max energy slightly increased.", name.c_str()).c_str());
    }
    postStatChange(player, "belly", food);
}

// Takes one from the count and removes the item from the inventory when none is left, so an item
// with a count of 1 goes at once.
void InventoryMenu::takeOnePiece(Player* player, SuperItem* item) {
    item->setCount(item->getCount() - 1);
    if (item->getCount() <= 0) {
        player->getInventory()->removeObject(item);
    }
}

// Expects a cursor from 1 to 9, which draw checks first; other values would give a point that
// belongs to no slot or cell.
engine::Vec2 InventoryMenu::cursorCentre() const {
    if (cursor_ >= 1 && cursor_ <= kEquipmentSlots) {
        return kSlotLooks[cursor_ - 1].position;
    }
    return positionAtIndex(cursor_ - kFirstCell);
}

// Draws only the page dots and the cursor outline; the rest of the menu consists of child nodes.
void InventoryMenu::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    engine::CustomDrawing drawing(renderer, *this, "InventoryMenu", nodeToWindow);
    const engine::Vec2 bottom(kGridCentre.x, kGridCentre.y - cellSize_.height);
    const float w = cellSize_.width;
    // One dot stands for each page before the current one on the left and each page after it on
    // the right: page 1 gives 0 and 3, page 3 gives 2 and 1. The clamp also keeps the loops within
    // the three offsets below.
    const int leftDots = std::clamp(page_ - 1, 0, 3);
    const int rightDots = std::clamp(kPagerPages - page_, 0, 3);
    // The second dot sits 6 below the first, and the third 12 below it and 6 toward the grid's
    // centre. The right side mirrors the left.
    const engine::Vec2 leftSteps[3] = {
        {0.0f, 0.0f}, {0.0f, -kPageDotStep}, {kPageDotStep, -2.0f * kPageDotStep}};
    const engine::Vec2 rightSteps[3] = {
        {0.0f, 0.0f}, {0.0f, -kPageDotStep}, {-kPageDotStep, -2.0f * kPageDotStep}};
    auto dot = [&](const engine::Vec2& corner) {
        drawing.drawSolidRect(corner, engine::Vec2(corner.x + kPageDot, corner.y + kPageDot), pageDotColour_);
    };
    for (int index = 0; index < leftDots; ++index) {
        dot(engine::Vec2(bottom.x - w + 8.0f + leftSteps[index].x, bottom.y + 13.0f + leftSteps[index].y));
    }
    for (int index = 0; index < rightDots; ++index) {
        // The 11 is the left side's margin of 8 plus the dot's width of 3, as a dot is drawn
        // rightward from its corner; both sides thus keep 8 from the edge.
        dot(engine::Vec2(bottom.x + w - 11.0f + rightSteps[index].x, bottom.y + 13.0f + rightSteps[index].y));
    }
    if (cursor_ < 1 || cursor_ > 9) {
        return;
    }
    const engine::Vec2 centre = cursorCentre();
    const engine::Vec2 from(centre.x - kCursorFrame / 2.0f, centre.y - kCursorFrame / 2.0f);
    const engine::Vec2 to(centre.x + kCursorFrame / 2.0f, centre.y + kCursorFrame / 2.0f);
    const struct {
        float width;
        engine::Color4F colour;
    } outlines[] = {
        {8.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
        {6.0f, {32.0f / 255.0f, 32.0f / 255.0f, 32.0f / 255.0f, 1.0f}},
        {4.0f, {92.0f / 255.0f, 84.0f / 255.0f, 88.0f / 255.0f, 1.0f}},
    };
    // The widest and darkest outline goes first, so each narrower, lighter one leaves a rim of the
    // one beneath it visible.
    for (const auto& outline : outlines) {
        drawing.setLineWidth(outline.width);
        drawing.drawRect(from, to, outline.colour);
    }
    drawing.setLineWidth(1.0f);
}
