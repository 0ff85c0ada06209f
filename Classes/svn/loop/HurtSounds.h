#pragma once

#include <string>

class Actor;

// The sound a hurt monster makes, chosen by its name (the first matching rule wins); some rules draw
// among several sounds. Empty for a beast that no rule names.
std::string hurtSoundForActor(const Actor* actor);
