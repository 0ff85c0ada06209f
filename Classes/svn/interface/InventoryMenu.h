#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLDirection.h"
#include "svn/interface/VTLItemToolTip.h"
#include "svn/loop/MenuResponder.h"

class Player;
class SuperItem;

// A player's items: the five equipment slots on the left and the inventory as a paged 2 × 2 grid on
// the right. O on a slot or cell opens the item's tooltip with the actions it offers (equip, throw,
// use, drop, eat, unequip), each on its own button; A closes the tooltip, then the menu; L1 and R1
// turn the pages. A tooltip's action runs in the next frame's action update, never inside the press,
// and while one waits the tooltip takes no further press. Using, eating and throwing close the menu
// and hand the request on as a message; equipping costs the turn; unequipping and dropping keep the
// menu open. The player is not held; once it is gone the menu ignores presses.
class InventoryMenu : public engine::Node, public MenuResponder {
public:
    static constexpr int kItemsPerPage = 4;
    static constexpr int kEquipmentSlots = 5;
    // The cursor: 0 none, 1 to 5 the equipment slots, 6 to 9 the grid cells.
    static constexpr int kFirstCell = 6;
    // An inventory of more items than this is full as far as unequipping goes.
    static constexpr int kFullInventory = 15;

    enum class Action { Equip, Throw, Use, Drop, Eat, Unequip };
    struct OfferedAction {
        _ouyaControllerButton button;
        Action action;
    };

    static InventoryMenu* create(Player* player);

    // A visible menu closes instead; a hidden one shows and re-reads the inventory and equipment.
    void open();
    // Posts 51 with the player and hides.
    void close();
    bool isOpen() const { return isVisible(); }

    // One page on, unless this is the last page (the inventory's size over 4); one back, unless this is
    // the first. Either then refreshes.
    void nextPage();
    void prevPage();
    // Left turns back, right on; other directions do nothing.
    void paginate(_VTLDirection direction, Player* player);
    // The page's items in their cells, the pager icons and the equipment.
    void refresh();
    void refreshEquipment();
    // The centre of grid cell 0 to 3.
    engine::Vec2 positionAtIndex(int index) const;
    // Opens the tooltip of the item under the cursor, with its actions; nothing on an empty place.
    void selectItemAtIndex(int cursor);
    SuperItem* getSelectedItem() const { return selectedItem_.get(); }
    void deselectItem() { selectedItem_ = nullptr; }
    // Removes the tooltip and forgets it and its actions.
    void closeToolTip();
    // A closes the tooltip; another button runs its action, if it has one, in the next frame.
    void tooltipButtonPressed(_ouyaControllerButton button);

    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton) override {}

    // The page dots and the cursor's frame.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

    int getCursor() const { return cursor_; }
    int getPage() const { return page_; }
    const std::vector<engine::RefPtr<SuperItem>>& getPageItems() const { return pageItems_; }
    VTLItemToolTip* getToolTip() const { return toolTip_.get(); }
    const std::vector<OfferedAction>& getActions() const { return actions_; }
    engine::Label* getMessageLabel() const { return messageLabel_.get(); }
    bool isActionPending() const { return actionPending_; }

private:
    struct EquipmentSlot {
        engine::RefPtr<engine::Sprite> picture;
        engine::RefPtr<SuperItem> shown;
    };

    InventoryMenu() = default;
    bool initWithPlayer(Player* player);
    void addCellsAndPager();
    void addEquipmentSlots();
    void addLabels();
    int lastPage(Player* player) const;
    void moveCursor(_ouyaControllerButton button);
    engine::Vec2 cursorCentre() const;
    bool selectGridItem(Player* player, int index);
    bool selectEquippedItem(int slot);
    void offerGridActions(Player* player, SuperItem* item);
    void showToolTip(Player* player, SuperItem* comparison, bool gridItem);
    void scheduleAction(Action action, const engine::RefPtr<SuperItem>& item);
    void showMessage(const std::string& text);

    void equipSelectedItem(SuperItem* item);
    void unequipSelectedItem(SuperItem* item);
    void useSelectedItem(SuperItem* item);
    void eatSelectedItem(SuperItem* item);
    void throwSelectedItem(SuperItem* item);
    void dropSelectedItem(SuperItem* item);
    void feedBruiser(Player* player, SuperItem* item);
    void takeOnePiece(Player* player, SuperItem* item);

    engine::WeakRef<Player> player_;
    engine::Size cellSize_;
    int page_ = 1;
    std::vector<engine::RefPtr<SuperItem>> pageItems_;
    engine::RefPtr<engine::Sprite> leftPager_;
    engine::RefPtr<engine::Sprite> rightPager_;
    std::array<EquipmentSlot, kEquipmentSlots> equipment_;
    engine::Color4F pageDotColour_{67.0f / 255.0f, 67.0f / 255.0f, 60.0f / 255.0f, 1.0f};
    int cursor_ = 0;
    engine::RefPtr<SuperItem> selectedItem_;
    engine::RefPtr<VTLItemToolTip> toolTip_;
    std::vector<OfferedAction> actions_;
    engine::RefPtr<engine::Label> messageLabel_;
    bool actionPending_ = false;
};
