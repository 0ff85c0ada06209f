#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"

class VTLAnimationSet;

// A new autoreleased sprite of the picture, showing the first frame of the named animation of the set
// when the set has it.
engine::Sprite* spriteShowingFirstFrame(const std::string& file, VTLAnimationSet* animations,
                                        const std::string& animationName);
// One pass of the named animation as an engine action; none when the set lacks it.
engine::FiniteTimeAction* animateOnce(VTLAnimationSet* animations, const std::string& animationName);
// The length of one pass of the named animation; 0 when the set lacks it.
float animationDuration(VTLAnimationSet* animations, const std::string& animationName);
