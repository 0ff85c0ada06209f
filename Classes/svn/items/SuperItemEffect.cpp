#include "svn/items/SuperItemEffect.h"

#include "engine/base/Log.h"
#include "svn/core/ObjectFactory.h"
#include "svn/items/EffectSack.h"

namespace {

_superItemEffectType effectTypeFromArchive(int value) {
    if (value == SuperItemEffectTypeBuff || value == SuperItemEffectTypeSkill) {
        return static_cast<_superItemEffectType>(value);
    }
    engine::log("item effect: saved effect type %d is unknown, read as a buff", value);
    return SuperItemEffectTypeBuff;
}

_stackType stackTypeFromArchive(int value) {
    if (value == StackTypeStack || value == StackTypeReplace || value == StackTypeExtend) {
        return static_cast<_stackType>(value);
    }
    engine::log("item effect: saved stack type %d is unknown, read as stack", value);
    return StackTypeStack;
}

}  // namespace

SuperItemEffect* SuperItemEffect::create(_superItemEffectType type, std::vector<std::string> arguments,
                                         std::string name, _stackType stackType, int duration,
                                         int chanceToApply, std::string summary, std::string primaryAdjective,
                                         std::string secondaryAdjective) {
    auto* effect = new SuperItemEffect();
    effect->type_ = type;
    effect->arguments_ = std::move(arguments);
    effect->name_ = std::move(name);
    effect->stackType_ = stackType;
    effect->duration_ = duration;
    effect->chanceToApply_ = chanceToApply;
    effect->summary_ = std::move(summary);
    effect->primaryAdjective_ = std::move(primaryAdjective);
    effect->secondaryAdjective_ = std::move(secondaryAdjective);
    effect->autorelease();
    return effect;
}

std::string SuperItemEffect::getEffectLine() const {
    return fillPlaceholders(summary_, arguments_);
}

void SuperItemEffect::serializeCustomData() {
    serializeInt("type", type_);
    serializePrimVec("arguments", arguments_);
    serializeString("name", name_);
    serializeInt("stackType", stackType_);
    serializeInt("duration", duration_);
    serializeInt("chanceToApply", chanceToApply_);
    serializeString("summary", summary_);
}

void SuperItemEffect::initWithArchive(engine::Dictionary* dictionary) {
    type_ = effectTypeFromArchive(deserializeInt(dictionary, "type"));
    arguments_.clear();
    deserializePrimVec(dictionary, "arguments", arguments_);
    name_ = deserializeString(dictionary, "name");
    stackType_ = stackTypeFromArchive(deserializeInt(dictionary, "stackType"));
    duration_ = deserializeInt(dictionary, "duration");
    chanceToApply_ = deserializeInt(dictionary, "chanceToApply");
    summary_ = deserializeString(dictionary, "summary");
}

void SuperItemEffect::registerSerializeableType() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(56)) {
        factory.registerEngineType<SuperItemEffect>(56, "SuperItemEffect");
    }
}
