#pragma once

#include "engine/base/WeakRef.h"
#include "svn/loop/ActorController.h"

class Monster;
class VTLMessage;

// The actor controller of a monster. It shows the monster's "Love" and "Peace" traits as bobbing icons
// over its sprite and gives a dead monster its corpse clean-up, once per death.
class MonsterController : public ActorController {
public:
    static constexpr float kTraitIconX = 40.0f;
    static constexpr float kTraitIconY = 32.0f;
    static constexpr float kBobHeight = 12.0f;
    static constexpr float kBobSeconds = 0.8f;

    static MonsterController* create(Monster* monster);

    Monster* getMonster() const;

    // The actor controller's death handling, then the corpse clean-up (21 with a fresh
    // MonsterDeathController). A second call for the same death does nothing.
    void actorDied(VTLMessage* message) override;

private:
    explicit MonsterController(Monster* monster);
    void addTraitIcons(Monster* monster);

    engine::WeakRef<Monster> monster_;
    bool corpseCleanupPosted_ = false;
};
