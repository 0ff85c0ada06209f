/*
 * Turns an item effect into a buff controller by passing its fields to buffForName, once a missing
 * or nameless effect is ruled out.
 */
#include "svn/items/ItemEffectBuffs.h"

#include "svn/effects/BuffForName.h"
#include "svn/items/SuperItemEffect.h"

BuffController* buffForSuperItemEffect(const SuperItemEffect* effect) {
    if (effect == nullptr || effect->getName().empty()) {
        return nullptr;
    }
    return buffForName(effect->getName().c_str(), effect->getArguments(), effect->getDuration(),
                       effect->getStackType());
}
