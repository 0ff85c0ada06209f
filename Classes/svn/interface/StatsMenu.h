#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "svn/interface/BuffList.h"
#include "svn/interface/VTLToolTip.h"
#include "svn/loop/MenuResponder.h"

class Player;

// A player's stats overlay: one panel titled with the player's level and name, with the portrait and
// bars, the world and level, eight stats in two columns, the run's score and the player's effects.
// The values are taken when the menu opens; only the bars follow the player while it is open. The
// d-pad walks the effects, A closes. The player is not held; once it is gone the menu ignores presses.
class StatsMenu : public engine::Node, public MenuResponder {
public:
    static StatsMenu* create(Player* player);

    // A visible menu closes instead; a hidden one shows a freshly built panel.
    void open();
    // Drops the panel, posts 48 and then 51 with the player, and hides.
    void close();

    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton) override {}

    VTLToolTip* getToolTip() const { return toolTip_.get(); }
    BuffList* getBuffList() const { return buffList_.get(); }

    // A label of the stats panel: the font at 12 points in the box (0 × 0 fits the text), left and top
    // aligned, black.
    static engine::Label* createLabel(const std::string& text, const engine::Size& box);
    // "Bandit Hole", "Dungeon" and "Hell" for worlds 1 to 3, "Moon" for any other.
    static const char* currentWorld();
    static int currentLevelInWorld();

private:
    StatsMenu() = default;
    bool initWithPlayer(Player* player);
    void buildToolTip(Player* player);
    void addStatRow(const std::string& left, int leftValue, const std::string& right, int rightValue);

    engine::WeakRef<Player> player_;
    engine::RefPtr<VTLToolTip> toolTip_;
    engine::RefPtr<BuffList> buffList_;
};
