#pragma once

#include <initializer_list>

class Actor;
class BuffModel;

// One permanent stat gain of a bought passive skill level.
struct PassiveStatGain {
    const char* stat;
    float amount;
};

// How a passive skill that raises stats outright takes effect: at level 0 the model is only recorded
// in the actor's buff list; at any other level every gain, in order, is posted to the actor as an
// instant, permanent stat buff (message 21). The model itself is not touched again, so each call at a
// bought level gives the gains once more.
void applyPassiveStatGains(BuffModel* model, Actor* actor, std::initializer_list<PassiveStatGain> gains);
