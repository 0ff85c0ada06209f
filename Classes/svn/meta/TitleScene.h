#pragma once

#include "engine/scene/Scene.h"

// The scene between runs. A new one is made every time the title is reached; making it ends whatever
// is left of the last level, so nothing of a level survives on the title. The caller autoreleases it
// and hands it to the director.
class TitleScene : public engine::Scene {
public:
    TitleScene();
};
