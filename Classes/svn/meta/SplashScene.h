#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

// The first scene of the application. Making it loads the stored settings (or builds the defaults),
// so that they exist before anything else asks for them. It shows the splash picture with a notice
// about saving and goes on to the title at the first face button or Home on any controller.
class SplashScene : public engine::Scene {
public:
    static SplashScene* create();

    void onEnter() override;
    void onExit() override;
    // Polls the four controllers.
    void update(float dt) override;
    void gotoTitle();

protected:
    SplashScene();

private:
    void addNotice();
    void addPicture();

    engine::Size windowSize_;
    bool leaving_ = false;
};
