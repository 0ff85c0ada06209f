#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "svn/Types.h"
#include "svn/core/DescribedObject.h"

// What an item effect does when it acts: build a buff, or cast a player skill.
enum _superItemEffectType : std::int32_t {
    SuperItemEffectTypeBuff = 0,
    SuperItemEffectTypeSkill = 1,
};

// One effect an item drew from its effect sacks: a buff (by its `buffForName` name) or a player skill,
// with its argument texts (random ones already rolled), duration, stacking, chance to apply in percent
// and a summary whose placeholders "%0" … "%9" stand for the arguments. The two adjectives rename the
// item while it is built and are not saved.
class SuperItemEffect : public engine::Ref, public DescribedObject {
public:
    // An empty effect, for restoring a save.
    SuperItemEffect() = default;

    // A new autoreleased effect.
    static SuperItemEffect* create(_superItemEffectType type, std::vector<std::string> arguments,
                                   std::string name, _stackType stackType, int duration, int chanceToApply,
                                   std::string summary, std::string primaryAdjective,
                                   std::string secondaryAdjective);

    virtual _superItemEffectType getType() const { return type_; }
    virtual void setType(_superItemEffectType type) { type_ = type; }
    // A copy of the argument texts.
    virtual std::vector<std::string> getArguments() const { return arguments_; }
    virtual void setArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
    virtual const std::string& getName() const { return name_; }
    virtual void setName(std::string name) { name_ = std::move(name); }
    virtual _stackType getStackType() const { return stackType_; }
    virtual void setStackType(_stackType stackType) { stackType_ = stackType; }
    virtual int getDuration() const { return duration_; }
    virtual void setDuration(int duration) { duration_ = duration; }
    virtual int getChanceToApply() const { return chanceToApply_; }
    virtual void setChanceToApply(int chanceToApply) { chanceToApply_ = chanceToApply; }
    virtual const std::string& getSummary() const { return summary_; }
    virtual void setSummary(std::string summary) { summary_ = std::move(summary); }
    virtual const std::string& getPrimaryAdjective() const { return primaryAdjective_; }
    virtual void setPrimaryAdjective(std::string adjective) { primaryAdjective_ = std::move(adjective); }
    virtual const std::string& getSecondaryAdjective() const { return secondaryAdjective_; }
    virtual void setSecondaryAdjective(std::string adjective) { secondaryAdjective_ = std::move(adjective); }

    bool isSkill() const { return type_ == SuperItemEffectTypeSkill; }
    // True when either adjective is set, so the effect takes part in renaming its item.
    bool hasAdjective() const { return !primaryAdjective_.empty() || !secondaryAdjective_.empty(); }
    // The summary with its placeholders filled from the arguments (see `fillPlaceholders`).
    std::string getEffectLine() const;

    int getSerializeableType() const override { return 56; }

    // Registers type 56 with the object factory; harmless when it is already registered.
    static void registerSerializeableType();

protected:
    // "type", "arguments", "name", "stackType", "duration", "chanceToApply", "summary"; a saved type or
    // stack type outside its enumeration reads as Buff or stack, with a log line.
    void describe(RecordArchive& archive) override;

private:
    _superItemEffectType type_ = SuperItemEffectTypeBuff;
    std::vector<std::string> arguments_;
    std::string name_;
    _stackType stackType_ = StackTypeStack;
    int duration_ = 0;
    int chanceToApply_ = 0;
    std::string summary_;
    std::string primaryAdjective_;
    std::string secondaryAdjective_;
};
