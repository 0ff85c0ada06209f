#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"
#include "svn/core/VTLDirection.h"
#include "svn/interface/ButtonGroup.h"
#include "svn/interface/VTLToolTip.h"
#include "svn/items/Skill.h"
#include "svn/items/SkillLights.h"
#include "svn/loop/MenuResponder.h"

class Player;

// A player's skill tree: the nine slots of the class, each skill's icon with its level lights, the
// selected skill's panel and, when it can be bought now, its learn button, and the skill points left
// under "Credits". The d-pad walks the tree, O buys a level, A closes. Skills whose prerequisites are
// not met are dimmed. The player is not held; once it is gone the menu ignores presses.
class SkillsMenu : public engine::Node, public MenuResponder {
public:
    struct Entry {
        engine::RefPtr<Skill> skill;
        engine::RefPtr<engine::Sprite> icon;
        engine::RefPtr<SkillLights> lights;
    };

    static SkillsMenu* create(Player* player);

    // Lays out the icons, shows the selection and the availability, then the menu.
    void open();
    // Hides the menu and posts 51 with the player.
    void close();
    // Refreshes the whole view, then answers whether the menu is visible.
    bool isOpen();

    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton) override {}
    // Moves the selection along the tree; a place without a skill keeps it.
    void navigate(_VTLDirection direction);

    // Within its limit (or without one) with every prerequisite bought; in the tutorial only
    // "Teleport".
    bool isSkillAvailableForPurchase(Skill* skill) const;
    bool selectedSkillRestrictedInTutorial() const;
    // The first skill of the slot, or none.
    Skill* skillInSlot(_skillSlot slot) const;
    // The panel and the learn button of the selection.
    void skillSelected();
    // Dims, lights and credits, then the selection again.
    void updateAvailability();
    void updateSkillPositions();
    static engine::Vec2 getPositionForSkill(const Skill* skill);
    // The icon frame of the skill's slot, counted from 0.
    static int indexForSkill(const Skill* skill);
    static std::string getFrameFileName(int index, PlayerClass playerClass);

    // The dimmed icons, then the frames around the selection, between the children behind the menu
    // and those in front.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

    const std::vector<Entry>& getEntries() const { return entries_; }
    const std::vector<std::size_t>& getDimmedEntries() const { return dimmed_; }
    Skill* getSelectedSkill() const;
    VTLToolTip* getToolTip() const { return toolTip_.get(); }
    ButtonGroup* getLearnButtons() const { return learnButtons_.get(); }
    engine::Label* getCreditsLabel() const { return creditsLabel_.get(); }

private:
    SkillsMenu() = default;
    bool initWithPlayer(Player* player);
    void addEntry(Player* player, Skill* skill);
    void addTreeLines();
    bool prerequisitesMet(_skillSlot slot) const;
    bool canBuySelection() const;
    void buySelectedSkill();

    engine::WeakRef<Player> player_;
    PlayerClass playerClass_ = NoPlayerClass;
    std::vector<Entry> entries_;
    std::vector<std::size_t> dimmed_;
    engine::RefPtr<VTLToolTip> toolTip_;
    engine::RefPtr<ButtonGroup> learnButtons_;
    engine::RefPtr<engine::Label> creditsLabel_;
    std::optional<std::size_t> selection_;
};
