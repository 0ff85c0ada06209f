/*
 * Supplies the set-up and display texts of a permanent stat buff; StatBuffModel does the adding
 * and removing, guided by the stat name and amount given here.
 */
#include "svn/effects/ShieldMasteryModel.h"

#include <cstdio>

#include "svn/effects/ActorStatAccess.h"

ShieldMasteryModel* ShieldMasteryModel::createShieldMasteryModel() {
    auto* model = new ShieldMasteryModel();
    // The name lacks the "stat-" prefix of ordinary stat buffs, which keeps this one apart from
    // theirs.
    model->initBuffModel("Shield Mastery", StackTypeStack, -1, 100, "");
    model->initStatBuffModel("chanceToBlock", 10.0f);
    model->autorelease();
    return model;
}

std::string ShieldMasteryModel::displayDescription() {
    char text[128];
    std::snprintf(text, sizeof text,
                  "The Crusader has a natural affinity for shields, giving him an extra %i chance to block",
                  truncateStatToInt(getStatAmount()));
    return text;
}

std::string ShieldMasteryModel::displayIconName() {
    return "buffs-shieldmastery-large.png";
}

std::string ShieldMasteryModel::displayName() {
    return "Shield Mastery";
}
