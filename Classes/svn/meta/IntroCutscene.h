#pragma once

#include <array>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"

class TitleScene;

// The seven-frame story that the title plays between class selection and the first level: the
// council, three text frames in the class's own words, the pictures of the quest and the class
// setting out. Frames 1, 3, 5 and 7 show pictures that the title's cutscene loads one frame ahead.
// Without load delays it lasts 67.2 s.
class IntroCutscene {
public:
    static constexpr int kFrameCount = 7;
    static constexpr float kPictureScale = 3.0f;

    // The lines of one class.
    struct ClassTexts {
        std::array<const char*, 3> frame2;
        std::array<const char*, 3> frame4;
        std::array<const char*, 3> frame6;
        const char* frame7Caption;
    };

    // Builds the text lines and the caption into the title, hidden.
    explicit IntroCutscene(TitleScene& title);

    // The class the intro tells of: entry 0 of the stored classes; anything but a class reads as the
    // Crusader, as the game's first level does.
    static PlayerClass storyClass();
    static const ClassTexts& textsForClass(PlayerClass playerClass);
    // Appends the picture names of the frame to `assets`.
    static void populateAssetsForFrame(int frame, engine::Array* assets);

    // Runs the steps of frame 1 to 7; the frame's timeline ends with the title's frameWillEnd.
    void runFrame(int frame);

    engine::Label* getTextLine(int i) const { return textLines_[static_cast<std::size_t>(i % 3)].get(); }
    engine::Label* getCaptionLabel() const { return captionLabel_.get(); }

private:
    void frame1();
    void textFrame(const std::array<const char*, 3>& lines);
    void frame3();
    void frame5();
    void frame7();
    // A picture of the frame, scaled up and anchored as given, transparent, in the scene.
    engine::Sprite* placePicture(int index, const engine::Vec2& anchor, const engine::Vec2& position, int z);
    void endFrameAfter(engine::Node* node, engine::FiniteTimeAction* timeline);

    TitleScene& title_;
    std::array<engine::RefPtr<engine::Label>, 3> textLines_;
    engine::RefPtr<engine::Label> captionLabel_;
};
