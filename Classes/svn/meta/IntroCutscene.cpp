/*
 * Plays the seven story frames on the title scene by giving timed actions to labels and pictures.
 * populateAssetsForFrame names a frame's pictures and runFrame starts its steps: odd frames fetch
 * their loaded pictures by index, even frames only rewrite the three shared text lines. In each
 * frame one timeline goes through endFrameAfter and sets the length, while the other actions run
 * beside it. The class is read from the settings on each call, so it has to stay the same from
 * loading to showing, or words and pictures would differ.
 */
#include "svn/meta/IntroCutscene.h"

#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/TintTo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/scene/SpriteFrameCache.h"
#include "svn/core/FormattedText.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/TitleScene.h"

namespace {

constexpr const char* kFont = "PixAntiqua.ttf";

// The three groups are the lines of frames 2, 4 and 6 in that order, one string per text label;
// the last string is the caption of frame 7.
const IntroCutscene::ClassTexts kBruiser{
    {"Rrrr...grarr.", "Rrar grrar grr", "hrarr grr grrrarrr..."},
    {"Hrhhr", "Aaarr RARR", "Grrar!"},
    {"Ghraahrr graar", "...", "..."},
    "ARRR GRAAAAAARHRHRRRRRH...!",
};
// Doubles as the fallback of textsForClass, in step with storyClass, which also falls back to the
// Crusader.
const IntroCutscene::ClassTexts kCrusader{
    {"You bow before the council", "and ask for a quest fit for the best", "Crusader in the whole world!"},
    {"In a righteous tantrum, the highest", "councilman jumps to his feet", "and declares your noble quest!"},
    {"You excitedly salute each of the councilmen", "and then march off to battle...", ""},
    "This Satan guy better say his prayers!",
};
const IntroCutscene::ClassTexts kScoundrel{
    {"As you enter the court, you put your", "dagger away to help avoid the temptation",
     "of gutting these bloodbags."},
    {"You've been dead for so long", "but never will you forget the morning you",
     "gargled your final curses at the one who-"},
    {"KILL?!", "", "Yes... Kill Satan..."},
    "With the Dagger of Vengeance!",
};
const IntroCutscene::ClassTexts kWizard{
    {"Tired of being seen as a villain", "you approach the council seeking a quest", "fit for a hero."},
    {"It would have been nice if he hadn't", "handed  down your quest with that",
     "hateful look on his face."},
    {"Fine. This \"Satan\" will die.", "You imagine their disdain as they are finally",
     "forced to recognize your power..."},
    "... the power of Crystal Magic!",
};

void addName(engine::Array* assets, const std::string& name) {
    assets->addObject(engine::String::create(name));
}

std::string className() {
    return lowercaseStringForPlayerClass(IntroCutscene::storyClass());
}

// Shows a frame of the title's sprite sheet on a sprite loaded for the frame; a frame the cache lacks
// leaves the sprite as it is, with a log line.
void showSheetFrame(engine::Sprite* sprite, const std::string& frameName) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().spriteFrameByName(frameName)) {
        sprite->setDisplayFrame(frame);
    } else {
        engine::log("intro: no sprite frame '%s'", frameName.c_str());
    }
}

}  // namespace

// The labels are made once and reused, so each frame has to reset what an earlier one left on
// them. They are placed by the scene size, which the title must know before it builds this object,
// and the title is kept by reference and must outlive it.
IntroCutscene::IntroCutscene(TitleScene& title) : title_(title) {
    const engine::Size& size = title_.getSceneSize();
    const float scale = TitleScene::kMenuScale;
    for (int i = 0; i < 3; ++i) {
        engine::Label* line = engine::Label::create("", kFont, 24.0f, engine::Size(512.0f, 24.0f),
                                                    engine::TextHAlignment::Center);
        line->setScale(scale);
        // The offsets from the middle of the screen are 48, 12 and -24 times the scale for i = 0,
        // 1 and 2, so the first line stands highest.
        line->setPosition(size.width / 2.0f,
                          size.height / 2.0f + (48.0f - 36.0f * static_cast<float>(i)) * scale);
        line->setVisible(false);
        // Depth 5 is above the pictures, which frames 3, 5 and 7 add at 0 and 3; the caption at 15
        // lies above both.
        title_.addChild(line, 5);
        textLines_[static_cast<std::size_t>(i)] = line;
    }
    // The box is 54 high where a text line has 24, because frame 1 puts a caption of two lines in
    // it.
    captionLabel_ =
        engine::Label::create("", kFont, 24.0f, engine::Size(512.0f, 54.0f), engine::TextHAlignment::Center);
    captionLabel_->setPosition(size.width / 2.0f, 92.0f);
    captionLabel_->setVisible(false);
    title_.addChild(captionLabel_, 15);
}

PlayerClass IntroCutscene::storyClass() {
    const PlayerClass chosen = getGameSettings()->pcMap[0];
    switch (chosen) {
        case PlayerClassBruiser:
        case PlayerClassCrusader:
        case PlayerClassScoundrel:
        case PlayerClassWizard:
            return chosen;
        default:
            return PlayerClassCrusader;
    }
}

