#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Texture.h"

class Cutscene;

// Takes the background loads of one cutscene's pictures. Each pending load holds its target, so the
// target outlives a cutscene that stops or dies first; once detached it drops the completions that
// still arrive.
class CutsceneLoadCallbackTarget : public engine::Ref {
public:
    static CutsceneLoadCallbackTarget* create(Cutscene* cutscene);

    // Hands the picture (none when it could not be loaded) to the cutscene, if there still is one.
    void assetLoaded(engine::Texture* texture);
    void detach() { cutscene_ = nullptr; }
    Cutscene* getCutscene() const { return cutscene_; }

private:
    explicit CutsceneLoadCallbackTarget(Cutscene* cutscene) : cutscene_(cutscene) {}

    Cutscene* cutscene_;
};
