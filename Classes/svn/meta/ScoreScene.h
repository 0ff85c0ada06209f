#pragma once

#include "engine/scene/Scene.h"

// The scene that closes every run. Made with its default constructor (the caller autoreleases it) or
// with create, and shown by replacing the running scene.
class ScoreScene : public engine::Scene {
public:
    static ScoreScene* create();

    ScoreScene();
};
