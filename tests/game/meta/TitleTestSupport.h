#pragma once

#include <string>

#include "engine/base/Log.h"
#include "support/SceneStage.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/TitleScene.h"

// A title in front, reached as the game reaches it, with helpers that walk its menus by typing player 1's
// characters (up 'e', down 'q', right 'c', left 'z', O 'v', A 'g', R2 '4', L1 '2', '<' the spare one).
class TitleStage : public SceneStage {
protected:
    static constexpr int kMusicFrames = 19;

    TitleScene* arrive() {
        auto* title = new TitleScene();
        title->autorelease();
        show(title);
        frames(kMusicFrames);
        return running<TitleScene>();
    }
    // New Game (below Continue when there is a saved run), then Start Game at the stored difficulty, then
    // the 2.6 s until the class panels show.
    TitleScene* reachClassSelection() {
        TitleScene* title = arrive();
        if (title->getMainMenu()->getSelectedIndex() == VTLMainMenu::kContinueSlot) {
            type("q");
        }
        type("v");
        frames(14);
        type("v");
        frames(2 * 30 + 20);
        return title;
    }
    // Claims the class panel 1 shows; the intro starts and waits for its first pictures.
    TitleScene* reachIntro() {
        TitleScene* title = reachClassSelection();
        type("v");
        return title;
    }
    // Lets every held picture load, those asked for meanwhile too, as an instant loader would.
    void loadEverything() { loads.releaseAll(); }
    // Frames until a game scene runs, loading every picture at once; how many, or -1.
    int framesUntilGame(int most) {
        for (int frame = 1; frame <= most; ++frame) {
            loadEverything();
            frames(1);
            if (running<GameScene>() != nullptr) {
                return frame;
            }
        }
        return -1;
    }

    engine::LogCapture log;
};
