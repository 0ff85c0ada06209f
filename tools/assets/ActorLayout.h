#pragma once

#include <string>
#include <vector>

namespace assets {

// What a frame of an actor shows, drawn from the actor's figure.
enum class Pose {
    Idle,
    Move,
    Attack,
    Cast,
    Bow,
    Block,
    Hurt,
    Dead,
    Resurrect,
    Lunge,
    Vanish,
    Appear,
    Burst,
    Shake,
    Hop
};

// The three drawn facings; left is the right one mirrored by the game. None is for animations
// without a facing, drawn facing down.
enum class Facing { Up, Right, Down, None };

struct ActorAnimation {
    std::string name;
    Facing facing = Facing::None;
    Pose pose = Pose::Idle;
    int frames = 1;
    float delay = 0.1f;
};

// The animations every actor's set holds, and the extra ones a few actors add. Each lasts well
// under the turn watchdog's three seconds: the longest, dying, takes under a second.
class ActorLayout {
public:
    // The standard set for up, right and down (idle, move, attack with its two- and three-strike
    // forms, cast, bow, block, hurt, dead, resurrect), then the extras in the order given.
    static std::vector<ActorAnimation> animations(const std::vector<std::string>& extras);
    static const char* facingName(Facing facing);
};

}  // namespace assets
