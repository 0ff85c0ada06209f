#pragma once

#include <functional>

namespace engine {
class Ref;
}

// The slot of an active skill's icon on its class's radial skill wheel (0 to 5); 0 for an unknown name.
int radialIconIndexForSkillName(const char* name);

// Builds the effect controller of one passive skill and gives its one new model.
using PassiveSkillCreator = std::function<engine::Ref*()>;

// Installs (or, with an empty creator, removes) the creator behind one of the fifteen passive skill
// names. Any other name is refused with an assertion line and false.
bool registerPassiveSkillCreator(const char* name, PassiveSkillCreator creator);

// A new buff model for a passive skill, held by no actor yet; null for a name that is not a passive
// skill, or whose creator is not registered. Names are compared whole and case-sensitively.
engine::Ref* passiveSkillBuffModelForName(const char* name);
