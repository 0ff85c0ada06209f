#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/MonsterDeathModel.h"

// Counts a corpse's decay down once per turn. A dead monster ends no actions of its own, so the
// countdown that other controllers run on their actor's action end (20) runs here at every turn end
// (32) instead.
class MonsterDeathController : public BuffController {
public:
    MonsterDeathController() = default;

    // A fresh controller holding one new model, to be posted to the dead monster with message 21.
    static MonsterDeathController* createMonsterDeathController();
    // Restore.
    static MonsterDeathController* createMonsterDeathController(engine::Array* models, Actor* actor);

    // The base's 20, then 32.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
};
