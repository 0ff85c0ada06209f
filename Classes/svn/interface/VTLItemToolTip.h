#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/interface/VTLToolTip.h"

class Player;
class SuperItem;

// The panel that describes one item: its name as the title, then rows for its description, its effect
// lines, who may use or wear it, a weapon's kind, damage, critical hits, accuracy and the player's
// experience with it, and the armour numbers. With a comparison item (the one the player would replace)
// each number carries an up arrow when the shown item is better and a down arrow when it is worse.
//
// Rows are filled once, when the tooltip is made; the caller adds the buttons afterwards.
class VTLItemToolTip : public VTLToolTip {
public:
    // Highest weapon proficiency level, and so the most markers a row shows.
    static constexpr int kMaxProficiencyMarkers = 3;

    // A new autoreleased tooltip of the item for the player, compared with `comparison` when there is
    // one. Without an item it is an empty tooltip and a log line; without a player no class may use
    // the item, nobody has heavy armaments and no markers show.
    static VTLItemToolTip* createWithItem(SuperItem* item, Player* player, SuperItem* comparison);

    // A row of text: "PixAntiqua.ttf" at 12 points in the given box (0 x 0 fits the text), left
    // aligned, the text at the bottom of the box, black.
    static engine::Label* createUILabelWithText(const std::string& text, const engine::Size& size);
    // "tool-tip-up-arrow.png" for a difference of 1 or more, "tool-tip-down-arrow.png" for a negative
    // one, an empty node for 0.
    static engine::Node* diffArrow(int difference);
    // One "AptitudeMarker.png" per level, at most kMaxProficiencyMarkers: the first is the row, the
    // second is centred one and a half marker widths left of its centre, the third as far right.
    // None for level 0 or below.
    static engine::Sprite* createProficiencyMarkers(int level);

    // Nothing for an empty text; else a 160 x 40 row of it, black when `allowed` and red otherwise.
    void addClassRestrictionLabel(const std::string& text, bool allowed);
    // Appends the node to the content column and to the detail rows.
    void addDetailedContent(engine::Node* node);
    // The "Dmg: " line of the item's weapon damage, compared when there is a comparison item; the bare
    // line without an item.
    engine::Label* createDamageView() const;

    SuperItem* getItem() const { return item_.get(); }
    SuperItem* getComparisonItem() const { return comparison_.get(); }
    Player* getPlayer() const { return player_.get(); }
    const std::vector<engine::RefPtr<engine::Node>>& getDetailRows() const { return detailRows_; }

protected:
    VTLItemToolTip() = default;
    bool initWithItem(SuperItem* item, SuperItem* comparison);

private:
    void addEffectLines();
    void addConsumptionRow();
    void addEquipRestrictionRow();
    void addWeaponRows();
    void addCritLine();
    void addAccuracyLine();
    void addProficiencyRow();
    void addArmorRows();
    void addClosingLines();

    engine::RefPtr<SuperItem> item_;
    engine::RefPtr<SuperItem> comparison_;
    // The tooltip only reads the player while it is filled; it neither owns nor outlives it.
    engine::WeakRef<Player> player_;
    std::vector<engine::RefPtr<engine::Node>> detailRows_;
};
