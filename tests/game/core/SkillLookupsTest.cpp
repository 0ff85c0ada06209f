/*
 * Checks two lookups by skill name: the icon slot on the radial menu, and the creator that builds
 * a passive skill's model. Both compare the whole name, including case and trailing spaces.
 * Creators are kept in a registry that outlives a single test, so a test that registers one must
 * take it out again.
 */
#include <gtest/gtest.h>

#include "CountedObject.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "svn/core/SkillLookups.h"

namespace {

TEST(SkillLookups, RadialSlotsComeFromTheWholeName) {
    const struct {
        const char* name;
        // 0 is the answer for a name without a slot, and null and empty names get it too.
        int slot;
    } cases[] = {{"Amafyst", 5}, {"Martyrin'", 1},  {"Magic Hymnal", 1},
                 {"Purify", 2},  {"Holy Fires", 3}, {"Searing Blade", 4},
                 {"Throw", 3},   {"Charge", 2},     {"purify", 0},
                 {"", 0},        {"Purify ", 0},    {nullptr, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(radialIconIndexForSkillName(c.name), c.slot) << (c.name ? c.name : "(null)");
    }
}

TEST(SkillLookups, PassiveModelsComeFromTheirRegisteredCreator) {
    int built = 0;
    // The creator holds a reference to the local counter, so it must not stay registered after
    // this test returns.
    ASSERT_TRUE(registerPassiveSkillCreator("Critical Up", [&built]() -> engine::Ref* {
        ++built;
        auto* model = new CountedObject();
        model->autorelease();
        return model;
    }));
    engine::Ref* first = passiveSkillBuffModelForName("Critical Up");
    engine::Ref* second = passiveSkillBuffModelForName("Critical Up");
    EXPECT_NE(first, nullptr);
    // Both models wait in the autorelease pool until the drain at the end, so they are alive
    // together and different addresses do mean two objects.
    EXPECT_NE(first, second);
    EXPECT_EQ(built, 2);

    EXPECT_EQ(passiveSkillBuffModelForName("Critical Up "), nullptr);
    EXPECT_EQ(passiveSkillBuffModelForName("critical up"), nullptr);
    EXPECT_EQ(passiveSkillBuffModelForName(nullptr), nullptr);
    // A passive name without a creator builds nothing.
    EXPECT_EQ(passiveSkillBuffModelForName("Faith"), nullptr);
    EXPECT_EQ(built, 2);

    // Registering null takes the earlier creator out, and the name then builds nothing.
    registerPassiveSkillCreator("Critical Up", nullptr);
    EXPECT_EQ(passiveSkillBuffModelForName("Critical Up"), nullptr);
    engine::AutoreleasePool::getInstance().drain();
}

TEST(SkillLookups, OnlyTheFifteenPassiveNamesTakeACreator) {
    engine::LogCapture capture;
    // Dino Super-Fist is an item, not a passive skill.
    EXPECT_FALSE(registerPassiveSkillCreator("Dino Super-Fist", [] { return nullptr; }));
    EXPECT_FALSE(registerPassiveSkillCreator("Fireball", [] { return nullptr; }));
    // Each of the two refused names logs one line.
    EXPECT_EQ(capture.count("function:registerPassiveSkillCreator line:"), 2);
    for (const char* name : {"Faith", "Weapon Focus", "Heavy Armaments", "Health Up", "Energy Up",
                             "Fairy Blessing", "Aura Siphon", "Quick Step", "Blood Bask", "Critical Up",
                             "Marksman", "Power Chew", "Cleaving Attack", "Adrenaline", "Super Punch"}) {
        // A null creator is accepted for a known name, so the result tells whether the name is
        // known, not whether a model can be built.
        EXPECT_TRUE(registerPassiveSkillCreator(name, nullptr)) << name;
    }
}

}  // namespace
