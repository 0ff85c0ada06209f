/*
 * Describes an item by filling the base panel's column with rows in a fixed order while the
 * tooltip is made. The factory stores the player before it starts the fill, because the
 * consumption, equip and proficiency rows read it. Rows are mostly labels that carry comparison
 * arrows as children, and addDetailedContent hands each one to the base class and keeps it in a
 * list of rows. Differences are taken in 64 bits and then clamped, so an arrow points the right
 * way even for extreme values.
 */
#include "svn/interface/VTLItemToolTip.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/scene/Texture.h"
#include "svn/interface/TruncatedInt.h"
#include "svn/items/SuperItem.h"
#include "svn/items/WeaponProficiency.h"
#include "svn/world/Player.h"

namespace {

constexpr const char* kFont = "PixAntiqua.ttf";
constexpr float kFontSize = 12.0f;
constexpr float kLineHeight = 13.0f;
constexpr float kLineWidth = 190.0f;
constexpr float kEffectLineWidth = 200.0f;
constexpr engine::Size kDescriptionBox{172.0f, 49.0f};
constexpr engine::Size kRestrictionBox{160.0f, 40.0f};
constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kRed{255, 0, 0};

// Where the comparison arrows sit on their rows.
constexpr float kCritArrowX = 110.0f;
constexpr float kAccuracyArrowX = 74.0f;
constexpr float kCanBackstabArrowX = 170.0f;
constexpr float kCannotBackstabArrowX = 186.0f;

// The damage row: its numbers start after "Dmg: " and sit a little above the arrows.
constexpr float kDamageNumbersX = 36.0f;
constexpr float kDamageTextY = 6.0f;
// From 10 upward a damage number has at least two digits and gets a wider box in createDamageView.
constexpr int kWideNumber = 10;

engine::Size line(float width) {
    return engine::Size(width, kLineHeight);
}

// Numbers come from definitions and saves, so a difference or a product of two of them may leave the
// int range; only its sign and its being 0 matter to an arrow.
int clampedToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Positive when the shown value is the greater. For 2147483647 against -1 the 64-bit result is
// 2147483648, clamped to 2147483647; int arithmetic would overflow there.
int difference(std::int64_t shown, std::int64_t compared) {
    return clampedToInt(shown - compared);
}

// A range holds its start and its length, not its end: a location of 3 with a length of 4 gives a
// maximum of 7.
int maximumDamage(const VTLRange& damage) {
    return clampedToInt(static_cast<std::int64_t>(damage.location) + damage.length);
}

// The chance and the whole multiplier of a weapon's critical hits; a weapon that lacks either has none.
struct CritNumbers {
    int chance = 0;
    int multiplier = 0;

    // The single figure by which critical hits are compared: a chance of 10 at x3 gives 30 and
    // beats a chance of 14 at x2, which gives 28. The product of two ints fits in 64 bits.
    std::int64_t product() const { return static_cast<std::int64_t>(chance) * multiplier; }
};

// The multiplier is truncated before the test for 0, so a weapon with a chance of 20 and a
// multiplier of 0.9 ends with 0 for both numbers.
CritNumbers critNumbersOf(const SuperItem* weapon) {
    CritNumbers numbers{weapon->getWeaponCritChance(), truncatedInt(weapon->getWeaponCritMultiplier())};
    if (numbers.chance == 0 || numbers.multiplier == 0) {
        return CritNumbers{};
    }
    return numbers;
}

int itemArmor(const SuperItem* item) {
    return item->getArmor();
}

int itemResistance(const SuperItem* item) {
    return item->getMagicResistance();
}

int itemBlockChance(const SuperItem* item) {
    return item->getChanceToBlock();
}

// One row of armour text. The value is read through a function pointer, so that addArmorRows can
// apply the same reader to the shown item and to the comparison item.
struct ArmorRow {
    const char* suffix;
    int (*value)(const SuperItem*);
    float arrowX;
    bool shieldOnly;
};

// The order here is the order on screen. The arrow positions are fixed distances that suit the
// length of each suffix, so a changed suffix needs a new position as well.
constexpr ArmorRow kArmorRows[] = {
    {" Armor", itemArmor, 55.0f, false},
    {" Resistance", itemResistance, 85.0f, false},
    {" Chance to block", itemBlockChance, 110.0f, true},
};

// Only the first "Resistance" of an effect line is shortened, to keep the line within its width.
std::string shortenedEffectLine(std::string text) {
    static const std::string kLong = "Resistance";
    const std::size_t at = text.find(kLong);
    if (at != std::string::npos) {
        text.replace(at, kLong.size(), "Mag. Res.");
    }
    return text;
}

// Null stands for a type that has no word, and createDamageView then ends the row after the
// numbers.
const char* damageTypeWord(_dmgType type) {
    switch (type) {
        case DmgTypePhysical:
            return "Physical";
        case DmgTypeMagic:
            return "Magic";
        case DmgTypeGodly:
            return "Godly";
        default:
            return nullptr;
    }
}

// The alias setting makes the texture use its nearest pixel instead of blending neighbours, which
// keeps small pixel art sharp. A sprite without a texture is returned unchanged.
engine::Sprite* createNearestSprite(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (engine::Texture* texture = sprite->getTexture()) {
        texture->setAliasTexParameters();
    }
    return sprite;
}

void addArrow(engine::Node* row, int differenceShown, float x) {
    engine::Node* arrow = VTLItemToolTip::diffArrow(differenceShown);
    arrow->setPosition(x, 0.0f);
    row->addChild(arrow);
}

// Lays the damage row's parts left to right: each one's left edge where the previous one ends.
class DamageRowBuilder {
public:
    explicit DamageRowBuilder(engine::Node* row) : row_(row) {}

