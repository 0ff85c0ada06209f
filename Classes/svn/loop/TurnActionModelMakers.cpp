/*
 * Builds the standard turn action models, each as a new object, so a caller can change the one it
 * gets without touching another. The named makers go through makeTurnActionModel, which sets the
 * shared fields, and then add only what differs: a self-only flag, an energy cost or text
 * parameters. The bite starts from the attack maker instead. Models are autoreleased, so code that
 * keeps one has to retain it.
 */
#include "svn/loop/TurnActionModelMakers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

const char* flagParam(bool flag) {
    return flag ? "1" : "0";
}

// A std::string cannot be built from a null pointer, so a null name becomes an empty one.
const char* textOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

int energyCostFromText(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const long value = std::strtol(text, nullptr, 10);
    // Text without digits gives 0. Where long has 64 bits, "3000000000" fits it but not an int, so
    // the clamp returns 2147483647 instead of a wrapped value.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

TurnActionModel* makeTurnActionModel(const char* name, int numResponses, int targetingType, int phaseType,
                                     int level) {
    auto* model = new TurnActionModel(textOrEmpty(name));
    model->autorelease();
    model->numResponses = numResponses;
    model->targetingType = targetingType;
    model->phaseType = static_cast<TurnActionPhaseType>(phaseType);
    model->level = level;
    return model;
}

TurnActionModel* makePassTurnActionModel() {
    TurnActionModel* model = makeTurnActionModel("Pass", 0, 0, TurnActionPhasePass, 0);
    model->onlyAffectingSelf = true;
    return model;
}

TurnActionModel* makeMoveTurnActionModel() {
    TurnActionModel* model = makeTurnActionModel("Move", 0, 0, TurnActionPhaseMovement, 0);
    model->onlyAffectingSelf = true;
    return model;
}

TurnActionModel* makeAttackTurnActionModel(const char* energyCost) {
    TurnActionModel* model = makeTurnActionModel("Attack", 1, 3, TurnActionPhaseAction, 0);
    model->energyCost = energyCostFromText(energyCost);
    return model;
}

TurnActionModel* makeBiteTurnActionModel() {
    // The text "0" makes the energy cost 0; the single impact and the enemy targeting stay those
    // of the attack.
    TurnActionModel* model = makeAttackTurnActionModel("0");
    model->onlyAffectingSelf = true;
    return model;
}

TurnActionModel* makeRangedAttackTurnActionModel(const char* animationPrefix, const char* energyCost,
                                                 const char* projectileName, bool useWeapon,
                                                 const char* ammunitionName, const char* areaEffectName,
                                                 const char* areaEffectMaskName, bool marksman) {
    TurnActionModel* model = makeTurnActionModel("RangedAttack", 1, 3, TurnActionPhaseAction, 0);
    model->energyCost = energyCostFromText(energyCost);
    // The texts carry no labels, so one inserted in the middle would shift the position of those
    // after it.
    model->addParam(animationPrefix);
    model->addParam(projectileName);
    model->addParam(flagParam(useWeapon));
    model->addParam(ammunitionName);
    model->addParam(areaEffectName);
    model->addParam(areaEffectMaskName);
    model->addParam(flagParam(marksman));
    return model;
}

TurnActionModel* makeSwapPlacesTurnActionModel() {
    TurnActionModel* model = makeTurnActionModel("Swap Places", 1, 4, TurnActionPhasePreMove, 0);
    model->onlyAffectingSelf = true;
    return model;
}

TurnActionModel* makeUseItemTurnActionModel() {
    return makeTurnActionModel("Use Item", 0, 0, TurnActionPhaseAction, 0);
}
