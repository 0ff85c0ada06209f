/*
 * Builds and runs the overlay in which the stock of the level's map is shown and bought. What is
 * on display is derived afresh from the map's stock, the players' gold and selection_, both on
 * opening and after a button press, so no second record of items or prices has to be kept in step.
 * updateItems() has to run before updateSelectedItem(), because it replaces the cells that the
 * latter scales. A purchase drops the item first and then charges the players through
 * payFromPlayers().
 */
#include "svn/interface/Shop.h"

#include <algorithm>
#include <limits>

#include "engine/actions/EaseSineOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/time/Director.h"
#include "svn/core/FormattedText.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/interface/ButtonGroup.h"
#include "svn/interface/MaskNode.h"
#include "svn/interface/MenuSupport.h"
#include "svn/items/ItemDropping.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kShopScale = 1.5f;
constexpr float kCellStep = 72.0f;
constexpr float kSelectedCellScale = 1.3f;
constexpr float kShopkeeperSlideSeconds = 0.4f;
constexpr std::uint8_t kDimOpacity = 192;
constexpr engine::Color3B kAffordableColour{10, 10, 10};
constexpr engine::Color3B kTooDearColour{255, 12, 12};
constexpr engine::Color3B kGoldColour{255, 215, 0};

// Narrows a 64-bit amount of gold to int, stopping at the limits instead of wrapping. Two players
// with 2000000000 gold each pool 4000000000, which the gold label then shows as 2147483647.
int clampedToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

Shop* Shop::createShop() {
    auto* shop = new Shop();
    shop->init();
    shop->autorelease();
    return shop;
}

bool Shop::init() {
    const engine::Director& director = engine::Director::getInstance();
    windowPixels_ = director.getWinSizeInPixels();
    windowPoints_ = director.getWinSize();
    setVisible(false);
    if (MaskNode* mask = MaskNode::create(0.0f, 0.0f, 0.0f, 0.0f)) {
        mask->getOverlay()->setOpacity(kDimOpacity);
        addChild(mask);
    }
    addTitle();
    engine::Sprite* backdrop = engine::Sprite::create("mask-node.png");
    backdrop->setPosition(windowPixels_.width / 4.0f, windowPixels_.height / 2.0f);
    backdrop->setColor(engine::Color3B{0, 0, 0});
    backdrop->setOpacity(kDimOpacity);
    backdrop->setScale(20.0f);
    addChild(backdrop, -1);
    shopkeeper_ = engine::Sprite::create("quabbus.png");
    shopkeeper_->setAnchorPoint(engine::Vec2(0.5f, 0.125f));
    shopkeeper_->setScale(1.25f);
    addChild(shopkeeper_.get());
    setScale(kShopScale);
    return true;
}

void Shop::addTitle() {
    engine::Label* title =
        createMenuLabel("Quabbus' House of Knock-offs", 32.0f, engine::Size(256.0f, 92.0f),
                        engine::TextHAlignment::Center, engine::TextVAlignment::Center, engine::Color3B{});
    title->setPosition(windowPixels_.width / 4.0f, windowPixels_.height / 2.0f + 60.0f);
    engine::Label* hint =
        createMenuLabel("(Press 'B' to leave the shop)", 14.0f, engine::Size(128.0f, 64.0f),
                        engine::TextHAlignment::Center, engine::TextVAlignment::Center, engine::Color3B{});
    hint->setPosition(128.0f, -10.0f);
    title->addChild(hint);
    addChild(title);
}

engine::Vec2 Shop::positionForMenuItem(int index) const {
    // Remainder and integer division turn the index into a column and a row, rows counting
    // downwards. Cell 4 is column 1 of row 1, so it lies at width / 8 + 92 and height / 4 + 28.
    // The tooltip is placed relative to that cell, the gold label relative to cell 1.
    return engine::Vec2(windowPoints_.width / 8.0f + static_cast<float>(index % 3) * kCellStep + 20.0f,
                        windowPoints_.height / 4.0f + 100.0f - static_cast<float>(index / 3) * kCellStep);
}

HudElementBg* Shop::createMenuItemBG() {
    return HudElementBg::create(engine::Size(40.0f, 40.0f), false);
}

