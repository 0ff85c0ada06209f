/*
 * Plays the ending as a series of hand-timed frames, then opens the score scene.
 * populateAssetsForFrame lists each frame's pictures, and the frame methods fetch them by the same
 * positions. Every frame method gives one timeline to endFrameAfter, whose closing callback lets
 * the base class move on; the other actions run beside it. Sprites go away between frames, while
 * the labels made in frame 1 stay for frame 8 to reuse the lower one. The credits run as a
 * separate chain during frame 8.
 */
#include "svn/meta/FinaleCutscene.h"

#include "engine/actions/BezierBy.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/View.h"
#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/time/Director.h"
#include "svn/core/FormattedText.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/ScoreScene.h"

namespace {

constexpr const char* kFont = "PixAntiqua.ttf";
// The crowd scene's clock: the crowd's time, its fade, the pan's delay and the pan's time.
constexpr float kCrowdTime = 53.0f;
constexpr float kCrowdFade = 4.0f;
// Later waits subtract both pan values from the crowd's time, 53 - 5 - 4 = 44, so their sum must
// stay below it.
constexpr float kPanDelay = 5.0f;
constexpr float kPanTime = 4.0f;

std::string heroName() {
    const PlayerClass chosen = getGameSettings()->pcMap[0];
    switch (chosen) {
        case PlayerClassBruiser:
        case PlayerClassCrusader:
        case PlayerClassScoundrel:
        case PlayerClassWizard:
            return stringForPlayerClass(chosen);
        default:
            // Anything but a class reads as the Crusader, as the game's first level does.
            return stringForPlayerClass(PlayerClassCrusader);
    }
}

engine::ActionInterval* sequence(std::initializer_list<engine::FiniteTimeAction*> steps) {
    return engine::Sequence::create(steps);
}

engine::DelayTime* wait(float seconds) {
    return engine::DelayTime::create(seconds);
}

engine::Label* captionLabel(const engine::Size& box) {
    engine::Label* label = engine::Label::create("", kFont, 24.0f, box, engine::TextHAlignment::Center);
    label->setOpacity(0);
    return label;
}

}  // namespace

FinaleCutscene* FinaleCutscene::create() {
    auto* finale = new FinaleCutscene();
    finale->autorelease();
    return finale;
}

FinaleCutscene::FinaleCutscene() : credits_(engine::Array::create()) {
    init();
    setScale(kSceneScale);
    frameCount = kFrameCount;
    for (const std::string& line : creditLines()) {
        credits_->addObject(engine::String::create(line));
    }
    for (std::size_t i = 0; i < keyMappings_.size(); ++i) {
        // Controllers are numbered from 1, so mapping 0, the one insertText checks, belongs to
        // controller 1.
        createDefaultMappingForController(&keyMappings_[i], static_cast<int>(i) + 1);
    }
    attachWithIME();
}

FinaleCutscene::~FinaleCutscene() {
    // The constructor attaches, so a scene destroyed without ever being entered must detach here.
    detachWithIME();
}

// Dots fill the line up to kRoleLineLength: "Design" (6) and "Vantrels developers" (19) leave
// kRoleLineLength - 25 of them. Texts that fill or exceed the length get a single dot, so the
// unsigned difference cannot wrap.
std::string FinaleCutscene::roleLine(const std::string& role, const std::string& name) {
    const std::size_t used = role.size() + name.size();
    return role + std::string(used < kRoleLineLength ? kRoleLineLength - used : 1, '.') + name;
}

std::vector<std::string> FinaleCutscene::creditLines() {
    const std::string us = "Vantrels developers";
    return {
        roleLine("Design", us),
        roleLine("Software", us),
        roleLine("Art", "David Gervais"),
        roleLine("Sound Effects", us),
        "",
        roleLine("Production", us),
        "",
        "Special Thanks",
        "David Gervais & Barry Schwartz",
        "Debian & the SDL developers",
        "pugixml & GoogleTest",
        "GCC & LLVM",
        "CMake & Ninja",
        "Creative Commons & Public Domain",
        "The angband & Goudy font packagers",
        "Every tester & every player",
    };
}

