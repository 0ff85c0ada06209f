/*
 * Adds an amount to a named actor stat when the buff is applied and adds its negative when the
 * buff ends, so that overlapping buffs on one stat can end in any order. The stat is reached by
 * name through the ActorStatAccess helpers, and a name they don't know changes nothing. Sleep
 * keeps its own name for texts and events but works on "stunned". After a successful change the
 * model shows the health difference or an event over the actor.
 */
#include "svn/effects/StatBuffModel.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "svn/effects/ActorStatAccess.h"
#include "svn/effects/EffectDisplay.h"
#include "svn/world/Actor.h"

StatBuffModel* StatBuffModel::createStatBuffModel(const char* stat, float amount, int dur,
                                                  _stackType stackType, int period, const char* iconName) {
    StatBuffModel* model = new StatBuffModel();
    const std::string statName = stat != nullptr ? stat : "";
    // The base model's name carries the prefix, while statName_ keeps the bare name used to find
    // the stat.
    model->initBuffModel(("stat-" + statName).c_str(), stackType, dur, period, iconName);
    model->initStatBuffModel(statName.c_str(), amount);
    model->autorelease();
    return model;
}

void StatBuffModel::initStatBuffModel(const char* stat, float amount) {
    statName_ = stat != nullptr ? stat : "";
    statAmount_ = amount;
}

bool StatBuffModel::isSleep() const {
    return statName_ == "sleep" || statName_ == "Sleep";
}

std::string StatBuffModel::affectedStatName() const {
    return isSleep() ? "stunned" : statName_;
}

std::string StatBuffModel::capitalizedStatName() const {
    std::string title = statName_;
    if (!title.empty()) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values. Only the first letter changes: "maxHealth" becomes "MaxHealth".
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    }
    return title;
}

std::string StatBuffModel::displayDescription() {
    const std::string title = capitalizedStatName();
    const int turns = getDuration();
    // The sign is dropped because the wording, "reduced" or "improved", already carries it.
    const int amount = truncateStatToInt(std::fabs(statAmount_));
    char text[256];
    if (title == "Immobilized") {
        std::snprintf(text, sizeof text, "Immobilized for %i more turns.", turns);
    } else if (title == "Stunned") {
        std::snprintf(text, sizeof text, "Stunned for %i more turns.", turns);
    } else if (title == "Sleep") {
        std::snprintf(text, sizeof text, "Asleep for %i more turns.", turns);
    } else if (isDebuff()) {
        std::snprintf(text, sizeof text, "%s reduced by %i for %i more turns", title.c_str(), amount, turns);
    } else {
        std::snprintf(text, sizeof text, "%s improved by %i for %i more turns", title.c_str(), amount, turns);
    }
    return text;
}

std::string StatBuffModel::displayIconName() {
    return getIconName();
}

std::string StatBuffModel::displayName() {
    return capitalizedStatName() + (isDebuff() ? " Debuff" : " Buff");
}

void StatBuffModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("statName", statName_);
    archive.field("statAmount", statAmount_);
    archive.field("hideEventsAndIcons", hideEventsAndIcons_);
}

void StatBuffModel::applyToActor(Actor* actor) {
    if (actor == nullptr) {
        return;
    }
    BuffModel::applyToActor(actor);
    const std::string stat = affectedStatName();
    // The old value has to be read before the addition, or the health change could not be worked
    // out. Using *old below relies on a stat that accepts an addition also being readable.
    const std::optional<float> old = readActorStat(actor, stat);
    // When the stat can't be changed, no number or event is shown.
    if (!addToActorStat(actor, stat, statAmount_)) {
        return;
    }
    if (!isPlayerActor(actor) && (stat == "health" || stat == "Health")) {
        showHealthChange(actor, *old);
    }
    showEvent(actor);
}

void StatBuffModel::unapplyToActor(Actor* actor) {
    if (actor == nullptr || statName_.empty()) {
        return;
    }
    BuffModel::unapplyToActor(actor);
    const std::string stat = affectedStatName();
    // A stat that can't be read is left alone, without the subtraction or the return to idle.
    if (!readActorStat(actor, stat)) {
        return;
    }
    // Subtracting, rather than restoring a saved value, keeps what other buffs added: two stuns of
    // 1 make 2, and the first to end leaves 1. The check below must come after this, as it looks
    // for 0.
    addToActorStat(actor, stat, -statAmount_);
    // Only the last stun to end lets the actor move again; a woken sleeper stays as it is.
    if ((statName_ == "stunned" || statName_ == "Stunned") && actor->getStunned() == 0.0f) {
        actor->idle();
    }
}

// Empty because the amount is added once, on applying; adding it here too would leave a remainder
// when the buff ends.
void StatBuffModel::tickForActor(Actor* /*actor*/) {}

bool StatBuffModel::isDebuff() {
    // These stats count as debuffs whatever the sign, since their amounts are states rather than
    // gains. For other stats an amount of 0 is a debuff too.
    return isOneOf(statName_,
                   {"Immobilized", "immobilized", "Stunned", "stunned", "Sleep", "sleep", "Team", "team"}) ||
           statAmount_ <= 0.0f;
}

void StatBuffModel::showHealthChange(Actor* actor, float oldHealth) {
    // The number shown is the real difference in health, not statAmount_: from 10 to 7 shows
    // damage of 3, and no difference shows nothing.
    const float health = actor->getHealth();
    if (health > oldHealth) {
        showHealOverActor(actor, truncateStatToInt(health - oldHealth));
    } else if (health < oldHealth) {
        showDamageOverActor(actor, truncateStatToInt(oldHealth - health));
    }
}

void StatBuffModel::showEvent(Actor* actor) {
    if (isOneOf(statName_, {"stunned", "Stunned"})) {
        // The stunned actor freezes in whatever pose it had.
        if (engine::Node* sprite = actor->getSprite()) {
            sprite->stopAllActions();
        }
    }
    const int event = eventForStat(actor);
    // Hiding suppresses only the event; a stunned actor's sprite has already been stopped above.
    // An event of 0 means there is none to show.
    if (event != 0 && !hideEventsAndIcons_) {
        showEventOverActor(actor, event);
    }
}

int StatBuffModel::eventForStat(Actor* actor) const {
    if (isOneOf(statName_, {"stunned", "Stunned"})) {
        return 5;
    }
    if (isSleep()) {
        return 7;
    }
    if (isOneOf(statName_, {"immobilized", "Immobilized"})) {
        return 12;
    }
    if (isOneOf(statName_, {"armor", "Armor"}) && statAmount_ < 0.0f) {
        // Only lowered armour has an event, and the stack type picks which one.
        return getStackType() == StackTypeStack ? 8 : 1;
    }
    if (statName_ == "maxHealth" && statAmount_ < 0.0f) {
        return 10;
    }
    if (isOneOf(statName_, {"team", "Team"})) {
        // applyToActor calls this after the stat has changed, so the team read here is the new
        // one. A team of 1 raised by 4 reads as 5 and gives 6, while one raised by 1 reads as 2
        // and gives 11.
        return actor->getTeam() >= 4 ? 6 : 11;
    }
    return 0;
}
