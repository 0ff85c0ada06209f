#include "svn/world/Monster.h"

#include "svn/core/Random.h"

Monster* Monster::create() {
    auto* monster = new Monster();
    monster->autorelease();
    return monster;
}

float Monster::rollMeleeDamage() {
    return static_cast<float>(randomInt(getMeleeDamageMin(), getMeleeDamageMax()));
}

bool Monster::rollMeleeCrit() const {
    return d100Check(100 - getMeleeCritChance());
}
