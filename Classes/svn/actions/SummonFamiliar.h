#pragma once

#include "svn/actions/SummonMonster.h"

// The Wizard's "Crystal Ball": the summoned ball joins his side, follows him and fades after its
// turns. It reads no custom offsets.
class SummonFamiliar : public SummonMonster {
public:
    static SummonFamiliar* create(Actor* actor, TurnActionModel* model);

    // The Wizard's team, the skill's level as strength, a life span, the Wizard as summoner and the
    // familiar's behaviour.
    void monsterSpawned(Actor* monster) override;

private:
    friend class TurnAction;
    SummonFamiliar() = default;
};
