#include "svn/actions/AttackInfo.h"

#include "svn/items/SuperItem.h"

AttackInfo* AttackInfo::create(MapPoint source, _atkRng range, float damage, int accuracy, bool critical,
                               bool backstab, _dmgType damageType, _VTLDirection direction,
                               const std::string& hitSound, MapPoint knockbackLanding,
                               const std::string& description, SuperItem* weapon) {
    auto* record = new AttackInfo(source, range, damage, accuracy, critical, backstab, damageType, direction,
                                  hitSound, knockbackLanding, description, weapon);
    record->autorelease();
    return record;
}

AttackInfo::AttackInfo(MapPoint source, _atkRng range, float damage, int accuracy, bool critical,
                       bool backstab, _dmgType damageType, _VTLDirection direction,
                       const std::string& hitSound, MapPoint knockbackLanding, const std::string& description,
                       SuperItem* weapon)
    : source(source),
      range(range),
      damage(damage),
      accuracy(accuracy),
      critical(critical),
      backstab(backstab),
      damageType(damageType),
      direction(direction),
      hitSound(hitSound),
      knockbackLanding(knockbackLanding),
      buffs(engine::Array::create()),
      weapon(weapon),
      description(description) {}

AttackInfo::~AttackInfo() = default;
