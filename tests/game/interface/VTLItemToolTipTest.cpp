/*
 * Checks the item tooltip by building it from fixture items and comparing its rows with expected
 * text. Tests name an item, optionally a second item to compare with, and a player class; the
 * tooltip turns these into detail rows, and helper functions flatten each row with its child
 * labels and arrows into one string. Two tables cover the row contents and the class restrictions,
 * while single tests cover the damage row's geometry, arrows, proficiency markers, fonts and
 * boxes. The remaining tests feed it numbers at the limits of int and leave out the item or the
 * player.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "InterfaceTest.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/data/String.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/VTLItemToolTip.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Player.h"

namespace {

// Items of tests/fixtures/interface/tooltip-items.plist, by name. The fixture arrows are 10 x 8 and the
// proficiency marker is 12 x 12.
SuperItem* fixtureItem(const std::string& name) {
    // The list is read once, on the first call, and the static reference holds it for the rest of
    // the run.
    static engine::RefPtr<engine::Array> definitions = [] {
        auto* root = dynamic_cast<engine::Dictionary*>(
            engine::PropertyList::readFile(VTL_FIXTURES_DIR "/interface/tooltip-items.plist"));
        return engine::RefPtr<engine::Array>(dynamic_cast<engine::Array*>(root->objectForKey("Items")));
    }();
    for (engine::Ref* entry : *definitions) {
        auto* definition = static_cast<engine::Dictionary*>(entry);
        if (static_cast<engine::String*>(definition->objectForKey("Name"))->getString() == name) {
            // Each call builds a new item, so asking twice for the same name gives two separate
            // objects. The marker test relies on this for its second rapier.
            return SuperItem::create(definition, true);
        }
    }
    // The failure is recorded without stopping the test, which goes on with a null item.
    ADD_FAILURE() << "no fixture item " << name;
    return nullptr;
}

Player* playerOf(PlayerClass playerClass, bool heavyArms = false) {
    Player* player = Player::create();
    player->setPlayerClass(playerClass);
    // The skill is kept as a number on the player, so the flag becomes 1 or 0.
    player->setHeavyArms(heavyArms ? 1.0f : 0.0f);
    return player;
}

std::string number(float value) {
    char text[32];
    // The %g format drops trailing zeros, so a position of 55.0 reads "55" and the expected rows
    // can use whole numbers.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A row as "text [part@x] …": labels by their text, arrows as up or down, empty nodes as none.
std::string describeRow(engine::Node* row) {
    std::string text;
    if (auto* label = dynamic_cast<engine::Label*>(row)) {
        text = label->getString();
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(row)) {
        text = sprite->getDisplayName();
    }
    for (const engine::RefPtr<engine::Node>& child : row->getChildren()) {
        std::string part = "none";
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
            part = label->getString();
        } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) {
            part = sprite->getDisplayName() == "tool-tip-up-arrow.png"     ? "up"
                   : sprite->getDisplayName() == "tool-tip-down-arrow.png" ? "down"
                                                                           : sprite->getDisplayName();
        }
        text += " [" + part + "@" + number(child->getPositionX()) + "]";
    }
    return text;
}

std::vector<std::string> describeRows(const VTLItemToolTip* tooltip) {
    std::vector<std::string> rows;
    for (const engine::RefPtr<engine::Node>& row : tooltip->getDetailRows()) {
        rows.push_back(describeRow(row.get()));
    }
    return rows;
}

class VTLItemToolTipTest : public InterfaceTest {
protected:
    void TearDown() override {
        // The message router is shared by the whole process, so it is cleared to keep one test's
        // leftovers out of the next, and this happens before the base class takes down the rest.
        VTLMessageRouter::sharedMessageController()->clear();
        InterfaceTest::TearDown();
    }

    // Builds an item from a saved archive instead of a definition, so its numbers are not limited
    // to what the fixture list holds. The result is null when the restored root is not an item, so
    // callers assert on it first.
    static engine::RefPtr<SuperItem> restoredItem(const char* file) {
        std::ifstream in(std::string(VTL_FIXTURES_DIR "/interface/") + file);
        std::stringstream text;
        text << in.rdbuf();
        engine::RefPtr<engine::Ref> root = restoreObjectFromArchiveText(text.str(), ArchivePolicy(55, {37}));
        return engine::RefPtr<SuperItem>(dynamic_cast<SuperItem*>(root.get()));
    }

    // A null comparison name means no second item, and then no arrows appear. The default player
    // is a crusader without the heavy arms skill.
    static VTLItemToolTip* tooltipOf(const char* item, const char* comparison,
                                     PlayerClass playerClass = PlayerClassCrusader, bool heavyArms = false) {
        return VTLItemToolTip::createWithItem(fixtureItem(item), playerOf(playerClass, heavyArms),
                                              comparison != nullptr ? fixtureItem(comparison) : nullptr);
    }
};

struct RowsCase {
    // It becomes part of the test's name, so it may hold only letters, digits and underscores and
    // has to be unique within its table.
    const char* name;
    const char* item;
    const char* comparison;
    PlayerClass playerClass;
    std::vector<std::string> rows;
};

class ItemToolTipRows : public VTLItemToolTipTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(ItemToolTipRows, ShowsTheItemsRowsAndArrowsInOrder) {
    const RowsCase& c = GetParam();
    VTLItemToolTip* tooltip = tooltipOf(c.item, c.comparison, c.playerClass);
    EXPECT_EQ(tooltip->getTitle()->getString(), c.item);
    EXPECT_EQ(describeRows(tooltip), c.rows);
}

// Arrows compare the shown item with the second one: 3 armour against a better shield points down,
// equal values leave an empty node, and without a second item there is no node at all. The damage
// parts follow each other by width. For the club the 2 fills 36 to 46, its arrow stands at 49, the
// dash at 56 and the 5 at 68. The rapier's crit arrow points up although its multiplier is the
// smaller one, and its accuracy text carries extra spaces where the arrow at 74 sits. Each list
// ends with two empty rows.
INSTANTIATE_TEST_SUITE_P(
    FixtureItems, ItemToolTipRows,
    ::testing::Values(
        RowsCase{"shield_against_a_better_shield",
                 "Iron Shield",
                 "Tower Shield",
                 PlayerClassCrusader,
                 {"A round shield.", "Equippable by Crusader", "3 Armor [down@55]", "1 Resistance [down@85]",
                  "10 Chance to block [down@110]", "", ""}},
        RowsCase{"body_armour_without_a_block_line",
                 "Chain Shirt",
                 "Leather Vest",
                 PlayerClassWizard,
                 {"Rings of iron.", "4 Armor [up@55]", "1 Resistance [none@85]", "", ""}},
        RowsCase{"ring_without_comparison",
                 "Ruby Ring",
                 nullptr,
                 PlayerClassWizard,
                 {"It glows.", "Mag. Res. up, Resistance", "", ""}},
        RowsCase{"weapon_without_crits_against_a_backstabbing_one",
                 "Club",
                 "Dagger",
                 PlayerClassCrusader,
                 {"Knotted wood.", "2-handed Melee Weapon",
                  "Dmg:  [2@36] [down@49] [ - @56] [5@68] [down@83] [Physical@90]",
                  "0 chance of x0 crit [down@110]", "80% Accurate, Cannot Backstab [down@186]", "", ""}},
        RowsCase{"more_accurate_and_both_backstab",
                 "Rapier",
                 "Dagger",
                 PlayerClassScoundrel,
                 {"Thin and quick.", "1-handed Melee Weapon",
                  "Dmg:  [3@36] [none@46] [ - @46] [12@58] [up@75] [Physical@82]",
                  "10 chance of x2 crit [up@110]", "85% Accurate   , Can Backstab [up@74]", "", ""}},
        RowsCase{
            "backstabbing_against_one_that_cannot",
            "Dagger",
            "Club",
            PlayerClassScoundrel,
            {"Short.", "1-handed Melee Weapon", "Dmg:  [3@36] [up@49] [ - @56] [10@68] [up@85] [Physical@92]",
             "5 chance of x3 crit [up@110]", "80% Accurate, Can Backstab [up@170]", "", ""}},
        RowsCase{"ranged_fire_weapon_without_comparison",
                 "Fire Bow",
                 nullptr,
                 PlayerClassScoundrel,
                 {"It smoulders.", "Equippable by Scoundrel", "2-handed Ranged Weapon",
                  "Dmg:  [4@36] [ - @46] [9@58]", "5 chance of x2 crit", "75% Accurate", "", ""}},
        RowsCase{"consumable_for_other_classes",
                 "Health Potion",
                 nullptr,
                 PlayerClassScoundrel,
                 {"Red and warm.", "Consumable by Crusader, Wizard", "", ""}}),
    [](const ::testing::TestParamInfo<RowsCase>& tested) { return std::string(tested.param.name); });

struct RestrictionCase {
    const char* name;
    const char* item;
    PlayerClass playerClass;
    bool heavyArms;
    std::string text;
    // Red marks an item that this player cannot use; the text may be the same either way, as with
    // the potion.
    bool red;
    engine::Size box;
};

class ItemToolTipRestrictions : public VTLItemToolTipTest,
                                public ::testing::WithParamInterface<RestrictionCase> {};

// The restriction is the second row, directly after the description. A missing row would put
// another label in that place, so the text is compared along with colour and box.
TEST_P(ItemToolTipRestrictions, SaysWhoMayUseTheItem) {
    const RestrictionCase& c = GetParam();
    VTLItemToolTip* tooltip = tooltipOf(c.item, nullptr, c.playerClass, c.heavyArms);
    ASSERT_GE(tooltip->getDetailRows().size(), 2u);
    auto* row = dynamic_cast<engine::Label*>(tooltip->getDetailRows()[1].get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getString(), c.text);
    EXPECT_EQ(row->getColor(), c.red ? (engine::Color3B{255, 0, 0}) : (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(row->getContentSize(), c.box);
}

// The tall box is for the texts that list classes or say "Not usable by", about three lines of 13
// high. The flat one is a single line and also serves the damage row and the empty rows at the
// end.
const engine::Size kRestrictionBox(160, 40);
const engine::Size kLine(190, 13);

// The class is judged before the skill: a wizard reads "Crusader only" for the plate, while a
// crusader without the skill reads what is required. The skill does not help a bruiser with plain
// armour, but the heavy axe is open to that class, which is then named first in the list.
INSTANTIATE_TEST_SUITE_P(
    ByClass, ItemToolTipRestrictions,
    ::testing::Values(RestrictionCase{"wizard_and_heavy_armour", "Plate Mail", PlayerClassWizard, false,
                                      "Crusader only", true, kLine},
                      RestrictionCase{"crusader_without_the_skill", "Plate Mail", PlayerClassCrusader, false,
                                      "Requires Heavy Armaments", true, kLine},
                      RestrictionCase{"crusader_with_the_skill", "Plate Mail", PlayerClassCrusader, true,
                                      "Equippable by Crusader", false, kRestrictionBox},
                      RestrictionCase{"wizard_and_heavy_weapon", "Great Axe", PlayerClassWizard, false,
                                      "Crusader and Bruiser only", true, kLine},
                      RestrictionCase{"bruiser_and_plain_armour", "Leather Vest", PlayerClassBruiser, true,
                                      "Not usable by Bruiser", true, kRestrictionBox},
                      RestrictionCase{"bruiser_and_heavy_weapon", "Great Axe", PlayerClassBruiser, true,
                                      "Equippable by Bruiser, Crusader", false, kRestrictionBox},
                      RestrictionCase{"scoundrel_and_potion", "Health Potion", PlayerClassScoundrel, false,
                                      "Consumable by Crusader, Wizard", true, kRestrictionBox},
                      RestrictionCase{"wizard_and_potion", "Health Potion", PlayerClassWizard, false,
                                      "Consumable by Crusader, Wizard", false, kRestrictionBox}),
    [](const ::testing::TestParamInfo<RestrictionCase>& tested) { return std::string(tested.param.name); });

TEST_F(VTLItemToolTipTest, DamageRowLaysItsPartsLeftToRight) {
    engine::RefPtr<VTLItemToolTip> tooltip = tooltipOf("Rapier", "Dagger");
    // A new row is built directly on the tooltip, apart from the one already in its column, so its
    // parts can be measured alone.
    engine::Label* row = tooltip->createDamageView();
    EXPECT_EQ(row->getString(), "Dmg: ");
    EXPECT_EQ(row->getContentSize(), kLine);
    const auto& parts = row->getChildren();
    ASSERT_EQ(parts.size(), 6u);

    struct Part {
        engine::Size size;
        engine::Vec2 position;
    };
    // Each part starts where the one before it ends. The 12 starts at 58 and is 14 wide, so it
    // ends at 72; the arrow is 10 wide with its anchor at 0.3, so it stands at 72 + 3 = 75 and
    // ends at 82, where the damage kind begins. The equal minimum leaves an empty node of no
    // width, so the dash also starts at 46. The last size is taken from the part itself, so just
    // its position is tested.
    const Part expected[] = {
        {{10, 14}, {36, 6}}, {{0, 0}, {46, 0}},  {{12, 13}, {46, 6}},
        {{14, 14}, {58, 6}}, {{10, 8}, {75, 0}}, {parts[5]->getContentSize(), {82, 6}},
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->getContentSize(), expected[i].size) << i;
        EXPECT_EQ(parts[i]->getPosition(), expected[i].position) << i;
    }
    EXPECT_EQ(parts[0]->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(parts[4]->getAnchorPoint(), engine::Vec2(0.3f, 0));
    EXPECT_EQ(parts[5]->getAnchorPoint(), engine::Vec2(0, 0.5f));

    // Numbers of two digits take the wider boxes.
    engine::Label* wide =
        VTLItemToolTip::createWithItem(fixtureItem("Great Axe"), nullptr, nullptr)->createDamageView();
    // The widths add up as 36 + 16 = 52 for the dash, 52 + 12 = 64 for the maximum and 64 + 14 =
    // 78 for the kind, with no arrows in between.
    EXPECT_EQ(describeRow(wide), "Dmg:  [10@36] [ - @52] [20@64] [Godly@78]");
    EXPECT_EQ(wide->getChildren()[0]->getContentSize(), engine::Size(16, 14));
    EXPECT_EQ(wide->getChildren()[2]->getContentSize(), engine::Size(14, 14));
}

// The size of the difference plays no part, so 1 and -30 each give one plain arrow. Zero gives an
// empty node instead of null, which lets a row place it like an arrow without moving what follows.
TEST_F(VTLItemToolTipTest, ArrowsPointByTheSignOfTheDifference) {
    engine::Node* up = VTLItemToolTip::diffArrow(1);
    engine::Node* down = VTLItemToolTip::diffArrow(-30);
    engine::Node* none = VTLItemToolTip::diffArrow(0);
    EXPECT_EQ(describeRow(up), "tool-tip-up-arrow.png");
    EXPECT_EQ(up->getAnchorPoint(), engine::Vec2(0.3f, 0));
    EXPECT_EQ(describeRow(down), "tool-tip-down-arrow.png");
    EXPECT_EQ(down->getAnchorPoint(), engine::Vec2(0.3f, 0.1f));
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(none), nullptr);
    EXPECT_EQ(none->getContentSize(), engine::Size(0, 0));
}

TEST_F(VTLItemToolTipTest, ProficiencyShowsAtMostThreeMarkers) {
    struct Case {
        int level;
        std::size_t markers;
    };
    for (const Case& c :
         {Case{-4, 0}, Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{9, 3}, Case{1000000000, 3}}) {
        // The first marker is the parent of the others, so the count is its children plus one. A
        // level of zero or less gives no sprite at all. The cap has to hold before markers are
        // made, or the largest level here would ask for a billion sprites.
        engine::Sprite* first = VTLItemToolTip::createProficiencyMarkers(c.level);
        EXPECT_EQ(first != nullptr ? first->getChildrenCount() + 1 : 0u, c.markers) << c.level;
    }
    engine::Sprite* three = VTLItemToolTip::createProficiencyMarkers(3);
    EXPECT_EQ(three->getDisplayName(), "AptitudeMarker.png");
    // The children are placed from the first marker's centre at 6, one 18 to the left and the next
    // 18 to the right. With two markers just the left one is added, which is the -12 seen in the
    // next test.
    EXPECT_EQ(three->getChildren()[0]->getPosition(), engine::Vec2(6 - 18, 6));
    EXPECT_EQ(three->getChildren()[1]->getPosition(), engine::Vec2(6 + 18, 6));
}

TEST_F(VTLItemToolTipTest, MarkersFollowThePlayersRecordOfThatVeryWeapon) {
    Player* player = playerOf(PlayerClassScoundrel);
    SuperItem* rapier = fixtureItem("Rapier");
    // The weapon has to be in hand first, because the hits below are counted for the equipped
    // weapon. An empty string means that equipping worked.
    ASSERT_EQ(player->changeEquipItem(rapier, ItemSlotAutomatic, true), "");
    for (int hit = 0; hit < 101; ++hit) {
        player->increaseWeaponProficiency();
    }
    std::vector<std::string> rows = describeRows(VTLItemToolTip::createWithItem(rapier, player, nullptr));
    // The marker row adds one to the usual seven and sits at index 5, before the two empty rows.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[5], "AptitudeMarker.png [AptitudeMarker.png@-12]");

    // Another rapier has no record: it shows none, and looking at it gives the player none either.
    rows = describeRows(VTLItemToolTip::createWithItem(fixtureItem("Rapier"), player, nullptr));
    EXPECT_EQ(rows.size(), 7u);
    // Showing an item must be a pure lookup: a record created on reading would turn up here as a
    // second entry.
    EXPECT_EQ(player->getWeaponProficiencies().size(), 1u);
}

TEST_F(VTLItemToolTipTest, RowsFillTheColumnInOrderWithTheirBoxes) {
    VTLItemToolTip* tooltip = tooltipOf("Ruby Ring", nullptr);
    const auto& rows = tooltip->getDetailRows();
    ASSERT_EQ(rows.size(), 4u);
    const auto& column = tooltip->getColumn()->getChildren();
    ASSERT_EQ(column.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The column must hold the very same nodes as the list of rows, not copies with equal
        // content.
        EXPECT_EQ(column[i], rows[i]) << i;
    }

    auto* description = dynamic_cast<engine::Label*>(rows[0].get());
    EXPECT_EQ(description->getContentSize(), engine::Size(172, 49));
    EXPECT_EQ(description->getVerticalAlignment(), engine::TextVAlignment::Top);
    auto* effect = dynamic_cast<engine::Label*>(rows[1].get());
    EXPECT_EQ(effect->getContentSize(), engine::Size(200, 13));
    EXPECT_EQ(effect->getVerticalAlignment(), engine::TextVAlignment::Bottom);
    for (auto* label : {description, effect, dynamic_cast<engine::Label*>(rows[3].get())}) {
        EXPECT_EQ(label->getFontName(), "PixAntiqua.ttf");
        EXPECT_EQ(label->getFontSize(), 12.0f);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Left);
        EXPECT_EQ(label->getColor(), (engine::Color3B{0, 0, 0}));
    }
    EXPECT_EQ(rows[2]->getContentSize(), kLine);
    EXPECT_EQ(rows[3]->getContentSize(), kLine);
    // Widest row 200, plus the column's margin.
    EXPECT_EQ(tooltip->getRecordedContentSize().width, 204.0f);
}

// Saves are edited by hand: numbers at the ends of the int range still show and compare without
// overflowing (the sanitizers watch the arithmetic).
TEST_F(VTLItemToolTipTest, EditedRecordsAtTheEndsOfTheIntRangeStillCompare) {
    // Both sets of types are registered before the first restore, since the archives are turned
    // back into objects of these types.
    registerCoreSerializeableTypes();
    registerItemsSerializeableTypes();
    engine::RefPtr<SuperItem> blade = restoredItem("extreme-weapon.vtl");
    ASSERT_NE(blade, nullptr);
    std::vector<std::string> rows =
        describeRows(VTLItemToolTip::createWithItem(blade.get(), nullptr, fixtureItem("Dagger")));
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[2], "Dmg:  [2147483647@36] [up@55] [ - @62] [2147483647@74] [up@91] [Physical@98]");
    EXPECT_EQ(rows[3], "2147483647 chance of x2147483647 crit [up@110]");
    // Accuracy and backstabbing each have an arrow here, at 74 and at 186. The lowest int minus
    // the dagger's 80 does not fit an int, and a wrapped result would be positive and turn the
    // first arrow upwards.
    EXPECT_EQ(rows[4], "-2147483648% Accurate   , Cannot Backstab [down@74] [down@186]");

    engine::RefPtr<SuperItem> shield = restoredItem("extreme-shield.vtl");
    ASSERT_NE(shield, nullptr);
    rows = describeRows(VTLItemToolTip::createWithItem(shield.get(), nullptr, fixtureItem("Tower Shield")));
    EXPECT_EQ(rows,
              (std::vector<std::string>{"", "-2147483648 Armor [down@55]", "2147483647 Resistance [up@85]",
                                        "-2147483648 Chance to block [down@110]", "", ""}));
}

TEST_F(VTLItemToolTipTest, WithoutAnItemOrPlayerItStaysUsable) {
    VTLItemToolTip* empty = VTLItemToolTip::createWithItem(nullptr, nullptr, nullptr);
    // Without an item even the empty rows at the end are left out, yet the damage view returns its
    // bare label and a frame can be drawn.
    EXPECT_TRUE(empty->getDetailRows().empty());
    EXPECT_EQ(empty->getItem(), nullptr);
    EXPECT_EQ(describeRow(empty->createDamageView()), "Dmg: ");
    scene()->addChild(empty);
    frame();

    VTLItemToolTip* nobody = VTLItemToolTip::createWithItem(fixtureItem("Plate Mail"), nullptr, nullptr);
    // With no player to judge by, the plate shows the same line that a wizard gets.
    EXPECT_EQ(describeRows(nobody)[1], "Crusader only");
}

}  // namespace
