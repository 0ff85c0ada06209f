/*
 * Counts the hits made with one weapon and turns them into a level, which selects a row of fixed
 * bonuses. `gainXP` drives everything: it adds a hit, derives the level afresh from the total and
 * posts a line when the level changes. The bonus getters only read the table, so they rely on the
 * level staying within its rows.
 */
#include "svn/items/WeaponProficiency.h"

#include <array>
#include <climits>
#include <cstdio>

#include "svn/core/MessagePosting.h"
#include "svn/core/ObjectFactory.h"
#include "svn/items/SuperItem.h"

namespace {

constexpr int kTopLevel = 3;

struct LevelBonus {
    float damage;
    float accuracy;
    float crit;
};

// Indexed directly by level; row 0 is the untrained weapon, hence one row more than `kTopLevel`.
constexpr std::array<LevelBonus, kTopLevel + 1> kBonuses{{
    {0.0f, 0.0f, 0.0f},
    {1.0f, 3.0f, 0.0f},
    {2.0f, 7.0f, 1.0f},
    {4.0f, 12.0f, 3.0f},
}};

// The limits are exclusive: 50 hits still give level 0 and the 51st gives level 1; 250 give level
// 2 and 251 give level 3.
int levelForXP(int xp) {
    if (xp > 250) {
        return 3;
    }
    if (xp > 100) {
        return 2;
    }
    return xp > 50 ? 1 : 0;
}

const char* levelUpFormat(int level) {
    switch (level) {
        case 1:
            return "Getting good with this %s.";
        case 2:
            return "Very comfortable with your %s.";
        case 3:
            return "You have mastered your %s!";
        default:
            return nullptr;
    }
}

}  // namespace

WeaponProficiency::WeaponProficiency(SuperItem* weapon) : weapon_(weapon) {}

WeaponProficiency::WeaponProficiency(const WeaponProficiency& other) = default;

WeaponProficiency& WeaponProficiency::operator=(const WeaponProficiency& other) = default;

WeaponProficiency::~WeaponProficiency() = default;

SuperItem* WeaponProficiency::getWeapon() const {
    return weapon_.get();
}

bool WeaponProficiency::isForWeapon(const SuperItem* weapon) const {
    return weapon != nullptr && weapon_.get() == weapon;
}

void WeaponProficiency::gainXP() {
    // Stops at the largest int, because going past it would be signed overflow.
    if (xp_ < INT_MAX) {
        ++xp_;
    }
    const int level = levelForXP(xp_);
    if (level == level_) {
        return;
    }
    level_ = level;
    const char* format = levelUpFormat(level_);
    if (format != nullptr) {
        const std::string name = weapon_ ? weapon_->getName() : "";
        char text[512];
        std::snprintf(text, sizeof text, format, name.c_str());
        postLogText(text);
    }
}

float WeaponProficiency::getDamageBonus() const {
    // The index is not checked here; `levelForXP` and the range in `describe` keep the level
    // between 0 and 3.
    return kBonuses[static_cast<std::size_t>(level_)].damage;
}

float WeaponProficiency::getAccuracyBonus() const {
    return kBonuses[static_cast<std::size_t>(level_)].accuracy;
}

float WeaponProficiency::getCritBonus() const {
    return kBonuses[static_cast<std::size_t>(level_)].crit;
}

void WeaponProficiency::describe(RecordArchive& archive) {
    archive.field("level", level_, within(0, kTopLevel, 0));
    archive.field("xp", xp_);
    archive.field("wpWeapon", weapon_);
}

void WeaponProficiency::registerSerializeableType() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(63)) {
        factory.registerPlainType<WeaponProficiency>(63, "WeaponProficiency");
    }
}