const IntroCutscene::ClassTexts& IntroCutscene::textsForClass(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClassBruiser:
            return kBruiser;
        case PlayerClassScoundrel:
            return kScoundrel;
        case PlayerClassWizard:
            return kWizard;
        default:
            return kCrusader;
    }
}

// The order of the names is the index that the frame methods pass to retrieveAsset: in frame 7 the
// back is 0 and the hero 1. Text frames add nothing.
void IntroCutscene::populateAssetsForFrame(int frame, engine::Array* assets) {
    switch (frame) {
        case 1:
            // Named twice because frame 1 needs two sprites; it then swaps the image of each for a
            // frame of the sprite sheet.
            addName(assets, "intro-1.png");
            addName(assets, "intro-1.png");
            break;
        case 3:
            addName(assets, formattedText("2 %sback.png", className().c_str()));
            break;
        case 5:
            addName(assets, "3a.png");
            break;
        case 7:
            addName(assets, "4 back.png");
            addName(assets, formattedText("4 %s.png", className().c_str()));
            break;
        default:
            break;
    }
}

void IntroCutscene::runFrame(int frame) {
    const ClassTexts& texts = textsForClass(storyClass());
    switch (frame) {
        case 1:
            frame1();
            break;
        case 2:
            textFrame(texts.frame2);
            break;
        case 3:
            frame3();
            break;
        case 4:
            textFrame(texts.frame4);
            break;
        case 5:
            frame5();
            break;
        case 6:
            textFrame(texts.frame6);
            break;
        case 7:
            frame7();
            break;
        default:
            break;
    }
}

// The callback is the last step of the node's own sequence, so stopping that node's actions before
// the timeline is over would keep frameWillEnd from being called.
void IntroCutscene::endFrameAfter(engine::Node* node, engine::FiniteTimeAction* timeline) {
    node->runAction(
        engine::Sequence::create(timeline, engine::CallFunc::create(&title_, &TitleScene::frameWillEnd)));
}

void IntroCutscene::frame1() {
    engine::AudioEngine::getInstance().playBackgroundMusic("Intro.mp3", false);
    captionLabel_->setString("You arrive at the famous court\nof the High Council...");
    captionLabel_->setOpacity(0);
    // Takes 2.0 + 0.4 + 8.0 + 1.0 = 11.4 s, so the caption is gone before the frame ends at 8 + 2
    // + 2 = 12 s.
    captionLabel_->runAction(engine::Sequence::create(
        engine::DelayTime::create(2.0f), engine::Show::create(), engine::FadeIn::create(0.4f),
        engine::DelayTime::create(8.0f), engine::FadeOut::create(1.0f), engine::Hide::create()));

    engine::Sprite* title = title_.getTitlePicture();
    // Moving by minus its own y brings the picture to y = 0 wherever it starts: from 300 it
    // travels -300.
    endFrameAfter(title,
                  engine::Sequence::create(engine::EaseSineInOut::create(engine::MoveBy::create(
                                               8.0f, engine::Vec2(0.0f, -title->getPositionY()))),
                                           engine::DelayTime::create(2.0f), engine::FadeOut::create(2.0f)));
    // Council and hero become children of the title picture, so they are placed in its coordinates
    // and travel with it as it slides.
    const float middle = title->getContentSize().width / 2.0f;
    engine::Sprite* council = title_.retrieveAsset(0);
    showSheetFrame(council, "1 council.png");
    council->setPosition(middle, 130.0f);
    title->addChild(council, 3);
    engine::Sprite* hero = title_.retrieveAsset(1);
    showSheetFrame(hero, formattedText("1 %s.png", className().c_str()));
    hero->setPosition(middle, 80.0f);
    title->addChild(hero, 3);
    // Waits 4 s, then climbs from y = 80 to 136 by second 7, one second before the picture behind
    // stops sliding.
    hero->runAction(engine::Sequence::create(engine::DelayTime::create(4.0f),
                                             engine::MoveBy::create(3.0f, engine::Vec2(0.0f, 56.0f))));
}

void IntroCutscene::textFrame(const std::array<const char*, 3>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        engine::Label* line = textLines_[i].get();
        // The lines start at 1.2, 2.0 and 2.8 s, and the hold below shrinks by the same amount, so
        // all three begin to fade at 8.0 s: the first holds for 8.0 - 1.6 = 6.4 s, the last for
        // 8.0 - 3.2 = 4.8 s.
        const float appears = 1.2f + 0.8f * static_cast<float>(i);
        line->setString(lines[i]);
        // The three text frames share these labels; an old sequence still running would fade or
        // hide the new text.
        line->stopAllActions();
        line->setVisible(false);
        line->setOpacity(0);
        line->runAction(engine::Sequence::create(engine::DelayTime::create(appears), engine::Show::create(),
                                                 engine::FadeIn::create(0.4f),
                                                 engine::DelayTime::create(8.0f - (appears + 0.4f)),
                                                 engine::FadeOut::create(0.4f), engine::Hide::create()));
    }
    // There is no picture to carry the timeline, so the scene itself does; 8.4 s is the end of the
    // lines' last fade, 8.0 + 0.4.
    endFrameAfter(&title_, engine::DelayTime::create(8.4f));
}

