#include "svn/items/TriggeredBuff.h"

#include "engine/base/Log.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/Random.h"
#include "svn/effects/BuffForName.h"

namespace {

_buffTrigger triggerFromArchive(int value) {
    if (value == BuffTriggerConnect || value == BuffTriggerCrit || value == BuffTriggerNone) {
        return static_cast<_buffTrigger>(value);
    }
    engine::log("triggered buff: saved trigger %d is unknown, read as Connect", value);
    return BuffTriggerConnect;
}

_stackType stackTypeFromArchive(int value) {
    if (value == StackTypeStack || value == StackTypeReplace || value == StackTypeExtend) {
        return static_cast<_stackType>(value);
    }
    engine::log("triggered buff: saved stack type %d is unknown, read as stack", value);
    return StackTypeStack;
}

}  // namespace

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
    return d100Check(100 - chanceToApply_);
}

BuffController* TriggeredBuff::buildBuff() const {
    return buffForName(buffName_.c_str(), args_, duration_, stackType_);
}

std::string TriggeredBuff::getDescription() const {
    std::string text = trigger_ == BuffTriggerCrit ? "Crit" : "Connect";
    text += "|" + std::to_string(chanceToApply_) + "|" + buffName_;
    for (const std::string& argument : args_) {
        text += "|" + argument;
    }
    text += "|" + std::to_string(duration_) + "|" + stringForStackType(stackType_);
    return text;
}

void TriggeredBuff::serializeCustomData() {
    serializeString("buffName", buffName_);
    serializePrimVec("args", args_);
    serializeInt("duration", duration_);
    serializeInt("stackType", stackType_);
    serializeInt("trigger", trigger_);
    serializeInt("chanceToApply", chanceToApply_);
}

void TriggeredBuff::initWithArchive(engine::Dictionary* dictionary) {
    buffName_ = deserializeString(dictionary, "buffName");
    args_.clear();
    deserializePrimVec(dictionary, "args", args_);
    duration_ = deserializeInt(dictionary, "duration");
    stackType_ = stackTypeFromArchive(deserializeInt(dictionary, "stackType"));
    trigger_ = triggerFromArchive(deserializeInt(dictionary, "trigger"));
    chanceToApply_ = deserializeInt(dictionary, "chanceToApply");
}

void TriggeredBuff::registerSerializeableType() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(57)) {
        factory.registerEngineType<TriggeredBuff>(57, "TriggeredBuff");
    }
}
