#pragma once

#include "engine/scene/Scene.h"

// The first scene of the application. Making it loads the stored settings (or builds the defaults),
// so that they exist before anything else asks for them.
class SplashScene : public engine::Scene {
public:
    static SplashScene* create();

protected:
    SplashScene();
};
