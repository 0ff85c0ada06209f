/*
 * Builds the record of one blow: the factory hands its arguments unchanged to the constructor,
 * which stores them and gives each record a buff array of its own.
 */
#include "svn/actions/AttackInfo.h"

#include "svn/items/SuperItem.h"

AttackInfo* AttackInfo::create(MapPoint source, _atkRng range, float damage, int accuracy, bool critical,
                               bool backstab, _dmgType damageType, _VTLDirection direction,
                               const std::string& hitSound, MapPoint knockbackLanding,
                               const std::string& description, SuperItem* weapon) {
    auto* record = new AttackInfo(source, range, damage, accuracy, critical, backstab, damageType, direction,
                                  hitSound, knockbackLanding, description, weapon);
    // Autorelease gives up the creator's reference, so whoever needs the record beyond the current
    // pool cycle must retain it.
    record->autorelease();
    return record;
}

// The attacker is no parameter and starts empty, so a sender away from the source cell must set it
// after creation. The weapon is held weakly, so the record does not keep it alive.
AttackInfo::AttackInfo(MapPoint fromCell, _atkRng reach, float amount, int chanceToHit, bool isCritical,
                       bool isBackstab, _dmgType typeOfDamage, _VTLDirection towardAttacker,
                       const std::string& soundOnHit, MapPoint landing, const std::string& logStart,
                       SuperItem* strikingWeapon)
    : source(fromCell),
      range(reach),
      damage(amount),
      accuracy(chanceToHit),
      critical(isCritical),
      backstab(isBackstab),
      damageType(typeOfDamage),
      direction(towardAttacker),
      hitSound(soundOnHit),
      knockbackLanding(landing),
      buffs(engine::Array::create()),
      weapon(strikingWeapon),
      description(logStart) {}

AttackInfo::~AttackInfo() = default;
