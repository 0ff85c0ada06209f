/*
 * Builds each listed skill by name through the action name registry and checks that the result has
 * the expected class and belongs to the actor it was built for. None of the actions is started, so
 * a failure here points to the registry's rows rather than to how a skill plays.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "svn/actions/Amafyst.h"
#include "svn/actions/Bite.h"
#include "svn/actions/Charge.h"
#include "svn/actions/CrystalBallBash.h"
#include "svn/actions/DarkPopeLightning.h"
#include "svn/actions/HeadLaser.h"
#include "svn/actions/HolyFires.h"
#include "svn/actions/LeapAttack.h"
#include "svn/actions/MagicCrystals.h"
#include "svn/actions/RocketLaunch.h"
#include "svn/actions/SatanSwipe.h"
#include "svn/actions/SearingBlade.h"
#include "svn/actions/SkellyVengeance.h"
#include "svn/actions/UnholyFires.h"
#include "svn/actions/WhackOfGlory.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/loop/TurnActionNameRegistry.h"

using namespace turn_test;
using namespace skills_test;

namespace {

template <typename T>
bool builds(TurnAction* action) {
    // A null action casts to null as well, so a name that builds nothing fails its row like a
    // wrong class does.
    return dynamic_cast<T*>(action) != nullptr;
}

TEST(SkillRegistryTest, EachSkillRowBuildsItsClass) {
    LevelStage stage;
    stage.open();
    useSkillResources();
    Actor* actor = placeSkiller(stage, target("Caster"), MapPoint(8, 8));
    // The strings are lookup keys and need not match the class name: "RocketLauncher" gives
    // RocketLaunch and "Pope Lightning" gives DarkPopeLightning.
    const std::vector<std::pair<const char*, std::function<bool(TurnAction*)>>> rows = {
        {"Bite", &builds<Bite>},
        {"Skelly Vengeance", &builds<SkellyVengeance>},
        {"Leap Attack", &builds<LeapAttack>},
        {"Charge", &builds<Charge>},
        {"Whack of Glory", &builds<WhackOfGlory>},
        {"Crystal Ball Bash", &builds<CrystalBallBash>},
        {"Searing Blade", &builds<SearingBlade>},
        {"Magic Crystals", &builds<MagicCrystals>},
        {"Holy Fires", &builds<HolyFires>},
        {"Unholy Fires", &builds<UnholyFires>},
        {"Head Laser", &builds<HeadLaser>},
        {"RocketLauncher", &builds<RocketLaunch>},
        {"Pope Lightning", &builds<DarkPopeLightning>},
        {"Satan Swipe", &builds<SatanSwipe>},
        {"Amafyst", &builds<Amafyst>},
    };
    for (const auto& [name, isOfItsClass] : rows) {
        TurnAction* action = TurnActionNameRegistry::getInstance().build(
            actor, makeTurnActionModel(name, 1, 0, TurnActionPhaseAction, 1));
        // The checks in this loop are non-fatal and print the name, so one broken row does not
        // hide those after it.
        EXPECT_TRUE(isOfItsClass(action)) << name;
        EXPECT_EQ(actor, action != nullptr ? action->getActor() : nullptr) << name;
    }
    stage.close();
}

}  // namespace
