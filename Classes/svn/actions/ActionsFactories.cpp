/*
 * Ties action names to functions that construct the matching action from an actor and a model.
 * Nearly all entries are instantiations of one template, so an action class joins by offering a
 * create with that signature and gaining a line in the list. The registry is a shared singleton,
 * so registration has to run before anything looks an action up by name.
 */
#include "svn/actions/ActionsFactories.h"

#include "svn/actions/Amafyst.h"
#include "svn/actions/Attack.h"
#include "svn/actions/Bite.h"
#include "svn/actions/Charge.h"
#include "svn/actions/Confuse.h"
#include "svn/actions/CrystalBallBash.h"
#include "svn/actions/DarkPopeLightning.h"
#include "svn/actions/DinoForm.h"
#include "svn/actions/HeadLaser.h"
#include "svn/actions/Healing.h"
#include "svn/actions/HolyFires.h"
#include "svn/actions/LeapAttack.h"
#include "svn/actions/MagicCrystals.h"
#include "svn/actions/Martyrin.h"
#include "svn/actions/MorphBall.h"
#include "svn/actions/NinjaPort.h"
#include "svn/actions/PickPocket.h"
#include "svn/actions/Purify.h"
#include "svn/actions/RangedAttack.h"
#include "svn/actions/RocketLaunch.h"
#include "svn/actions/SatanSwipe.h"
#include "svn/actions/ScaleArmor.h"
#include "svn/actions/SearingBlade.h"
#include "svn/actions/SkellyVengeance.h"
#include "svn/actions/SummonFamiliar.h"
#include "svn/actions/SummonMonster.h"
#include "svn/actions/SwapPlaces.h"
#include "svn/actions/Teleport.h"
#include "svn/actions/Teleswap.h"
#include "svn/actions/ThrowMonster.h"
#include "svn/actions/UnholyFires.h"
#include "svn/actions/UseItem.h"
#include "svn/actions/WhackOfGlory.h"
#include "svn/loop/TurnActionNameRegistry.h"

namespace {

// The registry's factory shape for an action class with a `create(Actor*, TurnActionModel*)`.
template <typename T>
TurnAction* build(Actor* actor, TurnActionModel* model) {
    // The return converts a pointer to T into a TurnAction pointer, which compiles only where T is
    // fully defined; hence one include per action class above. A class without a matching create
    // fails at compile time.
    return T::create(actor, model);
}

}  // namespace

// The keys are texts that need not equal the class names: "RocketLauncher" builds a RocketLaunch
// and "Pope Lightning" a DarkPopeLightning. Renaming a class is therefore harmless, while changing
// a key breaks whatever asks for the old name.
void registerActionsFactories() {
    TurnActionNameRegistry& registry = TurnActionNameRegistry::getInstance();
    registry.registerFactory("Attack", &build<Attack>);
    registry.registerFactory("RangedAttack", &build<RangedAttack>);
    // Shares the class of the line above; the two names can differ only through the model handed
    // to create.
    registry.registerFactory("Smoke Bomb", &build<RangedAttack>);
    registry.registerFactory("Bite", &build<Bite>);
    registry.registerFactory("Skelly Vengeance", &build<SkellyVengeance>);
    registry.registerFactory("Leap Attack", &build<LeapAttack>);
    registry.registerFactory("Charge", &build<Charge>);
    registry.registerFactory("Whack of Glory", &build<WhackOfGlory>);
    registry.registerFactory("Crystal Ball Bash", &build<CrystalBallBash>);
    registry.registerFactory("Searing Blade", &build<SearingBlade>);
    registry.registerFactory("Magic Crystals", &build<MagicCrystals>);
    registry.registerFactory("Holy Fires", &build<HolyFires>);
    registry.registerFactory("Unholy Fires", &build<UnholyFires>);
    registry.registerFactory("Head Laser", &build<HeadLaser>);
    registry.registerFactory("RocketLauncher", &build<RocketLaunch>);
    registry.registerFactory("Pope Lightning", &build<DarkPopeLightning>);
    registry.registerFactory("Satan Swipe", &build<SatanSwipe>);
    registry.registerFactory("Amafyst", &build<Amafyst>);
    // The spells, the item use, the moves without walking and the summons.
    registry.registerFactory("Confuse", &build<Confuse>);
    registry.registerFactory("Dino Form", &build<DinoForm>);
    registry.registerFactory("Healing", &build<Healing>);
    // The trailing apostrophe is part of the key.
    registry.registerFactory("Martyrin'", &build<Martyrin>);
    registry.registerFactory("Purify", &build<Purify>);
    registry.registerFactory("Scales", &build<ScaleArmor>);
    registry.registerFactory("Morph Ball", &build<MorphBall>);
    registry.registerFactory("Use Item", &build<UseItem>);
    registry.registerFactory("Teleport", &build<Teleport>);
    registry.registerFactory("Ninja Port", &build<NinjaPort>);
    registry.registerFactory("Teleswap", &build<Teleswap>);
    registry.registerFactory("Swap Places", &build<SwapPlaces>);
    registry.registerFactory("Throw", &build<ThrowMonster>);
    registry.registerFactory("Pick-Pocket", &build<PickPocket>);
    // SummonMonster is built through createSummonMonster, so the build template, which calls
    // create, does not fit. The lambda captures nothing and spells out its return type so that the
    // result is converted to a TurnAction pointer.
    registry.registerFactory("SpawnMonster", [](Actor* actor, TurnActionModel* model) -> TurnAction* {
        return SummonMonster::createSummonMonster(actor, model);
    });
    // Not to be confused with "Crystal Ball Bash" above, which builds a different class.
    registry.registerFactory("Crystal Ball", &build<SummonFamiliar>);
}
