#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "svn/Types.h"
#include "svn/core/DescribedObject.h"

// The shareable description a turn action is built from: its name (which picks the action class), how it
// targets, the phase it runs in, how many impacts it reports, its costs and its text parameters.
// Saved as type 58.
class TurnActionModel : public engine::Ref, public DescribedObject {
public:
    // Named "Turn Action"; restoring a save fills in the rest.
    TurnActionModel();
    explicit TurnActionModel(std::string name);

    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int getTargetingType() const { return targetingType; }
    int getNumResponses() const { return numResponses; }
    // Negative levels are ignored.
    void setLevel(int newLevel);
    void addParam(const char* param);

    // Marks a once-per-level model used on the given level; other models are left as they are.
    void useForThisLevel(int levelNum);
    // Whether a once-per-level model was used on the given level. Asking with another level than the
    // last use clears the mark first.
    bool getUsedThisLevel(int levelNum);

    // A new autoreleased model for an active player skill; an unknown name gives the "Pass" model.
    static TurnActionModel* buildPlayerSkillTaM(const char* name);
    // A new autoreleased model for a monster ability, or null for an unknown name.
    static TurnActionModel* buildMonsterAbilityTaM(const char* name);
    // The smoke bomb: a ranged throw that leaves a 3x3 cloud.
    static TurnActionModel* buildSmokeBombTurnActionModel();

    int getSerializeableType() const override { return 58; }

    // Targeting values: 0 none (the actor itself), 1 an enterable cell or any actor, 2 an enterable cell,
    // 3 an enemy below team 4, 4 an ally.
    int targetingType = 0;
    // The second target of two-target actions.
    int secondaryTargetingType = 0;
    bool targetingRequiresLineOfSight = true;
    // How many impact reports the turn engine waits for.
    int numResponses = 0;
    TurnActionPhaseType phaseType = TurnActionPhaseAction;
    // False: a player's use runs at once, outside the turn.
    bool takesTurnForPlayer = true;
    std::vector<std::string> params;
    bool usedThisLevel = false;
    int lastLevelUsed = 0;
    bool oneUsePerLevel = false;
    bool onlyAffectingSelf = false;
    int level = 0;
    int energyCost = 0;
    int bellyCost = 0;
    int healthCost = 0;

protected:
    // Every field under its own name; integers only when not 0, flags only when set, so a saved
    // false line of sight or a saved phase 0 reads back as saved. A phase outside the four reads as
    // the action phase.
    void describe(RecordArchive& archive) override;

private:
    std::string name_;
};
