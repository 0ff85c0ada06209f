/*
 * Builds, saves and registers one item effect, a plain record that does nothing by itself.
 * `create` fills all its fields at once, while a restored effect starts from the defaults and
 * takes its fields from `describe`. The display text is not stored: `getEffectLine` composes it
 * from the summary and arguments on each call, so a change to either shows at once.
 */
#include "svn/items/SuperItemEffect.h"

#include "svn/core/ObjectFactory.h"
#include "svn/items/EffectSack.h"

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

void SuperItemEffect::describe(RecordArchive& archive) {
    // `within` takes the lowest value, the highest value and the fallback, so an effect type added
    // after Skill needs the second bound raised, or it reads back as Buff.
    archive.field("type", type_,
                  within(SuperItemEffectTypeBuff, SuperItemEffectTypeSkill, SuperItemEffectTypeBuff));
    archive.field("arguments", arguments_);
    archive.field("name", name_);
    archive.field("stackType", stackType_, within(StackTypeStack, StackTypeExtend, StackTypeStack));
    archive.field("duration", duration_);
    archive.field("chanceToApply", chanceToApply_);
    archive.field("summary", summary_);
}

void SuperItemEffect::registerSerializeableType() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(56)) {
        factory.registerEngineType<SuperItemEffect>(56, "SuperItemEffect");
    }
}