engine::Array* Shop::stock() const {
    VTLMap* map = VTLMap::getSharedMap();
    return map != nullptr ? map->getShopItems() : nullptr;
}

std::int64_t Shop::pooledGold() {
    const VTLMap* map = VTLMap::getSharedMap();
    std::int64_t gold = 0;
    if (map != nullptr) {
        // A slot may be empty and then adds nothing. Prices are compared with this 64-bit sum, so
        // the clamping done for the label has no effect on what can be bought.
        for (const engine::RefPtr<Player>& player : map->getPlayers()) {
            gold += player ? player->getGold() : 0;
        }
    }
    return gold;
}

void Shop::open(Player* buyer) {
    if (isVisible()) {
        return;
    }
    // selection_ is left alone, so the shop reopens on the cell chosen last.
    buyer_ = buyer;
    setVisible(true);
    const engine::Size& keeper = shopkeeper_->getContentSize();
    // A slide from an earlier visit may still be running and would go on shifting the sprite. The
    // start is set anew because MoveBy is relative: the sprite begins one width right of the
    // window's quarter and ends 0.7 widths right of it, rising from minus its height to 0.
    shopkeeper_->stopAllActions();
    shopkeeper_->setPosition(windowPixels_.width / 4.0f + keeper.width, -keeper.height);
    shopkeeper_->runAction(engine::EaseSineOut::create(
        engine::MoveBy::create(kShopkeeperSlideSeconds, engine::Vec2(-0.3f * keeper.width, keeper.height))));
    quabbusSound();
    updateGoldLabel();
    updateItems();
    updateSelectedItem();
}

void Shop::close() {
    if (!isVisible()) {
        return;
    }
    postResponderPopped(buyer_.get());
    setVisible(false);
}

void Shop::quabbusSound() {
    playSoundEffect(formattedText("quabbus-out-%i.wav", randomInt(1, 3)).c_str());
}

void Shop::updateItems() {
    for (const engine::RefPtr<engine::Node>& cell : cells_) {
        cell->removeFromParentAndCleanup(true);
    }
    cells_.clear();
    engine::Array* items = stock();
    // At most kCells items are shown: a stock of 8 gives 6, and a stock of 2 leaves the cells from
    // index 2 on without a picture.
    const int stocked =
        items != nullptr ? static_cast<int>(std::min<std::size_t>(items->count(), kCells)) : 0;
    for (int index = 0; index < kCells; ++index) {
        HudElementBg* cell = createMenuItemBG();
        cell->setPosition(positionForMenuItem(index));
        if (index < stocked) {
            if (auto* item = items->objectAtIndexAs<SuperItem>(static_cast<std::size_t>(index))) {
                engine::Sprite* picture = createCrispPicture("items.png");
                showSpriteFrame(picture, numberedFrameName("items", item->getInvIndex()));
                cell->addChild(picture, 1);
            }
        }
        addChild(cell);
        cells_.emplace_back(cell);
    }
}

void Shop::updateSelectedItem() {
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        cells_[index]->setScale(static_cast<int>(index) == selection_ ? kSelectedCellScale : 1.0f);
    }
    if (toolTip_) {
        toolTip_->removeFromParentAndCleanup(true);
        toolTip_ = nullptr;
    }
    // The cost label was content of the tooltip just removed. Clearing it here makes
    // getCostLabel() return null when the selected cell turns out to be empty and the method
    // leaves early.
    costLabel_ = nullptr;
    engine::Array* items = stock();
    if (items == nullptr || selection_ >= static_cast<int>(std::min<std::size_t>(items->count(), kCells))) {
        return;
    }
    auto* item = items->objectAtIndexAs<SuperItem>(static_cast<std::size_t>(selection_));
    if (item == nullptr) {
        return;
    }
    toolTip_ = VTLItemToolTip::createWithItem(item, buyer_.get(), nullptr);
    const engine::Vec2 below = positionForMenuItem(4);
    toolTip_->setPosition(below.x, below.y - 120.0f);
    toolTip_->hideCloseButton();
    const int price = item->getTotalShopValue();
    const bool affordable = pooledGold() >= price;
    costLabel_ = createMenuLabel(formattedText("Cost: %i", price), 12.0f, engine::Size(64.0f, 12.5f),
                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center,
                                 affordable ? kAffordableColour : kTooDearColour);
    costLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    toolTip_->addContent(costLabel_.get());
    // Leaving out the button does not block the purchase by itself; buySelectedItem() makes its
    // own price check.
    if (affordable) {
        ButtonGroup::ButtonIcons icons = ButtonGroup::noButtons();
        icons[ButtonGroup::Buy] = OuyaButtonO;
        toolTip_->addButtons(ButtonGroup::create(1, icons));
    }
    addChild(toolTip_.get());
}