void FinaleCutscene::onEnter() {
    engine::Scene::onEnter();
    // Laid out in the part of the design area the window shows.
    const engine::Rect visible = engine::View::getInstance().getVisibleRect();
    setPosition(visible.origin);
    // Children are laid out in scaled units, hence the division. The size must be set before
    // startCutscene, which runs frame 1 at once because that frame lists no pictures.
    sceneSize_ = engine::Size(visible.size.width / kSceneScale, visible.size.height / kSceneScale);
    startCutscene();
}

void FinaleCutscene::onExit() {
    detachWithIME();
    engine::Scene::onExit();
}

void FinaleCutscene::insertText(const char* text, int length) {
    engine::log("inserting text");
    if (text == nullptr || length <= 0) {
        return;
    }
    if (text[0] == keyMappings_[0].getHomeCharacter()) {
        // The running frame becomes the last: the finale ends with its timeline.
        currentFrame = frameCount;
    }
}

// The factor is the longer side in whole units, so even a one-unit picture is stretched across the
// scene: 240 by 160 gives 240.
float FinaleCutscene::wipeScale() const {
    const int width = static_cast<int>(sceneSize_.width);
    const int height = static_cast<int>(sceneSize_.height);
    return static_cast<float>(height > width ? height : width);
}

// The order is a contract with the frame methods, which ask for pictures by index: in frame 5,
// index 2 is the whiteout and 4 the second hero picture. A frame without a case lists nothing and
// counts as loaded at once.
void FinaleCutscene::populateAssetsForFrame(int frame) {
    const std::string hero = heroName();
    std::vector<std::string> names;
    switch (frame) {
        case 2:
            names = {"END 01 Satan.png", formattedText("END 01 %s.png", hero.c_str())};
            break;
        case 3:
            names = {formattedText("END 02 %s.png", hero.c_str()), "whiteout.png"};
            break;
        case 4:
            names = {"END 03.png", "END 04.png"};
            break;
        case 5:
            names = {"End 05 Wall.png", "End 06 Wall.png", "whiteout.png",
                     formattedText("End 06 Wall %s.png", hero.c_str()),
                     formattedText("End 06 Wall %s 2.png", hero.c_str())};
            break;
        case 6:
            names = {"END 08 Satan Head.png"};
            break;
        case 7:
            names = {"END 09 Head Floor.png"};
            break;
        case 8:
            names = {"END 10 Crowd.png",
                     "END 10 Congratulations.png",
                     "END 10 Crowd Hands.png",
                     formattedText("END 10 Crowd %s.png", hero.c_str()),
                     "whiteout.png",
                     "END 11 Marlwick Logo.png",
                     "END 11 Cindral Logo.png",
                     "END 11 Logo.png",
                     "blackout.png",
                     "childlike chalk.png"};
            break;
        default:
            break;
    }
    for (const std::string& name : names) {
        pendingAssets->addObject(engine::String::create(name));
    }
}

void FinaleCutscene::runNextFrame() {
    // Logged before the increment, so it shows the frame just ended, 0 at the start.
    engine::log("FinaleCutscene::Run next Frame: %i", currentFrame);
    // The base call raises currentFrame and fills frameAssets; the switch and each retrieveAsset
    // depend on both.
    Cutscene::runNextFrame();
    switch (currentFrame) {
        case 1:
            frame1();
            break;
        case 2:
            frame2();
            break;
        case 3:
            frame3();
            break;
        case 4:
            frame4();
            break;
        case 5:
            frame5();
            break;
        case 6:
            frame6();
            break;
        case 7:
            frame7();
            break;
        case 8:
            frame8();
            break;
        default:
            break;
    }
}

void FinaleCutscene::frameWillEnd() {
    endCurrentFrame();
}

void FinaleCutscene::cutsceneFinished() {
    engine::Director::getInstance().replaceScene(ScoreScene::create());
}

