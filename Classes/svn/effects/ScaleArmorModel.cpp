/*
 * Keeps one number, the strength, which is both the damage taken off a blow and, copied at each
 * tick, the time the buff has left. Applying the buff sets the strength to its fresh value, and
 * blows passed on by the controller wear it down.
 */
#include "svn/effects/ScaleArmorModel.h"

#include <algorithm>
#include <climits>
#include <string>

#include "svn/actions/AttackInfo.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/RecordArchive.h"

namespace {

constexpr int kFreshStrength = 5;
constexpr int kWearRoll = 40;

void logStrength(int strength) {
    postLogText(("Scale Armor at strength " + std::to_string(strength)).c_str());
}

}  // namespace

ScaleArmorModel::ScaleArmorModel() {
    setIconName("buffs_armor.png");
}

ScaleArmorModel* ScaleArmorModel::createScaleArmorModel() {
    auto* model = new ScaleArmorModel();
    model->initBuffModel("Scale Armor", StackTypeReplace, kFreshStrength, 1, "");
    model->autorelease();
    return model;
}

void ScaleArmorModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("armorLevel", strength_, within(0, INT_MAX, 0));
}

std::string ScaleArmorModel::displayDescription() {
    return "The next attack you suffer will be reduced by " + std::to_string(strength_) + " damage.";
}

std::string ScaleArmorModel::displayIconName() {
    return "buffs-scales-large.png";
}

std::string ScaleArmorModel::displayName() {
    return "Scale Armor";
}

void ScaleArmorModel::applyToActor(Actor* actor) {
    BuffModel::applyToActor(actor);
    strength_ = kFreshStrength;
    logStrength(strength_);
}

void ScaleArmorModel::tickForActor(Actor*) {
    // The duration is overwritten, not counted down: at strength 3 each tick sets it to 3 again,
    // and only wear brings it to 0.
    setDuration(strength_);
}

void ScaleArmorModel::attackConnected(AttackInfo* info) {
    if (info == nullptr) {
        return;
    }
    postLogText(("Scale Armor absorbed " + std::to_string(strength_) + " damage").c_str());
    // At strength 5 a blow of 12 becomes 7 and a blow of 3 becomes 0.
    if (info->damage > 0.0f) {
        info->damage = std::max(0.0f, info->damage - static_cast<float>(strength_));
    }
    // Wear comes after the reduction, so this blow still meets the old strength.
    if (strength_ > 0 && d100Check(kWearRoll)) {
        --strength_;
        logStrength(strength_);
    }
}