    void addText(const std::string& text, const engine::Size& box) {
        engine::Label* label = VTLItemToolTip::createUILabelWithText(text, box);
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        add(label, kDamageTextY);
    }

    void addArrow(int differenceShown) { add(VTLItemToolTip::diffArrow(differenceShown), 0.0f); }

private:
    void add(engine::Node* part, float y) {
        const float width = part->getContentSize().width;
        // A part is placed by its anchor, so the anchor's share of the width is added to the left
        // edge. With the edge at 36, an arrow 10 wide and anchored at 0.3 is placed at 39, and the
        // next part starts at 46.
        part->setPosition(x_ + part->getAnchorPoint().x * width, y);
        row_->addChild(part);
        x_ += width;
    }

    engine::Node* row_;
    float x_ = kDamageNumbersX;
};

}  // namespace

VTLItemToolTip* VTLItemToolTip::createWithItem(SuperItem* item, Player* player, SuperItem* comparison) {
    auto* tooltip = new VTLItemToolTip();
    tooltip->init();
    tooltip->player_ = player;
    // The result is not needed: without an item the fill stops early and the caller still gets the
    // panel that init built.
    tooltip->initWithItem(item, comparison);
    tooltip->autorelease();
    return tooltip;
}

bool VTLItemToolTip::initWithItem(SuperItem* item, SuperItem* comparison) {
    if (item == nullptr) {
        engine::log("item tooltip: no item to describe, left empty");
        return false;
    }
    // Both items are stored before the first row is built, since the row methods take no arguments
    // and read these members.
    item_ = item;
    comparison_ = comparison;
    setTitle(item->getDisplayName().c_str());

    engine::Label* description =
        engine::Label::create(item->getDescription(), kFont, kFontSize, kDescriptionBox,
                              engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    description->setColor(kBlack);
    addDetailedContent(description);

    addEffectLines();
    if (item->getIsConsumable()) {
        addConsumptionRow();
    }
    if (item->getIsEquippable()) {
        addEquipRestrictionRow();
    }
    if (item->isWeapon()) {
        addWeaponRows();
    }
    // A single test for both kinds, so an item that counts as armour and as a shield gets its rows
    // once.
    if (item->isArmor() || item->isShield()) {
        addArmorRows();
    }
    addClosingLines();
    return true;
}

engine::Label* VTLItemToolTip::createUILabelWithText(const std::string& text, const engine::Size& size) {
    engine::Label* label = engine::Label::create(text, kFont, kFontSize, size, engine::TextHAlignment::Left,
                                                 engine::TextVAlignment::Bottom);
    label->setColor(kBlack);
    return label;
}

engine::Node* VTLItemToolTip::diffArrow(int difference) {
    if (difference == 0) {
        // An empty node rather than null lets callers position the result and add it without a
        // check of their own.
        return engine::Node::create();
    }
    const bool better = difference > 0;
    engine::Sprite* arrow = createNearestSprite(better ? "tool-tip-up-arrow.png" : "tool-tip-down-arrow.png");
    // The down arrow is anchored a tenth of its height above its bottom edge, so at the same y it
    // sits slightly lower than the up arrow.
    arrow->setAnchorPoint(better ? engine::Vec2(0.3f, 0.0f) : engine::Vec2(0.3f, 0.1f));
    return arrow;
}

engine::Sprite* VTLItemToolTip::createProficiencyMarkers(int level) {
    if (level <= 0) {
        return nullptr;
    }
    // The level comes from the run save: markers beyond the highest level would only be a way to hang.
    const int markers = std::min(level, kMaxProficiencyMarkers);
    engine::Sprite* first = createNearestSprite("AptitudeMarker.png");
    const engine::Size& size = first->getContentSize();
    // Positions of the added markers are measured from the first one's corner, hence the start
    // from its centre. With a width of 10 the centre is 5, the left marker goes to -10 and the
    // right one to 20. Both are children of the first, so one node carries the whole row.
    const engine::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    if (markers >= 2) {
        engine::Sprite* left = createNearestSprite("AptitudeMarker.png");
        left->setPosition(centre.x - 1.5f * size.width, centre.y);
        first->addChild(left);
    }
    if (markers >= 3) {
        engine::Sprite* right = createNearestSprite("AptitudeMarker.png");
        right->setPosition(centre.x + 1.5f * size.width, centre.y);
        first->addChild(right);
    }
    return first;
}

void VTLItemToolTip::addClassRestrictionLabel(const std::string& text, bool allowed) {
    if (text.empty()) {
        return;
    }
    engine::Label* row = engine::Label::create(text, kFont, kFontSize, kRestrictionBox,
                                               engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    row->setColor(allowed ? kBlack : kRed);
    addDetailedContent(row);
}

void VTLItemToolTip::addDetailedContent(engine::Node* node) {
    // Null is an accepted input: createProficiencyMarkers returns it for level 0, and the tooltip
    // then has no marker row.
    if (node == nullptr) {
        return;
    }
    addContent(node);
    // This list holds its own reference to the row. removeContent of the base class does not
    // shorten it, so a row taken out of the column stays listed here.
    detailRows_.emplace_back(node);
}

void VTLItemToolTip::addEffectLines() {
    if (!item_->getShowEffectsDescriptions()) {
        return;
    }
    for (const std::string& effect : item_->getEffectsDescriptions()) {
        addDetailedContent(createUILabelWithText(shortenedEffectLine(effect), line(kEffectLineWidth)));
    }
}

void VTLItemToolTip::addConsumptionRow() {
    const Player* player = player_.get();
    // Without a player the item is asked about NoPlayerClass, so the row still appears and its
    // colour follows the item's answer for that value.
    const PlayerClass playerClass = player != nullptr ? player->getPlayerClass() : NoPlayerClass;
    addClassRestrictionLabel(item_->getConsumptionString(), item_->playerClassCanConsume(playerClass));
}

void VTLItemToolTip::addEquipRestrictionRow() {
    const Player* player = player_.get();
    const PlayerClass playerClass = player != nullptr ? player->getPlayerClass() : NoPlayerClass;
    // The reasons are tried in order and the first that applies gives the only row: the Bruiser
    // restriction, then missing heavy armaments, then the item's own text. Moving a test changes
    // which reason the player reads.
    if (playerClass == PlayerClassBruiser && item_->bruiserRestrictionsApply()) {
        addClassRestrictionLabel("Not usable by Bruiser", false);
        return;
    }
    const bool hasHeavyArms = player != nullptr && player->getHeavyArms() != 0.0f;
    if (item_->getEquipRequiresHeavyArms() && !hasHeavyArms) {
        // A Crusader is told what is missing, since the class itself is right. Others, and a
        // tooltip without a player, read which classes can use the item, with armour worded more
        // narrowly than the rest.
        const char* text = playerClass == PlayerClassCrusader ? "Requires Heavy Armaments"
                           : item_->isArmor()                 ? "Crusader only"
                                                              : "Crusader and Bruiser only";
        engine::Label* row = createUILabelWithText(text, line(kLineWidth));
        row->setColor(kRed);
        addDetailedContent(row);
        return;
    }
    addClassRestrictionLabel(item_->getEquippabilityString(), item_->playerClassCanEquip(playerClass));
}

void VTLItemToolTip::addWeaponRows() {
    // Whatever is not melee is worded as ranged, so a further range value would need no case of
    // its own here.
    const std::string kind =
        std::string(item_->getTwoHanded() ? "2-handed " : "1-handed ") +
        (item_->getWeaponAttackRange() != AttackRangeMelee ? "Ranged Weapon" : "Melee Weapon");
    addDetailedContent(createUILabelWithText(kind, line(kLineWidth)));
    addDetailedContent(createDamageView());
    addCritLine();
    addAccuracyLine();
    addProficiencyRow();
}

engine::Label* VTLItemToolTip::createDamageView() const {
    engine::Label* row = createUILabelWithText("Dmg: ", line(kLineWidth));
    // This method is public and can be called on a tooltip that was left empty, so it checks the
    // item itself instead of relying on initWithItem.
    if (!item_) {
        return row;
    }
    const VTLRange damage = item_->getWeaponDamage();
    const int least = damage.location;
    const int most = maximumDamage(damage);
    // The parts become children of the "Dmg: " label. For a damage of 3 to 7 compared with 5 to 6
    // the row reads 3, down arrow, dash, 7, up arrow and then the type's word: each end of the
    // range is compared on its own.
    DamageRowBuilder parts(row);
    parts.addText(std::to_string(least), least >= kWideNumber ? engine::Size(16, 14) : engine::Size(10, 14));
    if (comparison_) {
        parts.addArrow(difference(least, comparison_->getWeaponDamage().location));
    }
    parts.addText(" - ", engine::Size(12, 13));
    parts.addText(std::to_string(most), most >= kWideNumber ? engine::Size(14, 14) : engine::Size(12, 14));
    if (comparison_) {
        parts.addArrow(difference(most, maximumDamage(comparison_->getWeaponDamage())));
    }
    if (const char* word = damageTypeWord(item_->getWeaponDamageType())) {
        parts.addText(word, engine::Size());
    }
    return row;
}

void VTLItemToolTip::addCritLine() {
    const CritNumbers shown = critNumbersOf(item_.get());
    const bool comparisonCrits = comparison_ && comparison_->getWeaponCritChance() > 0;
    // The line also appears when only the comparison item can crit, so that the loss is visible.
    // Against a chance of 10 at x2, a weapon without crits reads "0 chance of x0 crit", and the
    // change of -20 gives a down arrow.
    if (shown.chance <= 0 && !comparisonCrits) {
        return;
    }
    engine::Label* row = createUILabelWithText(
        std::to_string(shown.chance) + " chance of x" + std::to_string(shown.multiplier) + " crit",
        line(kLineWidth));
    if (comparison_) {
        const int change = difference(shown.product(), critNumbersOf(comparison_.get()).product());
        if (change != 0) {
            addArrow(row, change, kCritArrowX);
        }
    }
    addDetailedContent(row);
}

void VTLItemToolTip::addAccuracyLine() {
    const int accuracy = item_->getWeaponAccuracy();
    const bool canBackstab = item_->weaponCanBackstab();
    const bool comparisonCanBackstab = comparison_ && comparison_->weaponCanBackstab();
    // Stays 0 without a comparison item, which leaves out both the blanks in the text and the
    // arrow.
    const int accuracyChange = comparison_ ? difference(accuracy, comparison_->getWeaponAccuracy()) : 0;

    // Blanks make room for the accuracy arrow before the backstab words.
    std::string text = std::to_string(accuracy) + "% Accurate" + (accuracyChange != 0 ? "   " : "");
    if (canBackstab) {
        text += ", Can Backstab";
    } else if (comparisonCanBackstab) {
        // The lack of a backstab is mentioned just when the comparison item has one. On its own, a
        // weapon that cannot backstab shows its accuracy and nothing more.
        text += ", Cannot Backstab";
    }
    engine::Label* row = createUILabelWithText(text, line(kLineWidth));
    if (accuracyChange != 0) {
        addArrow(row, accuracyChange, kAccuracyArrowX);
    }
    if (comparison_ && canBackstab && !comparisonCanBackstab) {
        // The backstab is a yes or no, so 1 and -1 serve merely as signs for diffArrow. When both
        // weapons agree, neither branch runs.
        addArrow(row, 1, kCanBackstabArrowX);
    } else if (!canBackstab && comparisonCanBackstab) {
        addArrow(row, -1, kCannotBackstabArrowX);
    }
    addDetailedContent(row);
}

// The player's level with this very weapon object. The records are only read: looking at a weapon in
// the shop must not give the player a record for it.
void VTLItemToolTip::addProficiencyRow() {
    const Player* player = player_.get();
    if (player == nullptr) {
        return;
    }
    for (const WeaponProficiency& record : player->getWeaponProficiencies()) {
        if (record.isForWeapon(item_.get())) {
            // The first matching record ends the search. A level of 0 yields no markers, and a
            // weapon without a record adds no row either.
            addDetailedContent(createProficiencyMarkers(record.getLevel()));
            return;
        }
    }
}

void VTLItemToolTip::addArmorRows() {
    for (const ArmorRow& armorRow : kArmorRows) {
        // Armour therefore gets two rows and a shield three, even when a value is 0.
        if (armorRow.shieldOnly && !item_->isShield()) {
            continue;
        }
        const int value = armorRow.value(item_.get());
        engine::Label* row = createUILabelWithText(std::to_string(value) + armorRow.suffix, line(kLineWidth));
        if (comparison_) {
            // Equal values add the empty node from diffArrow, which draws nothing, so no test for
            // 0 is needed before the call.
            addArrow(row, difference(value, armorRow.value(comparison_.get())), armorRow.arrowX);
        }
        addDetailedContent(row);
    }
}

void VTLItemToolTip::addClosingLines() {
    // Two blank rows leave room below the last text. Each is 13 high and the column adds 2, so
    // together they lengthen the content by 30.
    for (int i = 0; i < 2; ++i) {
        addDetailedContent(createUILabelWithText("", line(kLineWidth)));
    }
}
