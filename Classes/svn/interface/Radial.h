#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/loop/MenuResponder.h"

class Player;
class Skill;
class TurnActionModel;

// A player's quick wheel of active skills: the class's wheel picture with an icon per skill, each on
// its own button (U, O, Y, L1, R1, R2 by place). An unbought skill hides its icon, one that cannot be
// used now shows it greyed. A skill's button closes the wheel and, when the skill may be used now,
// asks the player's controller for it (13); A only closes. The player is not held; once it is gone
// the wheel ignores presses.
class Radial : public engine::Node, public MenuResponder {
public:
    struct Entry {
        engine::RefPtr<Skill> skill;
        engine::RefPtr<engine::Sprite> icon;
        int iconIndex = 0;
    };

    static Radial* create(Player* player);

    // Whether a request for the model goes to the player's controller: it is bought (level not 0), the
    // player has the energy and belly for it and health strictly above its health cost, the player is
    // not limited to acting on itself or the model is self-only, and a once-per-level model is still
    // unused on the current level. Every request of a skill on a player's behalf makes these checks.
    static bool canRequestSkill(Player* player, TurnActionModel* model);

    // Shows, hides and greys the icons for the skills' levels and costs now, then shows the wheel.
    void open();
    // Hides the wheel and posts 51 with the player.
    void close();
    bool isOpen() const { return isVisible(); }
    // Closes first; then asks for the skill at that place when it may be used.
    void requestSkillAtIndex(int position);

    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton) override {}

    // The skills with icons, by place.
    const std::vector<Entry>& getEntries() const { return entries_; }
    engine::Sprite* getWheel() const { return wheel_.get(); }

private:
    Radial() = default;
    bool initWithPlayer(Player* player);
    void addIcons(Player* player);
    void orderEntries();

    engine::WeakRef<Player> player_;
    engine::RefPtr<engine::Sprite> wheel_;
    std::vector<engine::Vec2> slotPositions_;
    std::vector<Entry> entries_;
};