void Shop::updateGoldLabel() {
    const std::string text = formattedText("Total Gold: %i", clampedToInt(pooledGold()));
    if (goldLabel_) {
        goldLabel_->setString(text);
        return;
    }
    goldLabel_ = createMenuLabel(text, 18.0f, engine::Size(128.0f, 32.0f), engine::TextHAlignment::Center,
                                 engine::TextVAlignment::Center, kGoldColour);
    const engine::Vec2 above = positionForMenuItem(1);
    goldLabel_->setPosition(above.x, above.y + 60.0f);
    addChild(goldLabel_.get());
}

void Shop::buttonPressed(_ouyaControllerButton button) {
    if (!buyer_) {
        return;
    }
    switch (button) {
        // Up and down do the same in a grid of two rows: 1 becomes 4, and 4 becomes 1. This stays
        // within 0 to 5, so only left and right can need the correction below.
        case OuyaButtonDpadUp:
        case OuyaButtonDpadDown:
            selection_ += selection_ > 2 ? -3 : 3;
            break;
        case OuyaButtonDpadRight:
            selection_ += 1;
            break;
        case OuyaButtonDpadLeft:
            selection_ -= 1;
            break;
        case OuyaButtonO:
            buySelectedItem();
            break;
        case OuyaButtonA:
            close();
            break;
        default:
            break;
    }
    // Stepping off either end of the grid wraps within that row: left from 0 gives -1 and then 2,
    // right from 5 gives 6 and then 3. Between the rows nothing wraps, so right from 2 goes on to
    // 3.
    if (selection_ < 0) {
        selection_ += 3;
    } else if (selection_ > kCells - 1) {
        selection_ -= 3;
    }
    updateItems();
    updateSelectedItem();
    updateGoldLabel();
}

// The stock and the gold change only once the item lies on the level.
void Shop::buySelectedItem() {
    engine::Array* items = stock();
    Player* buyer = buyer_.get();
    if (items == nullptr || buyer == nullptr ||
        selection_ >= static_cast<int>(std::min<std::size_t>(items->count(), kCells))) {
        return;
    }
    // This reference keeps the item alive through the purchase: removeObject() gives up the
    // stock's hold on it, yet its price is read once more afterwards.
    engine::RefPtr<SuperItem> item(items->objectAtIndexAs<SuperItem>(static_cast<std::size_t>(selection_)));
    if (!item || pooledGold() < item->getTotalShopValue()) {
        return;
    }
    quabbusSound();
    if (dropItemOnMap(item.get(), buyer->getMapPoint())) {
        items->removeObject(item.get());
        payFromPlayers(item->getTotalShopValue());
    }
    updateGoldLabel();
    updateItems();
    updateSelectedItem();
}

// Slot by slot, each player pays all it has while that is less than what is left to pay.
void Shop::payFromPlayers(int price) {
    // For a price of 50 with 30 and 40 gold in the first two slots, the first player pays 30 and
    // the second the remaining 20, keeping 20. The map is used without a test because the caller
    // took its stock from it, and the caller has also checked that the pooled gold covers the
    // price.
    const VTLMap* map = VTLMap::getSharedMap();
    std::int64_t remaining = price;
    for (const engine::RefPtr<Player>& player : map->getPlayers()) {
        if (remaining <= 0) {
            break;
        }
        if (!player) {
            continue;
        }
        const std::int64_t paid = std::min<std::int64_t>(player->getGold(), remaining);
        player->setGold(clampedToInt(player->getGold() - paid));
        remaining -= paid;
    }
}
