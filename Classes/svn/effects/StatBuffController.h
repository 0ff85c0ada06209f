#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/StatBuffModel.h"

// The controller of all stat buffs of one stat on one actor. A sleeper wakes, and loses every sleep
// model of the controller, at the first damage dealt to it.
class StatBuffController : public BuffController {
public:
    StatBuffController() = default;

    // A fresh controller holding one stat buff of period 1; with `showIcon` the icon is chosen by the
    // stat, the sign of the amount and the stack type.
    static StatBuffController* createNewStatBuffController(const char* stat, float amount, int dur,
                                                           _stackType stackType, bool showIcon);
    // Restore.
    static StatBuffController* createStatBuffController(engine::Array* models, Actor* actor);

    // Message 26, then the base's.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

    static std::string iconNameForStat(const std::string& stat, float amount, _stackType stackType);

private:
    bool holdsSleep() const;
};
