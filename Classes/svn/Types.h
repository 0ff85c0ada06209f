/*
 * Maps words to fixed-value enumerators through chains of exact comparisons, and several
 * enumerators back to text through switches. The parsers do not report failure to their caller: an
 * unknown or null word ends in a fallback enumerator that each function chooses for itself, and
 * only the stack type also asserts. The functions keep no state, so they can be called in any
 * order. When adding an enumerator, extend its parser and its text form together, or the new value
 * silently turns into the fallback.
 */
#pragma once

// The shared enumerations that definition files name in words, and their text forms.
// Text matching is whole and case-sensitive; a null text matches nothing.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/base/Log.h"

// Physical is both the zero value and the parser's fallback, so a zeroed field and an unknown word
// mean the same.
enum _dmgType : std::int32_t {
    DmgTypePhysical = 0,
    DmgTypeMagic = 1,
    DmgTypeGodly = 2,
    DmgTypeFire = 3,
};

// Whether a blow comes from next to its target or from afar.
enum _atkRng : std::int32_t {
    AttackRangeMelee = 0,
    AttackRangeRanged = 1,
};

enum _stackType : std::int32_t {
    StackTypeStack = 0,
    StackTypeReplace = 1,
    StackTypeExtend = 2,
};

enum _HealthChangeBuffType : std::int32_t {
    HealthChangePurify = 0,
    HealthChangePoison = 1,
    HealthChangeBurn = 2,
    HealthChangeOther = 3,
};

// BuffTriggerNone is not the zero value: a zeroed variable would read as BuffTriggerConnect, so a
// trigger must be initialised explicitly.
enum _buffTrigger : std::int32_t {
    BuffTriggerConnect = 0,
    BuffTriggerCrit = 1,
    BuffTriggerNone = 2,
};

// AllPlayerClasses appears only in the class lists of items; no converter produces it.
enum PlayerClass : std::int32_t {
    NoPlayerClass = 0,
    PlayerClassBruiser = 1,
    PlayerClassCrusader = 2,
    PlayerClassScoundrel = 3,
    PlayerClassWizard = 4,
    AllPlayerClasses = 5,
};

enum _armorClass : std::int32_t {
    ArmorClassRobes = 0,
    ArmorClassLeather = 1,
    ArmorClassChain = 2,
    ArmorClassPlate = 3,
};

// BehaviourNone, the fallback for unknown words, is 3, while a zeroed value means BehaviourMelee.
enum _behaviour : std::int32_t {
    BehaviourMelee = 0,
    BehaviourRanged = 1,
    BehaviourCoward = 2,
    BehaviourNone = 3,
};

// A zeroed value is IntLevelSmart, whereas text that is not recognised gives IntLevelNormal.
enum _intLevel : std::int32_t {
    IntLevelSmart = 0,
    IntLevelNormal = 1,
    IntLevelVegetable = 2,
};

enum _spawnerPlacementType : std::int32_t {
    SpawnerLocationAndAdjacentLocations = 0,
    SpawnerPlacementTypeOffscreen = 1,
    SpawnerPlacementTypeCustom = 2,
};

// The turn phase in which a monster uses an action.
enum TurnActionPhaseType : std::int32_t {
    TurnActionPhasePreMove = 0,
    TurnActionPhaseAction = 1,
    TurnActionPhaseMovement = 2,
    TurnActionPhasePass = 3,
};

namespace types_detail {

// The null test has to come first, because strcmp on a null pointer is undefined behaviour.
inline bool textIs(const char* text, const char* expected) {
    return text != nullptr && std::strcmp(text, expected) == 0;
}

// Callers pass the capitalised and the lower-case spelling; a third form such as "FIRE" matches
// neither.
inline bool textIsEither(const char* text, const char* first, const char* second) {
    return textIs(text, first) || textIs(text, second);
}

}  // namespace types_detail

// Whether the text is exactly one of the names.
inline bool isOneOf(const std::string& text, std::initializer_list<const char*> names) {
    // An empty list of names runs no comparison and gives false.
    for (const char* name : names) {
        if (text == name) {
            return true;
        }
    }
    return false;
}

// Both "magical" and "magic" give DmgTypeMagic. The second spelling matters for round trips, since
// stringForDmgType writes "Magic".
inline _dmgType dmgTypeForString(const char* text) {
    using types_detail::textIsEither;
    if (textIsEither(text, "physical", "Physical")) {
        return DmgTypePhysical;
    }
    if (textIsEither(text, "magical", "Magical")) {
        return DmgTypeMagic;
    }
    if (textIsEither(text, "godly", "Godly")) {
        return DmgTypeGodly;
    }
    if (textIsEither(text, "fire", "Fire")) {
        return DmgTypeFire;
    }
    if (textIsEither(text, "magic", "Magic")) {
        return DmgTypeMagic;
    }
    return DmgTypePhysical;
}

// Has no default case; a number outside the enumeration reaches the empty text at the end, which
// dmgTypeForString would read as physical.
inline std::string stringForDmgType(_dmgType type) {
    switch (type) {
        case DmgTypePhysical:
            return "Physical";
        case DmgTypeMagic:
            return "Magic";
        case DmgTypeGodly:
            return "Godly";
        case DmgTypeFire:
            return "Fire";
    }
    return "";
}

