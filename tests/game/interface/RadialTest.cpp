/*
 * Checks which skills the radial wheel shows and when a button press turns into a skill request.
 * The fixture gives a Wizard six skills and opens wheels in the scene; tests then change levels,
 * costs or player values, press buttons and read the message types that the tap recorded. Showing
 * an icon and allowing a request are separate decisions, so several tests check both. A press can
 * close the wheel, which is why tests reopen it before pressing again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HudTestSupport.h"
#include "svn/interface/Radial.h"

namespace {

using hud_test::HudTest;

// The order counts: Teleport is second, so tests find it at entry 1.
constexpr const char* kWizardSkills[] = {"Confuse",      "Teleport",       "Purify",
                                         "Crystal Ball", "Magic Crystals", "Amafyst"};

// A Wizard with the six active skills of the class, only "Teleport" bought.
class RadialTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        wizard = addPlayer(PlayerClassWizard);
        for (const char* name : kWizardSkills) {
            Skill* skill = addActiveSkill(wizard, name, std::string(name) == "Teleport" ? 1 : 0);
            if (std::string(name) == "Teleport") {
                teleport = skill->getTurnActionModel();
            }
        }
        // The tests rely on these costs: 4 energy is too little and 10 health is exactly the cost.
        teleport->energyCost = 5;
        teleport->healthCost = 10;
    }
    Radial* openWheel(Player* player) {
        Radial* radial = Radial::create(player);
        scene()->addChild(radial);
        radial->open();
        return radial;
    }
    // Collects the visible icons in entry order. Hidden entries are left out, so comparing the
    // whole list also proves that nothing else shows.
    static std::vector<std::string> shownIcons(const Radial* radial) {
        std::vector<std::string> names;
        for (const Radial::Entry& entry : radial->getEntries()) {
            if (entry.icon->isVisible()) {
                names.push_back(entry.icon->getDisplayName());
            }
        }
        return names;
    }
    Player* wizard = nullptr;
    TurnActionModel* teleport = nullptr;
};

TEST_F(RadialTest, OnlyTheBoughtSkillShowsOnItsPlace) {
    Radial* radial = openWheel(wizard);
    EXPECT_TRUE(radial->isOpen());
    EXPECT_EQ(radial->getWheel()->getDisplayName(), "radial-wizard.png");
    ASSERT_EQ(radial->getEntries().size(), 6u);
    EXPECT_EQ(shownIcons(radial), (std::vector<std::string>{"radial_wizard_icons_02.png"}));
    // Unbought skills keep their entries and merely hide the icon, so Teleport stays at index 1.
    // With the anchor at (0, 0), the position is the icon's lower left corner.
    const engine::Sprite* icon = radial->getEntries()[1].icon.get();
    EXPECT_EQ(icon->getPosition(), engine::Vec2(-90.0f, -13.0f));
    EXPECT_EQ(icon->getAnchorPoint(), engine::Vec2(0.0f, 0.0f));
}

TEST_F(RadialTest, ASkillsButtonClosesTheWheelThenAsksForTheSkill) {
    Radial* radial = openWheel(wizard);
    // This button does not belong to Teleport, the one bought skill, so the wheel closes without a
    // request.
    radial->buttonPressed(OuyaButtonU);
    EXPECT_FALSE(radial->isOpen());
    EXPECT_EQ(tap_->types(), (std::vector<int>{MessageTypePopResponder}));

    tap_->clear();
    radial->open();
    radial->buttonPressed(OuyaButtonO);
    // The order matters: the wheel gives up the input before the skill is asked for.
    EXPECT_EQ(tap_->types(), (std::vector<int>{MessageTypePopResponder, MessageTypeSkillRequested}));
    VTLMessage* request = tap_->first(MessageTypeSkillRequested);
    EXPECT_EQ(request->objectForArg(MessageArgActor), wizard);
    EXPECT_EQ(request->objectForArg(MessageArgSkill), teleport);

    tap_->clear();
    radial->open();
    radial->buttonPressed(OuyaButtonA);
    // The wheel was closed by the press before, so this one must add no message.
    radial->buttonPressed(OuyaButtonDpadUp);
    EXPECT_EQ(tap_->types(), (std::vector<int>{MessageTypePopResponder}));
}

// The icon is bright at health equal to the cost, but a request needs more.
TEST_F(RadialTest, CostsGreyTheIconAndStopTheRequest) {
    // With 4 energy against a cost of 5 the icon turns to frame 08, the grey form of 02. With 5
    // energy and 10 health both costs are just met and it stays bright, yet the request is refused
    // because health would not exceed its cost.
    const struct {
        float energy;
        float health;
        const char* icon;
    } cases[] = {{4, 40, "radial_wizard_icons_08.png"}, {5, 10, "radial_wizard_icons_02.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        wizard->setEnergy(c.energy);
        wizard->setHealth(c.health);
        Radial* radial = openWheel(wizard);
        EXPECT_EQ(shownIcons(radial), (std::vector<std::string>{c.icon}));
        radial->buttonPressed(OuyaButtonO);
        // The tap is not cleared between the cases, so this covers the presses made so far.
        EXPECT_EQ(tap_->count(MessageTypeSkillRequested), 0);
    }
}

TEST_F(RadialTest, AOncePerLevelSkillStaysGreyUntilTheLevelChanges) {
    teleport->oneUsePerLevel = true;
    map_->setLevelNum(2);
    // The use is noted together with level number 2, so it blocks the skill while the map is on
    // level 2 and lapses at 3.
    teleport->useForThisLevel(2);
    Radial* radial = openWheel(wizard);
    EXPECT_EQ(shownIcons(radial), (std::vector<std::string>{"radial_wizard_icons_08.png"}));
    radial->buttonPressed(OuyaButtonO);
    EXPECT_EQ(tap_->count(MessageTypeSkillRequested), 0);
    map_->setLevelNum(3);
    // The press closed the wheel. Opening it again lets it take buttons and picks up the new level
    // for the icon.
    radial->open();
    EXPECT_EQ(shownIcons(radial), (std::vector<std::string>{"radial_wizard_icons_02.png"}));
    radial->buttonPressed(OuyaButtonO);
    EXPECT_EQ(tap_->count(MessageTypeSkillRequested), 1);
}

TEST_F(RadialTest, SkillsWithoutAPlaceOnTheWheelGetNoIconAndNoButton) {
    Player* scoundrel = addPlayer(PlayerClassScoundrel, MapPoint{8, 8});
    // Three skills go in and one entry comes out: Amafyst has no place on this class's wheel, and
    // the second Pick-Pocket is a duplicate.
    addActiveSkill(scoundrel, "Pick-Pocket", 1);
    addActiveSkill(scoundrel, "Amafyst", 1);
    addActiveSkill(scoundrel, "Pick-Pocket", 1);
    Radial* radial = openWheel(scoundrel);
    ASSERT_EQ(radial->getEntries().size(), 1u);
    EXPECT_EQ(radial->getEntries()[0].skill->getName(), "Pick-Pocket");
    int icons = 0;
    for (const engine::RefPtr<engine::Node>& child : radial->getChildren()) {
        // Icons are the children with z order 1; counting them shows that the two dropped skills
        // left no stray sprite behind.
        icons += child->getZOrder() == 1 ? 1 : 0;
    }
    EXPECT_EQ(icons, 1);
    for (_ouyaControllerButton button :
         {OuyaButtonO, OuyaButtonY, OuyaButtonL1, OuyaButtonR1, OuyaButtonR2}) {
        // Reopened for each button, since a closed wheel would ignore the press and prove nothing.
        radial->open();
        radial->buttonPressed(button);
    }
    EXPECT_EQ(tap_->count(MessageTypeSkillRequested), 0);
}

// An unlimited skill keeps level −1: its icon shows unbought, but its model stays at 0 and never casts.
TEST_F(RadialTest, AnUnlimitedSkillShowsButItsUnboughtModelNeverCasts) {
    // The fixture's own Confuse at level 0 has to go first, or there would be two skills of that
    // name.
    wizard->getSkills()->removeAllObjects();
    addActiveSkill(wizard, "Confuse", -1, SkillSlotTopLeft1, -1)->getTurnActionModel()->level = 0;
    Radial* radial = openWheel(wizard);
    EXPECT_EQ(shownIcons(radial), (std::vector<std::string>{"radial_wizard_icons_01.png"}));
    radial->buttonPressed(OuyaButtonU);
    EXPECT_EQ(tap_->count(MessageTypeSkillRequested), 0);
}

TEST_F(RadialTest, ARequestNeedsALevelThePriceAndThePermission) {
    // One row for canRequestSkill. onlyAffectingSelf is set on the player, where 1 limits it to
    // itself; selfOnlyModel is set on the skill's model, which lifts that limit.
    struct Case {
        const char* what;
        int level;
        float health;
        float belly;
        float onlyAffectingSelf;
        bool selfOnlyModel;
        bool allowed;
    };
    const Case cases[] = {
        {"bought", 1, 40, 100, 0, false, true},
        {"not bought", 0, 40, 100, 0, false, false},
        {"edited to a negative level", -1, 40, 100, 0, false, true},
        {"health at the cost", 1, 10, 100, 0, false, false},
        {"belly below the cost", 1, 40, 2, 0, false, false},
        {"limited to itself", 1, 40, 100, 1, false, false},
        {"limited to itself, self-only model", 1, 40, 100, 1, true, true},
    };
    // With a cost of 3, the row with 2 belly fails for that reason alone. The health row uses 10
    // against the cost of 10, and of the levels tried only 0 is refused.
    teleport->bellyCost = 3;
    for (const Case& c : cases) {
        teleport->level = c.level;
        teleport->onlyAffectingSelf = c.selfOnlyModel;
        wizard->setHealth(c.health);
        wizard->setBelly(c.belly);
        wizard->setOnlyAffectingSelf(c.onlyAffectingSelf);
        EXPECT_EQ(Radial::canRequestSkill(wizard, teleport), c.allowed) << c.what;
    }
    // A missing player or model is answered with false.
    EXPECT_FALSE(Radial::canRequestSkill(nullptr, teleport));
    EXPECT_FALSE(Radial::canRequestSkill(wizard, nullptr));
}

}  // namespace
