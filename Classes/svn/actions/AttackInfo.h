#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "svn/Types.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLDirection.h"

class Actor;
class SuperItem;

// The record of one blow against one actor. It travels by reference with messages 25, 26 and 58: the
// receivers that run before the struck actor's controller may change it, and resolution writes the
// final whole damage back into it. Senders and resolution use the fields directly. Records live only
// while a blow travels; they are never saved.
class AttackInfo : public engine::Ref {
public:
    // A new autoreleased record with an empty buff array.
    static AttackInfo* create(MapPoint source, _atkRng range, float damage, int accuracy, bool critical,
                              bool backstab, _dmgType damageType, _VTLDirection direction,
                              const std::string& hitSound, MapPoint knockbackLanding,
                              const std::string& description, SuperItem* weapon);

    AttackInfo(MapPoint source, _atkRng range, float damage, int accuracy, bool critical, bool backstab,
               _dmgType damageType, _VTLDirection direction, const std::string& hitSound,
               MapPoint knockbackLanding, const std::string& description, SuperItem* weapon);
    ~AttackInfo() override;

    // The cell the blow comes from; whoever stands there is credited as the attacker unless `attacker`
    // names a living one.
    MapPoint source;
    _atkRng range;
    // Before resistance; the final whole damage after resolution.
    float damage;
    // Percent chance to hit before the defender's modifiers.
    int accuracy;
    bool critical;
    bool backstab;
    _dmgType damageType;
    // From the struck cell toward the attacker, or none.
    _VTLDirection direction;
    // Played when the blow lands; a weapon's own hit sound takes its place.
    std::string hitSound;
    // Where the struck actor is pushed; (-1, -1) or a cell off the level pushes nobody.
    MapPoint knockbackLanding;
    // Buff controllers put on the struck actor when the blow lands; always present, owned.
    engine::RefPtr<engine::Array> buffs;
    // The weapon that struck, not owned.
    engine::WeakRef<SuperItem> weapon;
    // The start of the log line; resolution appends the outcome.
    std::string description;
    // The actor credited with the blow while it lives, for a sender that is not standing on the source
    // cell (a charger is off the level during its run); none by default.
    engine::WeakRef<Actor> attacker;
};
