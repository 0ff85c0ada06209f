#pragma once

#include <deque>
#include <optional>

#include "svn/core/MapPoint.h"
#include "svn/core/VTLDirection.h"

class Player;
class TitleScene;

// A seeded stand-in for a person with a pad on controller 1. Before each frame it may press or let go
// of one thing through the host's controller report entries, exactly as a pad's driver reports it: on
// the splash and the title it confirms, choosing a difficulty and a class from its seed; in a level it
// attacks a neighbouring enemy, walks toward the down stairs, now and then passes, picks up, uses a
// skill from the radial or opens a menu and closes it again. It reads only what the screen shows (the
// level's cells and who stands on them) and never changes the game.
class SoakPlayer {
public:
    explicit SoakPlayer(long seed);

    // The presses of the coming frame, if any.
    void beforeFrame();
    // The turn it waited for has ended: the next choice may come.
    void turnEnded() { waitingForTurn_ = false; }

private:
    enum class Press { Stick, O, A, U, Y, R1, L1, R2, DPadRight };
    struct Step {
        Press press;
        _VTLDirection direction = DirectionNone;
    };

    void playTitle(TitleScene& title);
    void playLevel();
    void chooseTurn(Player& player);
    std::optional<_VTLDirection> enemyBeside(Player& player) const;
    std::optional<_VTLDirection> wayToStairs(Player& player) const;
    void plan(Press press, _VTLDirection direction = DirectionNone);
    void report(const Step& step);
    static void releaseAll();
    int roll(int sides);

    unsigned short state_[3];
    std::deque<Step> planned_;
    bool holding_ = false;
    bool waitingForTurn_ = false;
    int waitedFrames_ = 0;
    int idleFrames_ = 0;
    int difficultyRights_;
    int classRights_;
    const void* adjustedMenu_ = nullptr;
};