// The timeline's total length is the frame's length. Use this once per frame, since a second
// callback landing in the next frame would end that one early. The node must stay in the scene
// until then, as removing it with cleanup drops the callback.
void FinaleCutscene::endFrameAfter(engine::Node* node, engine::FiniteTimeAction* timeline) {
    node->runAction(sequence({timeline, engine::CallFunc::create(this, &FinaleCutscene::frameWillEnd)}));
}

engine::Sprite* FinaleCutscene::place(int index, const engine::Vec2& position, int z, bool transparent) {
    engine::Sprite* picture = retrieveAsset(index);
    picture->setPosition(position);
    if (transparent) {
        picture->setOpacity(0);
    }
    addChild(picture, z);
    return picture;
}

engine::Sprite* FinaleCutscene::placeWipe(int index, int z) {
    // Centred, so that the stretched picture covers the whole scene.
    engine::Sprite* wipe = place(index, middle(), z, false);
    wipe->setScale(wipeScale());
    return wipe;
}

// Lasts 8.4 seconds. The lower line appears two seconds after the upper one, but both fade out at
// 6.0: 1.0 + 0.6 + 4.4 above, 3.0 + 0.6 + 2.4 below.
void FinaleCutscene::frame1() {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // The last level left the music turned down.
    audio.setBackgroundMusicVolume(1.0f);
    audio.playBackgroundMusic("Grand Finale.mp3", false);
    upperLabel_ = captionLabel(engine::Size(256.0f, 48.0f));
    upperLabel_->setString("As the Satan paused");
    upperLabel_->setPosition(middle() + engine::Vec2(0.0f, 24.0f));
    addChild(upperLabel_, 20);
    lowerLabel_ = captionLabel(engine::Size(256.0f, 48.0f));
    lowerLabel_->setString("to catch its breath...");
    lowerLabel_->setPosition(middle() - engine::Vec2(0.0f, 24.0f));
    addChild(lowerLabel_, 20);
    endFrameAfter(upperLabel_.get(), sequence({wait(1.0f), engine::FadeIn::create(0.6f), wait(4.4f),
                                               engine::FadeOut::create(0.4f), wait(2.0f)}));
    lowerLabel_->runAction(
        sequence({wait(3.0f), engine::FadeIn::create(0.6f), wait(2.4f), engine::FadeOut::create(0.4f)}));
}

// Lasts 9.6 seconds, the last 2.0 of them empty. Each drift takes 7.6 seconds, the sum of fade in,
// hold and fade out (0.4 + 6.8 + 0.4), so movement stops just as the picture vanishes.
void FinaleCutscene::frame2() {
    const float w = sceneSize_.width;
    engine::Sprite* satan = place(0, engine::Vec2(w / 2.0f, 0.0f), 0, true);
    satan->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    endFrameAfter(satan, sequence({engine::FadeIn::create(0.4f), wait(6.8f),
                                   engine::EaseSineOut::create(engine::FadeOut::create(0.4f)), wait(2.0f)}));
    satan->runAction(engine::EaseSineInOut::create(engine::MoveBy::create(7.6f, engine::Vec2(0.0f, -10.0f))));
    engine::Sprite* hero = place(1, engine::Vec2(w / 2.0f, -10.0f), 1, true);
    hero->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    hero->runAction(sequence({engine::FadeIn::create(0.4f), wait(6.8f), engine::FadeOut::create(0.4f)}));
    hero->runAction(engine::EaseSineInOut::create(engine::MoveBy::create(7.6f, engine::Vec2(0.0f, -8.0f))));
}

