/*
 * Finds a skill by name through a linear search of fixed tables, giving either its icon slot or,
 * for a passive skill, a new buff model. Passive creators sit in an array parallel to the name
 * table, so the row of a name is also the position of its creator. A creator has to be registered
 * before the model lookup can give anything but null.
 */
#include "svn/core/SkillLookups.h"

#include <array>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"

namespace {

struct RadialSlot {
    const char* name;
    int index;
};

// One wheel per class; the index is the slot within the skill's own class wheel.
const RadialSlot kRadialSlots[] = {
    {"Whack of Glory", 0}, {"Magic Hymnal", 1},     {"Healing", 2},        {"Holy Fires", 3},
    {"Searing Blade", 4},  {"Martyrin'", 1},        {"Confuse", 0},        {"Teleport", 1},
    {"Purify", 2},         {"Crystal Ball", 3},     {"Magic Crystals", 4}, {"Amafyst", 5},
    {"Pick-Pocket", 0},    {"Skelly Vengeance", 2}, {"Leap Attack", 1},    {"Smoke Bomb", 3},
    {"Scales", 0},         {"Dino Form", 1},        {"Charge", 2},         {"Throw", 3},
};

const char* const kPassiveSkillNames[] = {
    "Faith",          "Weapon Focus", "Heavy Armaments", "Health Up",  "Energy Up",
    "Fairy Blessing", "Aura Siphon",  "Quick Step",      "Blood Bask", "Critical Up",
    "Marksman",       "Power Chew",   "Cleaving Attack", "Adrenaline", "Super Punch",
};

constexpr std::size_t kPassiveSkillCount = std::size(kPassiveSkillNames);

// Built on the first call, so a registration made during static initialization still finds the
// array ready; every creator starts empty.
std::array<PassiveSkillCreator, kPassiveSkillCount>& passiveSkillCreators() {
    static std::array<PassiveSkillCreator, kPassiveSkillCount> creators;
    return creators;
}

bool isNamed(const char* name, const char* expected) {
    return name != nullptr && std::strcmp(name, expected) == 0;
}

// The row of a passive skill name, or the count when it is none.
std::size_t passiveSkillIndex(const char* name) {
    for (std::size_t index = 0; index < kPassiveSkillCount; ++index) {
        if (isNamed(name, kPassiveSkillNames[index])) {
            return index;
        }
    }
    return kPassiveSkillCount;
}

}  // namespace

int radialIconIndexForSkillName(const char* name) {
    for (const RadialSlot& slot : kRadialSlots) {
        if (isNamed(name, slot.name)) {
            return slot.index;
        }
    }
    // The fallback is also a real slot: "Scales" gives 0 too, so the result alone can't reveal an
    // unknown name.
    return 0;
}

bool registerPassiveSkillCreator(const char* name, PassiveSkillCreator creator) {
    const std::size_t index = passiveSkillIndex(name);
    if (index == kPassiveSkillCount) {
        VTL_ASSERT(false);
        return false;
    }
    passiveSkillCreators()[index] = std::move(creator);
    return true;
}

engine::Ref* passiveSkillBuffModelForName(const char* name) {
    const std::size_t index = passiveSkillIndex(name);
    // The count is tested first because it lies one past the last creator. Calling an empty
    // std::function would throw, hence the second test.
    if (index == kPassiveSkillCount || !passiveSkillCreators()[index]) {
        return nullptr;
    }
    return passiveSkillCreators()[index]();
}
