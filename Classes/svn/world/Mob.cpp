/*
 * Creates autoreleased groups and appends monster names to them as engine strings, repeated names
 * included.
 */
#include "svn/world/Mob.h"

#include "engine/data/String.h"

Mob::Mob() : monsterNames_(engine::Array::create()) {}

Mob* Mob::create() {
    auto* mob = new Mob();
    mob->autorelease();
    return mob;
}

void Mob::addMonster(const std::string& name) {
    monsterNames_->addObject(engine::String::create(name));
}