// Lasts 7.8 seconds. The white appears at full strength at 5.4, before the picture starts to fade
// at 5.8, and clears from 6.0 to 7.4. The drift outlasts the picture, which is gone at 6.2, so it
// is not seen to stop.
void FinaleCutscene::frame3() {
    engine::Sprite* blow = place(0, middle(), 1, true);
    endFrameAfter(blow, sequence({engine::FadeIn::create(0.4f), wait(5.4f), engine::FadeOut::create(0.4f),
                                  wait(1.6f)}));
    blow->runAction(engine::MoveBy::create(7.0f, engine::Vec2(0.0f, 30.0f)));
    engine::Sprite* white = placeWipe(1, 10);
    white->setVisible(false);
    white->runAction(
        sequence({wait(5.4f), engine::Show::create(), wait(0.6f), engine::FadeOut::create(1.4f)}));
}

// Lasts 6.0 seconds, the first 2.0 empty. The first picture shows from 2.0 to 5.0; the second
// appears beneath it at 3.0 and has the last second to itself.
void FinaleCutscene::frame4() {
    engine::Sprite* falls = place(0, middle(), 1, false);
    falls->setVisible(false);
    falls->runAction(sequence({wait(2.0f), engine::Show::create(), wait(3.0f), engine::Hide::create()}));
    engine::Sprite* light = place(1, middle(), 0, false);
    light->setVisible(false);
    endFrameAfter(light, sequence({wait(3.0f), engine::Show::create(), wait(3.0f)}));
}

// Lasts 4.4 seconds. The wipe is fully white from 0.6 to 1.0; at 1.0 the first wall hides, baring
// the second beneath it, and the hero shows, so the swap is masked. The second hero picture
// replaces the first at 2.4 (1.0 + 1.4).
void FinaleCutscene::frame5() {
    const engine::Vec2 bottomMiddle(sceneSize_.width / 2.0f, 0.0f);
    engine::Sprite* wall = place(0, middle(), 1, false);
    wall->runAction(sequence({wait(1.0f), engine::Hide::create()}));
    place(1, middle(), 0, false);
    engine::Sprite* white = placeWipe(2, 10);
    white->setVisible(false);
    white->runAction(sequence({wait(0.6f), engine::Show::create(), wait(0.4f), engine::FadeOut::create(0.4f),
                               engine::Hide::create()}));
    engine::Sprite* hero = place(3, bottomMiddle, 5, false);
    hero->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    hero->setVisible(false);
    hero->runAction(sequence({wait(1.0f), engine::Show::create(), wait(1.4f), engine::Hide::create()}));
    engine::Sprite* heroAgain = place(4, bottomMiddle, 5, false);
    heroAgain->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    heroAgain->setVisible(false);
    endFrameAfter(heroAgain, sequence({wait(2.4f), engine::Show::create(), wait(2.0f)}));
}

void FinaleCutscene::frame6() {
    const float w = sceneSize_.width;
    const float h = sceneSize_.height;
    engine::Node* flight = engine::Node::create();
    flight->setPosition(0.0f, h / 4.0f);
    addChild(flight, 1);
    engine::Sprite* head = retrieveAsset(0);
    head->setPosition(0.0f, 0.0f);
    head->setOpacity(0);
    head->setRotation(-66.0f);
    flight->addChild(head);
    // The curve's points are offsets from the start at height h/4, and it ends at that height on
    // the right edge. Halfway, each control height of h/2 weighs 3/8, so the top is h/4 + 3h/8 =
    // 5h/8.
    endFrameAfter(flight,
                  engine::BezierBy::create(4.0f, engine::BezierConfig{engine::Vec2(w / 8.0f, h / 2.0f),
                                                                      engine::Vec2(7.0f * w / 8.0f, h / 2.0f),
                                                                      engine::Vec2(w, 0.0f)}));
    head->runAction(sequence({engine::FadeIn::create(0.4f), wait(3.2f), engine::FadeOut::create(0.4f)}));
    // This never ends by itself; removing the head with the frame's sprites stops it. In 4.0
    // seconds it turns 90 degrees, from -66 to 24.
    head->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 45.0f)));
}

void FinaleCutscene::frame7() {
    engine::Sprite* floor = place(0, middle(), 0, true);
    endFrameAfter(floor, sequence({engine::FadeIn::create(1.0f), wait(3.0f), engine::FadeOut::create(2.0f),
                                   wait(2.0f)}));
}

