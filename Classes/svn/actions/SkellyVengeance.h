#pragma once

#include <cstdint>

#include "svn/actions/Attack.h"

// The Scoundrel's finisher: a melee blow that spends the kills the Scoundrel made with backstabs, 10
// plus 6 x level x kills magic damage, critical only as a backstab. The weapon fades out and the level
// dims for the slow blow (it connects at 1.3 s and ends at 2.6 s); the dimming lasts beyond it.
class SkellyVengeance : public Attack {
public:
    // Reads no parameters and probes no damage, so building it spends no kills.
    static SkellyVengeance* create(Actor* actor, TurnActionModel* model);

    void beginExecution() override;
    // Refused, with a log line, without a backstab kill to spend.
    float utilityOfExecution() override;
    void attackAnimConnected() override;
    _dmgType getDamageType() override;
    void shouldCrit(bool* critical, bool* backstab) override;
    // Spends the kills.
    float calculateDamageAtLocation(MapPoint cell) override;
    float getTimeUntilAttackConnects() override;
    std::string getAttackAnimName() override;

protected:
    friend class TurnAction;
    SkellyVengeance() = default;

private:
    void setWeaponOpacity(std::uint8_t opacity);
};
