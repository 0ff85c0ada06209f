/*
 * Shows a picture and an outlined notice, then waits for a button. onEnter reads the window size
 * first, because addNotice and addPicture both lay themselves out from it, and then starts the
 * per-frame update. update polls the controllers until a listed button is down and calls
 * gotoTitle, which replaces this scene. Once leaving_ is set, polling stops and a further call to
 * gotoTitle does nothing.
 */
#include "svn/meta/SplashScene.h"

#include <algorithm>

#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Director.h"
#include "svn/loop/ConsoleController.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/TitleScene.h"

namespace {

constexpr const char* kNotice =
    "Vantrels automatically saves your progress when you return to the Title. To insure that game progress "
    "is not lost, please use the in-game Start Menu to return to the Title screen before closing the game.";
constexpr float kFadeSeconds = 0.4f;

engine::Label* noticeLabel() {
    return engine::Label::create(kNotice, "PixAntiqua.ttf", 18.0f, engine::Size(512.0f, 512.0f),
                                 engine::TextHAlignment::Center);
}

}  // namespace

SplashScene::SplashScene() {
    getGameSettings();
}

SplashScene* SplashScene::create() {
    auto* scene = new SplashScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void SplashScene::onEnter() {
    engine::Scene::onEnter();
    windowSize_ = engine::Director::getInstance().getWinSize();
    addNotice();
    addPicture();
    scheduleUpdate();
}

void SplashScene::addNotice() {
    const engine::Vec2 position(windowSize_.width / 2.0f, 16.0f);
    engine::Label* notice = noticeLabel();
    notice->setScale(2.0f);
    // The fade-in raises the opacity from here, so the text has to start invisible.
    notice->setOpacity(0);
    notice->setPosition(position);
    notice->runAction(engine::FadeIn::create(kFadeSeconds));
    addChild(notice, 3);
    // Four black copies around it outline the text.
    for (const engine::Vec2& offset : {engine::Vec2(2.0f, 2.0f), engine::Vec2(-2.0f, 2.0f),
                                       engine::Vec2(2.0f, -2.0f), engine::Vec2(-2.0f, -2.0f)}) {
        // A node has one parent, so each copy is a label of its own. The offset is in scene units
        // and is not multiplied by the label's scale; z order 2 keeps the copies behind the text
        // at 3.
        engine::Label* outline = noticeLabel();
        outline->setColor(engine::Color3B{0, 0, 0});
        outline->setScale(notice->getScale());
        outline->setPosition(position + offset);
        addChild(outline, 2);
    }
}

void SplashScene::addPicture() {
    engine::Sprite* picture = engine::Sprite::create("splash.png");
    picture->setPosition(windowSize_.width / 2.0f, windowSize_.height / 2.0f);
    const engine::Size& size = picture->getContentSize();
    // An empty picture would divide by zero below. The larger ratio makes the picture cover the
    // window: 1280 x 800 in a 1920 x 1080 window gives 1.5 and 1.35, so it is drawn 1920 x 1200
    // and its top and bottom are cut off.
    if (size.width > 0.0f && size.height > 0.0f) {
        picture->setScale(std::max(windowSize_.width / size.width, windowSize_.height / size.height));
    }
    picture->runAction(engine::FadeTo::create(kFadeSeconds, 128));
    addChild(picture, 0);
}

void SplashScene::onExit() {
    unscheduleUpdate();
    engine::Scene::onExit();
}

void SplashScene::update(float) {
    static constexpr _controllerButton kLeaving[] = {ControllerButtonFaceUp, ControllerButtonFaceRight,
                                                     ControllerButtonFaceDown, ControllerButtonFaceLeft,
                                                     ControllerButtonHome};
    // The break below leaves just the button loop; leaving_ is what ends the loop over the
    // controllers.
    for (int n = 1; n <= ConsoleController::kControllers && !leaving_; ++n) {
        ConsoleController* record = getController(n);
        for (_controllerButton button : kLeaving) {
            if (record->isKeyDown(button)) {
                gotoTitle();
                break;
            }
        }
    }
}

void SplashScene::gotoTitle() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    engine::log("Goinna' Title");
    auto* title = new TitleScene();
    title->autorelease();
    engine::Director::getInstance().replaceScene(title);
}