// Lasts 97 seconds (53 + 4 + 40). The z values keep the parts apart: crowd and closing picture 0,
// white 9, congratulations and first two logos 10, black band 13, game logo and text 20.
void FinaleCutscene::frame8() {
    const float w = sceneSize_.width;
    const float h = sceneSize_.height;
    engine::Sprite* crowd = place(0, engine::Vec2(w / 2.0f, h), 0, false);
    crowd->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // The crowd hangs from the top edge, so any excess height lies below the scene. Moving up by
    // that excess brings its bottom edge to 0: a picture 400 high in a scene of 160 pans by 240.
    // It pans from 5 to 9 and returns from 53 to 57.
    const float pan = static_cast<float>(static_cast<int>(crowd->getContentSize().height - h));
    crowd->runAction(
        sequence({wait(kPanDelay),
                  engine::EaseSineInOut::create(engine::MoveBy::create(kPanTime, engine::Vec2(0.0f, pan))),
                  wait(kCrowdTime - kPanDelay - kPanTime),
                  engine::EaseSineInOut::create(engine::MoveBy::create(kCrowdFade, engine::Vec2(0.0f, -pan))),
                  wait(6.0f), engine::Hide::create()}));

    engine::Sprite* congratulations = place(1, engine::Vec2(w / 2.0f, h * 0.8f), 10, true);
    congratulations->runAction(sequence({wait(2.0f), engine::FadeIn::create(1.0f), wait(kCrowdTime - 3.0f),
                                         engine::FadeOut::create(kCrowdFade)}));

    engine::Sprite* hands = retrieveAsset(2);
    hands->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    hands->setPosition(0.0f, -20.0f);
    // As children of the crowd, the hands and the hero move with the pan; z 2 over 1 puts the
    // hands in front.
    crowd->addChild(hands, 2);
    hands->runAction(sequence({wait(kCrowdTime), engine::FadeOut::create(kCrowdFade)}));

    engine::Sprite* hero = retrieveAsset(3);
    hero->setPosition(crowd->getContentSize().width / 2.0f, hands->getContentSize().height - 128.0f);
    crowd->addChild(hero, 1);
    hero->runAction(
        engine::RepeatForever::create(sequence({engine::MoveBy::create(2.0f, engine::Vec2(0.0f, 128.0f)),
                                                engine::MoveBy::create(2.0f, engine::Vec2(0.0f, -128.0f))})));
    // Fades from 55 to 57, ending with the crowd's return, beside the endless bobbing.
    hero->runAction(sequence({wait(kCrowdTime + kCrowdFade / 2.0f),
                              engine::EaseSineIn::create(engine::FadeOut::create(kCrowdFade / 2.0f))}));

    engine::Sprite* white = placeWipe(4, 9);
    // placeWipe leaves the white opaque, so it is made transparent first. It is full from 57 to
    // 81, covering the crowd before that hides at 63 and backing the logos, then clears by 85.
    white->setOpacity(0);
    white->runAction(sequence({wait(55.0f), engine::EaseSineIn::create(engine::FadeIn::create(2.0f)),
                               wait(24.0f), engine::FadeOut::create(4.0f)}));

    // The logos begin at 53 + 4 + 6 = 63. The second comes 1.2 seconds later but holds 1.2 less,
    // so both start to fade at 67.
    const float logos = kCrowdTime + kCrowdFade + 6.0f;
    engine::Sprite* firstLogo = place(5, middle() + engine::Vec2(0.0f, 32.0f), 10, true);
    firstLogo->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    firstLogo->runAction(sequence(
        {wait(logos), engine::FadeIn::create(0.4f), wait(3.6f), engine::FadeOut::create(kCrowdFade)}));
    engine::Sprite* secondLogo = place(6, middle() - engine::Vec2(0.0f, 32.0f), 10, true);
    secondLogo->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    secondLogo->runAction(sequence(
        {wait(logos + 1.2f), engine::FadeIn::create(0.4f), wait(2.4f), engine::FadeOut::create(kCrowdFade)}));
    engine::Sprite* gameLogo = place(7, middle(), 20, true);
    gameLogo->runAction(sequence(
        {wait(logos + 11.0f), engine::FadeIn::create(1.0f), wait(6.0f), engine::FadeOut::create(1.0f)}));

    // The label from frame 1 gets new text, size, opacity and place, and black to read on white.
    // Its place derives from the game logo, which must exist first. Both start to fade at 81 (77 +
    // 0.4 + 3.6 here).
    lowerLabel_->stopAllActions();
    lowerLabel_->setString("Thank you for playing!");
    lowerLabel_->setDimensions(engine::Size(256.0f, 24.0f));
    lowerLabel_->setOpacity(0);
    lowerLabel_->setColor(engine::Color3B{0, 0, 0});
    lowerLabel_->setPosition(gameLogo->getPosition() +
                             engine::Vec2(0.0f, -(gameLogo->getContentSize().height / 2.0f) - 48.0f));
    reorderChild(lowerLabel_, 20);
    lowerLabel_->runAction(sequence({wait(77.0f), engine::Show::create(), engine::FadeIn::create(0.4f),
                                     wait(3.6f), engine::FadeOut::create(1.0f)}));

    engine::Sprite* band = placeWipe(8, 13);
    // Hung by its top edge at 0, the band waits just below the scene. It rises 48 units from 9 to
    // 10, after the pan, and sinks from 54 to 55.
    band->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    band->setPosition(w / 2.0f, 0.0f);
    band->runAction(sequence(
        {wait(kPanDelay + kPanTime), engine::MoveBy::create(1.0f, engine::Vec2(0.0f, 48.0f)),
         wait(kCrowdTime - kPanDelay - kPanTime), engine::MoveBy::create(1.0f, engine::Vec2(0.0f, -48.0f))}));
    // The credits start at 11, one second after the band is up. Sixteen lines at 2.4 seconds each
    // end at 49.4, before it sinks.
    runAction(sequence(
        {wait(kPanDelay + kPanTime + 2.0f), engine::CallFunc::create(this, &FinaleCutscene::nextCredit)}));

    engine::Sprite* closing = place(9, middle(), 0, true);
    // Starts at 53 + 4 + 24 = 81 under the white, just as that begins to clear, and is gone at 93.
    closing->runAction(sequence({wait(kCrowdTime + kCrowdFade + 24.0f), engine::FadeIn::create(2.0f),
                                 wait(6.0f), engine::FadeOut::create(4.0f), wait(2.0f)}));
    endFrameAfter(this, wait(kCrowdTime + kCrowdFade + 40.0f));
}

// Shows one line and schedules itself for the next, until the list is empty and the chain stops.
// One round takes 0.4 + 1.0 + 0.4 + 0.6 = 2.4 seconds; an empty line passes as a pause of that
// length.
void FinaleCutscene::nextCredit() {
    if (credits_->count() == 0) {
        return;
    }
    if (!creditLabel_) {
        creditLabel_ = engine::Label::create("", kFont, 12.0f, engine::Size(256.0f, 12.0f),
                                             engine::TextHAlignment::Center);
        creditLabel_->setPosition(sceneSize_.width / 2.0f, 32.0f);
        addChild(creditLabel_, 20);
    }
    auto* line = credits_->objectAtIndexAs<engine::String>(0);
    creditLabel_->setString(line != nullptr ? line->getString() : std::string());
    creditLabel_->setOpacity(0);
    creditLabel_->runAction(sequence(
        {engine::Show::create(), engine::EaseSineIn::create(engine::FadeIn::create(0.4f)), wait(1.0f),
         engine::EaseSineOut::create(engine::FadeOut::create(0.4f)), engine::Hide::create(), wait(0.6f),
         engine::CallFunc::create(this, &FinaleCutscene::nextCredit)}));
    credits_->removeObjectAtIndex(0);
}