engine::Sprite* IntroCutscene::placePicture(int index, const engine::Vec2& anchor,
                                            const engine::Vec2& position, int z) {
    engine::Sprite* picture = title_.retrieveAsset(index);
    picture->setScale(kPictureScale);
    picture->setAnchorPoint(anchor);
    // Starts transparent, so the caller has to run a FadeIn or the picture stays unseen.
    picture->setOpacity(0);
    picture->setPosition(position);
    title_.addChild(picture, z);
    return picture;
}

void IntroCutscene::frame3() {
    const engine::Size& size = title_.getSceneSize();
    engine::Sprite* picture =
        placePicture(0, engine::Vec2(0.0f, 0.0f), engine::Vec2(size.width * 0.33f, 0.0f), 0);
    endFrameAfter(picture,
                  engine::Sequence::create(engine::FadeIn::create(2.0f), engine::DelayTime::create(6.0f),
                                           engine::FadeOut::create(2.0f)));
    // Runs beside the fades; its 10 s equal their 2 + 6 + 2, so the picture drifts from 0.33 to
    // -0.17 of the width until the frame ends.
    picture->runAction(engine::MoveBy::create(10.0f, engine::Vec2(-size.width * 0.5f, 0.0f)));
}

void IntroCutscene::frame5() {
    const engine::Size& size = title_.getSceneSize();
    // A quarter of the height, as the x.
    engine::Sprite* picture =
        placePicture(0, engine::Vec2(0.0f, 0.0f), engine::Vec2(size.height * 0.25f, 0.0f), 0);
    endFrameAfter(picture,
                  engine::Sequence::create(engine::FadeIn::create(2.0f), engine::DelayTime::create(5.0f),
                                           engine::FadeOut::create(2.0f)));
    // The drift takes 8 s of the frame's 2 + 5 + 2 = 9, so the picture stands still for the last
    // second of its fade.
    picture->runAction(engine::MoveBy::create(8.0f, engine::Vec2(-size.width * 0.25f, 0.0f)));

    captionLabel_->setString("\"Go kill Satan...\"");
    captionLabel_->stopAllActions();
    captionLabel_->setOpacity(0);
    captionLabel_->setScale(TitleScene::kMenuScale);
    // Takes 5.0 + 0.4 + 2.4 + 2.6 = 10.4 s against the picture's 9, so this fade is timed to end
    // after frameWillEnd has been called.
    captionLabel_->runAction(engine::Sequence::create(
        engine::DelayTime::create(5.0f), engine::Show::create(), engine::FadeIn::create(0.4f),
        engine::DelayTime::create(2.4f), engine::FadeOut::create(2.6f), engine::Hide::create()));
}

void IntroCutscene::frame7() {
    const engine::Size& size = title_.getSceneSize();
    const engine::Vec2 bottomMiddle(size.width / 2.0f, 0.0f);
    engine::Sprite* back = placePicture(0, engine::Vec2(0.5f, 0.0f), bottomMiddle, 0);
    // The closing wait of 3 s keeps the frame open after the background has faded at 8 s, which
    // gives hero and caption until 11 s.
    endFrameAfter(back,
                  engine::Sequence::create(engine::FadeIn::create(2.0f), engine::DelayTime::create(4.0f),
                                           engine::FadeOut::create(2.0f), engine::DelayTime::create(3.0f)));
    back->runAction(engine::EaseSineInOut::create(engine::MoveBy::create(8.0f, engine::Vec2(0.0f, -128.0f))));
    engine::Sprite* hero = placePicture(1, engine::Vec2(0.5f, 0.0f), bottomMiddle, 3);
    hero->runAction(engine::FadeIn::create(0.4f));
    // Covers 220 in 9 s against the background's 128 in 8, so the hero sinks faster than what lies
    // behind.
    hero->runAction(engine::EaseSineInOut::create(engine::MoveBy::create(9.0f, engine::Vec2(0.0f, -220.0f))));

    captionLabel_->setString(textsForClass(storyClass()).frame7Caption);
    captionLabel_->stopAllActions();
    captionLabel_->setOpacity(0);
    captionLabel_->setColor(engine::Color3B{0, 0, 0});
    captionLabel_->setPositionY(size.height * 0.85f);
    // Show comes first but the opacity is still 0, so nothing appears before the FadeIn at 2.0 s.
    // The tint from black to white starts at 5.4 s and goes on while the background fades out
    // between 6 and 8 s; Hide follows at 10.4 s, within the frame's 11.
    captionLabel_->runAction(
        engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(2.0f),
                                 engine::FadeIn::create(0.4f), engine::DelayTime::create(3.0f),
                                 engine::TintTo::create(5.0f, 255, 255, 255), engine::Hide::create()));
}
