#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/data/Dictionary.h"
#include "svn/Types.h"
#include "svn/core/DescribedObject.h"

class Actor;

// One effect on one actor. A model never acts on its own: the buff controller that groups all models
// of its name on its actor puts it into effect, takes it out again and counts it down at every end of
// an action of that actor. Concrete effects override the virtual operations.
class BuffModel : public engine::Ref, public DescribedObject {
public:
    ~BuffModel() override = default;

    // Text, icon and title of the model in the stats menu's buff list.
    virtual std::string displayDescription();
    virtual std::string displayIconName();
    virtual std::string displayName();
    virtual void setLevel(int level, Actor* actor);

    // Records the model on the actor's buff list (once; never a model of duration 0).
    virtual void applyToActor(Actor* actor);
    // Takes the model off the actor's buff list.
    virtual void unapplyToActor(Actor* actor);
    // The periodic action; nothing here.
    virtual void tickForActor(Actor* actor);
    virtual bool isDebuff();
    // Compare durations, signed: any positive duration is greater than a permanent -1.
    virtual bool operator>(const BuffModel& other) const;
    virtual bool operator<(const BuffModel& other) const;

    void initBuffModel(const char* name, _stackType stackType, int dur, int period, const char* iconName);
    // The countdown of one action end of the actor: duration, then the tick, then taking itself
    // out of effect when the duration has just run out.
    void actorFinishedTurn(Actor* actor);

    const std::string& getName() const { return name_; }
    int getDuration() const { return dur_; }
    void setDuration(int dur) { dur_ = dur; }
    int getPeriod() const { return period_; }
    int getCurrentPointInPeriod() const { return currentPointInPeriod_; }
    _stackType getStackType() const { return stackType_; }
    const std::string& getIconName() const { return iconName_; }
    void setIconName(const std::string& iconName) { iconName_ = iconName; }
    int getLevel() const { return level_; }

protected:
    BuffModel() = default;
    // Keys "name", "dur", "stackType", "period", "currentPointInPeriod", "level", "iconName"; a saved
    // stack type outside the enumeration reads as Replace.
    void describe(RecordArchive& archive) override;

private:
    std::string name_;
    int dur_ = -1;
    int period_ = 1;
    int currentPointInPeriod_ = 1;
    _stackType stackType_ = StackTypeReplace;
    std::string iconName_;
    int level_ = 0;
};
