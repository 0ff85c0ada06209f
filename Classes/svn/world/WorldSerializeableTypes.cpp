/*
 * Teaches the object factory how to create the world's saved types, so that an archive holding
 * their numbers can be restored. Plain records, engine objects and the shared level are registered
 * in different ways, according to who owns the restored object. It has to run before a run is
 * read.
 */
#include "svn/world/WorldSerializeableTypes.h"

#include "svn/core/ObjectFactory.h"
#include "svn/world/CrystalCaltropTileAgent.h"
#include "svn/world/FireTile.h"
#include "svn/world/ItemDropData.h"
#include "svn/world/MeleeAttackCount.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/SmokeBombTileAgent.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLTile.h"

namespace {

// T needs a kSerializeableType constant; the check before registering is what lets this be called
// repeatedly for the same type.
template <typename T>
void registerAgent(const char* className) {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(T::kSerializeableType)) {
        factory.registerEngineType<T>(T::kSerializeableType, className);
    }
}

}  // namespace

void registerWorldSerializeableTypes() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    // A tile is a plain value and not a reference-counted engine object, hence the plain
    // registration.
    if (!factory.isRegistered(VTLTile::kSerializeableType)) {
        factory.registerPlainType<VTLTile>(VTLTile::kSerializeableType, "VTLTile");
    }
    // The level needs its own creation function: it must come from createForLoading, which makes
    // it the shared map, and not from a bare constructor.
    if (!factory.isRegistered(VTLMap::kSerializeableType)) {
        // The level is made shared as it is restored; the shared map holds it, not the restore.
        factory.registerType(VTLMap::kSerializeableType, "VTLMap", SerializeableKind::SharedEngineObject,
                             []() -> VTLSerializeableObject* { return VTLMap::createForLoading(); });
    }
    registerAgent<CrystalCaltropTileAgent>("CrystalCaltropTileAgent");
    registerAgent<FireTile>("FireTile");
    registerAgent<SmokeBombTileAgent>("SmokeBombTileAgent");
    // The player's class does its own registration, so no check is made here.
    Player::registerSerializeableType();
    if (!factory.isRegistered(ItemDropData::kSerializeableType)) {
        factory.registerPlainType<ItemDropData>(ItemDropData::kSerializeableType, "ItemDropData");
    }
    if (!factory.isRegistered(MeleeAttackCount::kSerializeableType)) {
        factory.registerPlainType<MeleeAttackCount>(MeleeAttackCount::kSerializeableType, "MeleeAttackCount");
    }
    if (!factory.isRegistered(Monster::kSerializeableType)) {
        factory.registerEngineType<Monster>(Monster::kSerializeableType, "Monster");
    }
}
