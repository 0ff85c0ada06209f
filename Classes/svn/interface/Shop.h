#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/interface/HudElementBg.h"
#include "svn/interface/VTLItemToolTip.h"
#include "svn/loop/MenuResponder.h"

class Player;
class SuperItem;

// The shopkeeper's full-window overlay: the level's stock in two rows of three cells, the gold of all
// players together and the selected item's tooltip with its price. A purchase is paid from the pooled
// gold, the players in slot order, and the item is laid on the buyer's cell. The whole node is drawn at
// scale 1.5. The buyer is not held; once it is gone the shop ignores presses.
class Shop : public engine::Node, public MenuResponder {
public:
    static constexpr int kCells = 6;

    static Shop* createShop();

    // Remembers the buyer, shows the shop and slides the shopkeeper in; nothing while visible.
    void open(Player* buyer);
    // Posts 51 with the buyer and hides; nothing while hidden.
    void close();
    bool isOpen() const { return isVisible(); }

    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton) override {}
    void updateItems();
    void updateSelectedItem();
    void updateGoldLabel();
    // One of the shopkeeper's three lines, drawn at random.
    void quabbusSound();

    // The centre of cell 0 to 5 in the shop's own points.
    engine::Vec2 positionForMenuItem(int index) const;
    static HudElementBg* createMenuItemBG();
    // The gold of every player in the level's slots, summed without overflow.
    static std::int64_t pooledGold();

    int getSelection() const { return selection_; }
    const std::vector<engine::RefPtr<engine::Node>>& getCells() const { return cells_; }
    VTLItemToolTip* getToolTip() const { return toolTip_.get(); }
    engine::Label* getCostLabel() const { return costLabel_.get(); }
    engine::Label* getGoldLabel() const { return goldLabel_.get(); }
    engine::Sprite* getShopkeeper() const { return shopkeeper_.get(); }

private:
    Shop() = default;
    bool init() override;
    void addTitle();
    engine::Array* stock() const;
    void buySelectedItem();
    static void payFromPlayers(int price);

    engine::RefPtr<engine::Sprite> shopkeeper_;
    int selection_ = 0;
    engine::WeakRef<Player> buyer_;
    std::vector<engine::RefPtr<engine::Node>> cells_;
    engine::RefPtr<VTLItemToolTip> toolTip_;
    engine::RefPtr<engine::Label> costLabel_;
    engine::RefPtr<engine::Label> goldLabel_;
    engine::Size windowPixels_;
    engine::Size windowPoints_;
};
