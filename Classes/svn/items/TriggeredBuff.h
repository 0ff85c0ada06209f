#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "svn/Types.h"
#include "svn/core/DescribedObject.h"

class BuffController;

// A buff an attack may hand to its target when the blow connects, or only on a critical hit, with a
// chance in percent. Weapons draw theirs from their trigger sacks; attack models carry them as
// parameter texts (`getDescription`).
class TriggeredBuff : public engine::Ref, public DescribedObject {
public:
    // An empty triggered buff, for restoring a save.
    TriggeredBuff() = default;

    // A new autoreleased triggered buff without arguments.
    static TriggeredBuff* create(std::string buffName, _buffTrigger trigger, int duration,
                                 _stackType stackType, int chanceToApply);

    void addArg(std::string argument) { args_.push_back(std::move(argument)); }

    _buffTrigger getTrigger() const { return trigger_; }
    const std::string& getBuffName() const { return buffName_; }
    const std::vector<std::string>& getArgs() const { return args_; }
    int getDuration() const { return duration_; }
    _stackType getStackType() const { return stackType_; }
    int getChanceToApply() const { return chanceToApply_; }

    // True with the chance to apply; draws once.
    bool rollToActivate() const;
    // A fresh autoreleased buff controller for the buff, or none for a name `buffForName` does not know.
    BuffController* buildBuff() const;
    // "Crit" (trigger 1) or "Connect" (any other), then "|chance|name", "|argument" for each argument,
    // "|duration|stack type" in lower case: "Connect|25|Poison|3|6|stack".
    std::string getDescription() const;

    int getSerializeableType() const override { return 57; }

    // Registers type 57 with the object factory; harmless when it is already registered.
    static void registerSerializeableType();

protected:
    // "buffName", "args", "duration", "stackType", "trigger", "chanceToApply"; a saved trigger or stack
    // type outside its enumeration reads as Connect or stack, with a log line.
    void describe(RecordArchive& archive) override;

private:
    std::string buffName_;
    std::vector<std::string> args_;
    int duration_ = 0;
    _stackType stackType_ = StackTypeStack;
    _buffTrigger trigger_ = BuffTriggerConnect;
    int chanceToApply_ = 0;
};
