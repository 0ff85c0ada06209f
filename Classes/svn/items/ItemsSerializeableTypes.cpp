/*
 * Runs the static registration of five item classes from one place; a further saved class of this
 * group would need its own call here.
 */
#include "svn/items/ItemsSerializeableTypes.h"

#include "svn/items/Skill.h"
#include "svn/items/SuperItem.h"
#include "svn/items/SuperItemEffect.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/items/WeaponProficiency.h"

void registerItemsSerializeableTypes() {
    Skill::registerSerializeableType();
    SuperItem::registerSerializeableType();
    SuperItemEffect::registerSerializeableType();
    TriggeredBuff::registerSerializeableType();
    WeaponProficiency::registerSerializeableType();
}