// Null and unknown words become HealthChangeOther without an assertion, unlike stack types.
inline _HealthChangeBuffType healthChangeBuffTypeForString(const char* text) {
    using types_detail::textIsEither;
    if (textIsEither(text, "Purify", "purify")) {
        return HealthChangePurify;
    }
    if (textIsEither(text, "Poison", "poison")) {
        return HealthChangePoison;
    }
    if (textIsEither(text, "Burn", "burn")) {
        return HealthChangeBurn;
    }
    return HealthChangeOther;
}

// An unknown stack type is a definition error worth a log line; stacking is the safe default.
inline _stackType stackTypeForString(const char* text) {
    using types_detail::textIsEither;
    if (textIsEither(text, "Stack", "stack")) {
        return StackTypeStack;
    }
    if (textIsEither(text, "Replace", "replace")) {
        return StackTypeReplace;
    }
    if (textIsEither(text, "Extend", "extend")) {
        return StackTypeExtend;
    }
    // Null and empty texts arrive here too, not just misspelt words.
    VTL_ASSERT(false);
    return StackTypeStack;
}

// The lower-case forms are ones stackTypeForString accepts, so "extend" comes back as
// StackTypeExtend.
inline std::string stringForStackType(_stackType type) {
    switch (type) {
        case StackTypeStack:
            return "stack";
        case StackTypeReplace:
            return "replace";
        case StackTypeExtend:
            return "extend";
    }
    return "";
}

// Accepts the capitalised spelling alone: "crit" gives BuffTriggerNone. Attack::readParameter also
// uses BuffTriggerNone to mean that no trigger has been read yet.
inline _buffTrigger buffTriggerForString(const char* text) {
    using types_detail::textIs;
    if (textIs(text, "Connect")) {
        return BuffTriggerConnect;
    }
    if (textIs(text, "Crit")) {
        return BuffTriggerCrit;
    }
    return BuffTriggerNone;
}

inline PlayerClass playerClassForString(const char* text) {
    using types_detail::textIsEither;
    if (textIsEither(text, "crusader", "Crusader")) {
        return PlayerClassCrusader;
    }
    if (textIsEither(text, "wizard", "Wizard")) {
        return PlayerClassWizard;
    }
    if (textIsEither(text, "scoundrel", "Scoundrel")) {
        return PlayerClassScoundrel;
    }
    if (textIsEither(text, "bruiser", "Bruiser")) {
        return PlayerClassBruiser;
    }
    return NoPlayerClass;
}

// The default covers NoPlayerClass, AllPlayerClasses and stray numbers alike, so AllPlayerClasses
// does not survive a round trip. The results are string literals and need no freeing.
inline const char* stringForPlayerClass(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClassBruiser:
            return "Bruiser";
        case PlayerClassCrusader:
            return "Crusader";
        case PlayerClassScoundrel:
            return "Scoundrel";
        case PlayerClassWizard:
            return "Wizard";
        default:
            return "NoPlayerClass";
    }
}

// Differs from stringForPlayerClass in more than case: a value outside the four real classes gives
// an empty text, not "NoPlayerClass".
inline const char* lowercaseStringForPlayerClass(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClassBruiser:
            return "bruiser";
        case PlayerClassCrusader:
            return "crusader";
        case PlayerClassScoundrel:
            return "scoundrel";
        case PlayerClassWizard:
            return "wizard";
        default:
            return "";
    }
}

// Armour is told apart by its picture; any other picture counts as robes.
inline _armorClass armorClassForImageName(const char* imageName) {
    using types_detail::textIs;
    // The comparison includes the extension and the capital letter, so "leather.png" counts as
    // robes.
    if (textIs(imageName, "Leather.png")) {
        return ArmorClassLeather;
    }
    if (textIs(imageName, "Chain.png")) {
        return ArmorClassChain;
    }
    if (textIs(imageName, "Plate.png")) {
        return ArmorClassPlate;
    }
    return ArmorClassRobes;
}

// The generic "Armor" is reached only by a number outside the four enumerators.
inline std::string stringForArmorClass(_armorClass armorClass) {
    switch (armorClass) {
        case ArmorClassRobes:
            return "Robes";
        case ArmorClassLeather:
            return "Leather";
        case ArmorClassChain:
            return "Chain";
        case ArmorClassPlate:
            return "Plate";
    }
    return "Armor";
}

inline _behaviour behaviourForString(const char* text) {
    using types_detail::textIs;
    if (textIs(text, "Melee")) {
        return BehaviourMelee;
    }
    if (textIs(text, "Ranged")) {
        return BehaviourRanged;
    }
    if (textIs(text, "Coward")) {
        return BehaviourCoward;
    }
    return BehaviourNone;
}

// "Normal" is not tested because it is the fallback; a misspelt level therefore behaves as a
// normal one.
inline _intLevel intLevelForString(const char* text) {
    using types_detail::textIs;
    if (textIs(text, "Smart")) {
        return IntLevelSmart;
    }
    if (textIs(text, "Vegetable")) {
        return IntLevelVegetable;
    }
    return IntLevelNormal;
}

// The words are the full enumerator names. The adjacent-locations name has no test of its own and
// arrives at its value through the fallback.
inline _spawnerPlacementType spawnerPlacementTypeForString(const char* text) {
    using types_detail::textIs;
    if (textIs(text, "SpawnerPlacementTypeOffscreen")) {
        return SpawnerPlacementTypeOffscreen;
    }
    if (textIs(text, "SpawnerPlacementTypeCustom")) {
        return SpawnerPlacementTypeCustom;
    }
    return SpawnerLocationAndAdjacentLocations;
}
