#pragma once

#include <string>

#include "svn/effects/BuffModel.h"

// Adds one amount to one actor stat named as text while in effect and takes it off again when it
// ends. The model's name is "stat-" and the stat's name, so all buffs of one stat share a controller.
class StatBuffModel : public BuffModel {
public:
    StatBuffModel() = default;

    static StatBuffModel* createStatBuffModel(const char* stat, float amount, int dur, _stackType stackType,
                                              int period, const char* iconName);

    std::string displayDescription() override;
    std::string displayIconName() override;
    std::string displayName() override;
    void applyToActor(Actor* actor) override;
    void unapplyToActor(Actor* actor) override;
    void tickForActor(Actor* actor) override;
    bool isDebuff() override;
    int getSerializeableType() const override { return 53; }

    const std::string& getStatName() const { return statName_; }
    float getStatAmount() const { return statAmount_; }
    bool getHideEventsAndIcons() const { return hideEventsAndIcons_; }
    void setHideEventsAndIcons(bool hide) { hideEventsAndIcons_ = hide; }
    bool isSleep() const;

protected:
    // After the base keys: "statName", "statAmount", "hideEventsAndIcons".
    void describe(RecordArchive& archive) override;
    void initStatBuffModel(const char* stat, float amount);
    // Sleep is kept on the stunned value.
    std::string affectedStatName() const;
    // The stat name with its first letter in upper case.
    std::string capitalizedStatName() const;

private:
    void showHealthChange(Actor* actor, float oldHealth);
    void showEvent(Actor* actor);
    int eventForStat(Actor* actor) const;

    std::string statName_;
    float statAmount_ = 0.0f;
    bool hideEventsAndIcons_ = false;
};
