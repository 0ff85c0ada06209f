#pragma once

#include "svn/loop/TurnActionModel.h"

// The makers of the standard models. Each gives a new autoreleased model; fields they do not name keep
// the model's defaults. Energy texts are read as decimal integers the way atoi reads them (leading
// blanks, a sign, digits up to the first other character), clamped to the int range.

TurnActionModel* makeTurnActionModel(const char* name, int numResponses, int targetingType, int phaseType,
                                     int level);
TurnActionModel* makePassTurnActionModel();
TurnActionModel* makeMoveTurnActionModel();
TurnActionModel* makeAttackTurnActionModel(const char* energyCost);
// A melee attack for a transformation; named "Attack", so it builds a plain melee attack.
TurnActionModel* makeBiteTurnActionModel();
// Parameters, in order: the animation prefix, the projectile, "1"/"0" for using the weapon, the ammunition,
// the area effect, the area-effect mask, "1"/"0" for the marksman flag. Callers append triggered buffs after.
TurnActionModel* makeRangedAttackTurnActionModel(const char* animationPrefix, const char* energyCost,
                                                 const char* projectileName, bool useWeapon,
                                                 const char* ammunitionName, const char* areaEffectName,
                                                 const char* areaEffectMaskName, bool marksman);
TurnActionModel* makeSwapPlacesTurnActionModel();
TurnActionModel* makeUseItemTurnActionModel();

// The integer value of an energy text, as described above; 0 for null.
int energyCostFromText(const char* text);
