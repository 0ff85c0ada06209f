#pragma once

class Actor;

// The sound a hurt monster makes, chosen by its name (the first matching rule wins); some rules draw
// among several sounds. Empty for a beast that no rule names; never null, and never freed.
const char* hurtSoundForActor(const Actor* actor);
