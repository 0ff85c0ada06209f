/*
 * Works out what one landed hit yields and hands it over as stat buffs. attackSucceeded gets a
 * base amount chosen by stat name, takes the percentage of it and posts a StatBuffController for
 * the attacker. For stats other than health, a second one with the opposite sign goes to the
 * defender.
 */
#include "svn/effects/StatLeechModel.h"

#include "svn/actions/AttackInfo.h"
#include "svn/core/MessagePosting.h"
#include "svn/effects/ActorStatAccess.h"
#include "svn/effects/EffectDisplay.h"
#include "svn/effects/StatBuffController.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Actor.h"

StatLeechModel* StatLeechModel::createStatLeechModel(const char* stat, int percent, bool appliesToWeapon) {
    auto* model = new StatLeechModel();
    model->initBuffModel("Stat Leech", StackTypeStack, -1, 100, "");
    // Building a std::string from a null pointer is undefined, so null becomes the empty name.
    model->statName_ = stat != nullptr ? stat : "";
    model->leechPercent_ = percent;
    model->appliesToWeapon_ = appliesToWeapon;
    model->autorelease();
    return model;
}

void StatLeechModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("leechPercent", leechPercent_);
    archive.field("statName", statName_);
    archive.field("appliesToWeapon", appliesToWeapon_);
}

void StatLeechModel::attackSucceeded(AttackInfo* info, Actor* attacker, Actor* defender) {
    if (info == nullptr || attacker == nullptr || defender == nullptr) {
        return;
    }
    // Compares the item itself, not its kind: a leech bound to the weapon ignores hits made with
    // anything but what the attacker wields at this moment.
    if (appliesToWeapon_ && info->weapon.get() != attacker->getWeapon()) {
        return;
    }
    const float amount = baseAmount(info, defender) * static_cast<float>(leechPercent_) / 100.0f;
    if (leechesHealth()) {
        // The cap serves only the number shown. At 95 of 100 health with an amount of 10 the
        // display gets 5, while the buff posted below still carries 10.
        float healed = attacker->getHealth() + amount;
        if (healed > attacker->getMaxHealth()) {
            healed = attacker->getMaxHealth();
        }
        if (healed > attacker->getHealth()) {
            showHealOverActor(attacker, truncateStatToInt(healed - attacker->getHealth()));
        }
    }
    postBuffApplied(attacker, StatBuffController::createNewStatBuffController(statName_.c_str(), amount, 0,
                                                                              StackTypeStack, false));
    // With a maximum energy of 80 and 10 percent, the attacker gets +8 and the defender -8. Health
    // has no such counterpart.
    if (!leechesHealth()) {
        postBuffApplied(defender, StatBuffController::createNewStatBuffController(statName_.c_str(), -amount,
                                                                                  0, StackTypeStack, false));
    }
}

// A stat the defender cannot be read by gives nothing to take.
float StatLeechModel::baseAmount(AttackInfo* info, Actor* defender) const {
    if (leechesHealth()) {
        return info->damage;
    }
    if (statName_ == "energy" || statName_ == "Energy") {
        return defender->getMaxEnergy();
    }
    return readActorStat(defender, statName_).value_or(0.0f);
}

bool StatLeechModel::leechesHealth() const {
    // Only these two spellings count; a name such as HEALTH would be read as an ordinary stat.
    return statName_ == "health" || statName_ == "Health";
}
