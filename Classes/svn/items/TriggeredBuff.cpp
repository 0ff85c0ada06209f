/*
 * Holds a buff that an attack may pass on, together with the roll that decides on it and the step
 * that turns it into a controller. Callers create it, append arguments one by one, then ask
 * `rollToActivate` and, on success, `buildBuff`. Neither of these looks at the trigger or at the
 * other's result, so testing for a critical hit is the caller's part.
 */
#include "svn/items/TriggeredBuff.h"

#include "svn/core/ObjectFactory.h"
#include "svn/core/Random.h"
#include "svn/effects/BuffForName.h"

TriggeredBuff* TriggeredBuff::create(std::string buffName, _buffTrigger trigger, int duration,
                                     _stackType stackType, int chanceToApply) {
    auto* buff = new TriggeredBuff();
    buff->buffName_ = std::move(buffName);
    buff->trigger_ = trigger;
    buff->duration_ = duration;
    buff->stackType_ = stackType;
    buff->chanceToApply_ = chanceToApply;
    buff->autorelease();
    return buff;
}

bool TriggeredBuff::rollToActivate() const {
    // `d100Check` is given the failing share, not the chance: 25 percent passes 75.
    return d100Check(100 - chanceToApply_);
}

BuffController* TriggeredBuff::buildBuff() const {
    return buffForName(buffName_.c_str(), args_, duration_, stackType_);
}

std::string TriggeredBuff::getDescription() const {
    // The number of arguments is not written, so a reader must take the last two fields as
    // duration and stack type and what lies between name and duration as arguments.
    std::string text = trigger_ == BuffTriggerCrit ? "Crit" : "Connect";
    text += "|" + std::to_string(chanceToApply_) + "|" + buffName_;
    for (const std::string& argument : args_) {
        text += "|" + argument;
    }
    text += "|" + std::to_string(duration_) + "|" + stringForStackType(stackType_);
    return text;
}

void TriggeredBuff::describe(RecordArchive& archive) {
    archive.field("buffName", buffName_);
    archive.field("args", args_);
    archive.field("duration", duration_);
    archive.field("stackType", stackType_, within(StackTypeStack, StackTypeExtend, StackTypeStack));
    archive.field("trigger", trigger_, within(BuffTriggerConnect, BuffTriggerNone, BuffTriggerConnect));
    archive.field("chanceToApply", chanceToApply_);
}

void TriggeredBuff::registerSerializeableType() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(57)) {
        factory.registerEngineType<TriggeredBuff>(57, "TriggeredBuff");
    }
}
