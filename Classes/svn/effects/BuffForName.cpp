/*
 * Turns a buff name from game data into a fresh controller by testing exact, case-sensitive
 * spellings in turn and returning from the first match. Argument texts are picked by position and
 * converted only in the branch that needs them, so surplus arguments are mostly ignored. An icon
 * is requested only for a positive duration, where the factory takes that choice.
 */
#include "svn/effects/BuffForName.h"

#include <cstdlib>

#include "svn/effects/PeriodicHealthChangeController.h"
#include "svn/effects/SlowBuffController.h"
#include "svn/effects/StatBuffController.h"
#include "svn/effects/StatLeechController.h"

namespace {

// Arguments count from 1; one that is not there reads as "".
std::string argument(const std::vector<std::string>& arguments, std::size_t position) {
    // Position 0 is refused as well, since position - 1 would wrap around to a huge index.
    return position >= 1 && position <= arguments.size() ? arguments[position - 1] : "";
}

// A missing argument or text without a leading number gives 0 and no error, while "12abc" gives
// 12.
int integerArgument(const std::vector<std::string>& arguments, std::size_t position) {
    return std::atoi(argument(arguments, position).c_str());
}

// Exactly three arguments are needed: two or four give false whatever they hold. The comparison is
// case-sensitive, so a third argument of "no" counts as yes.
bool leechAppliesToWeapon(const std::vector<std::string>& arguments) {
    return arguments.size() == 3 && arguments[2] != "NO" && arguments[2] != "0";
}

}  // namespace

BuffController* buffForName(const char* name, std::vector<std::string> arguments, int dur,
                            _stackType stackType) {
    // A std::string must not be built from a null pointer, so null is replaced before any
    // comparison.
    const std::string buffName = name != nullptr ? name : "";
    const bool showIcon = dur > 0;
    if (buffName == "Sleep" || buffName == "sleep") {
        return StatBuffController::createNewStatBuffController(buffName.c_str(), 1, dur, stackType, showIcon);
    }
    if (buffName == "Poison") {
        // Data gives the loss as a positive number: "5" is passed on as a health change of -5.
        return PeriodicHealthChangeController::createPeriodicHealthChangeController(
            HealthChangePoison, 2, -integerArgument(arguments, 1), dur, stackType);
    }
    if (buffName == "Burn") {
        // Burn stacks whatever stack type the caller passed.
        return PeriodicHealthChangeController::createPeriodicHealthChangeController(
            HealthChangeBurn, 2, -integerArgument(arguments, 1), dur, StackTypeStack);
    }
    if (buffName == "StatBuff") {
        return StatBuffController::createNewStatBuffController(
            argument(arguments, 1).c_str(), static_cast<float>(integerArgument(arguments, 2)), dur, stackType,
            showIcon);
    }
    if (buffName == "Stat Leech") {
        return StatLeechController::createStatLeechController(
            argument(arguments, 1).c_str(), integerArgument(arguments, 2), leechAppliesToWeapon(arguments));
    }
    if (buffName == "Immobilization") {
        return StatBuffController::createNewStatBuffController("Immobilized", 1, dur, stackType, showIcon);
    }
    if (buffName == "Slow") {
        return SlowBuffController::createSlowBuffController(
            static_cast<float>(std::atof(argument(arguments, 1).c_str())), dur, stackType);
    }
    return nullptr;
}
