/*
 * Holds the state shared by all buffs and the countdown that drives it. Applying and unapplying
 * here only maintain the actor's buff list; subclasses override them, and tickForActor, to change
 * the actor. actorFinishedTurn advances duration and period together, then calls those virtual
 * methods.
 */
#include "svn/effects/BuffModel.h"

#include <limits>

#include "svn/world/Actor.h"

std::string BuffModel::displayDescription() {
    return "";
}

std::string BuffModel::displayIconName() {
    return iconName_;
}

std::string BuffModel::displayName() {
    return name_;
}

void BuffModel::setLevel(int level, Actor* /*actor*/) {
    level_ = level;
}

void BuffModel::describe(RecordArchive& archive) {
    archive.field("name", name_);
    archive.field("dur", dur_);
    archive.field("stackType", stackType_, within(StackTypeStack, StackTypeExtend, StackTypeReplace));
    archive.field("period", period_);
    archive.field("currentPointInPeriod", currentPointInPeriod_);
    archive.field("level", level_);
    archive.field("iconName", iconName_);
}

void BuffModel::applyToActor(Actor* actor) {
    // A duration of 0 marks an instant effect, which is never listed. The containsObject test lets
    // the same model be applied repeatedly without a second entry.
    if (actor == nullptr || dur_ == 0) {
        return;
    }
    engine::Array* buffs = actor->getBuffModels();
    if (!buffs->containsObject(this)) {
        buffs->addObject(this);
    }
}

void BuffModel::unapplyToActor(Actor* actor) {
    if (actor != nullptr) {
        actor->getBuffModels()->removeObject(this);
    }
}

void BuffModel::tickForActor(Actor* /*actor*/) {}

bool BuffModel::isDebuff() {
    return false;
}

bool BuffModel::operator>(const BuffModel& other) const {
    return dur_ > other.dur_;
}

bool BuffModel::operator<(const BuffModel& other) const {
    return dur_ < other.dur_;
}

void BuffModel::initBuffModel(const char* name, _stackType stackType, int dur, int period,
                              const char* iconName) {
    name_ = name != nullptr ? name : "";
    stackType_ = stackType;
    dur_ = dur;
    period_ = period;
    // The counter starts at a full period, so the first tick comes after that many action ends,
    // not at once.
    currentPointInPeriod_ = period;
    iconName_ = iconName != nullptr ? iconName : "";
}

void BuffModel::actorFinishedTurn(Actor* actor) {
    // Negative durations are left alone, which makes -1 permanent. With duration 3 and period 2,
    // the second call ticks and resets the counter to 2, and the third takes the model off.
    if (dur_ > 0) {
        --dur_;
    }
    // A period of 0 or less passes below 0 here and never meets 0 again: such a model never ticks.
    if (currentPointInPeriod_ > std::numeric_limits<int>::min()) {
        --currentPointInPeriod_;
    }
    // The tick runs before the expiry test, so a model with duration 2 and period 2 still ticks on
    // its last action end.
    if (currentPointInPeriod_ == 0) {
        currentPointInPeriod_ = period_;
        tickForActor(actor);
    }
    if (dur_ == 0) {
        unapplyToActor(actor);
    }
}
