/*
 * Builds the list of animations for an actor from two fixed tables. ActorLayout::animations()
 * first crosses the standard table with the three drawn facings, then passes the requested extras
 * one by one to appendExtra(), which looks up their timing and decides whether they need facings
 * at all. The list's order follows the tables and the request, and nothing removes duplicates, so
 * an extra asked for twice appears twice.
 */
#include "tools/assets/ActorLayout.h"

#include <array>

namespace assets {
namespace {

// One row stands for three animations, one per drawn facing. An animation lasts frames times delay
// seconds: dying takes 13 x 0.06 = 0.78.
struct PoseTiming {
    const char* stem;
    Pose pose;
    int frames;
    float delay;
};

// Dying has 13 frames: the player's grave picture takes frame 12 of a Wizard's "dead-down".
constexpr std::array<PoseTiming, 11> kStandard = {{
    {"idle", Pose::Idle, 2, 0.45f},
    {"move", Pose::Move, 4, 0.07f},
    {"attack", Pose::Attack, 4, 0.08f},
    {"attack2", Pose::Attack, 4, 0.06f},
    {"attack3", Pose::Attack, 4, 0.05f},
    {"cast", Pose::Cast, 4, 0.1f},
    {"bow", Pose::Bow, 4, 0.1f},
    {"block", Pose::Block, 2, 0.15f},
    {"hurt", Pose::Hurt, 2, 0.12f},
    {"dead", Pose::Dead, 13, 0.06f},
    {"resurrect", Pose::Resurrect, 4, 0.1f},
}};

// A trailing dash in the name is part of the key and asks for one animation per facing; a name
// without it is used as it stands.
struct ExtraTiming {
    const char* name;
    Pose pose;
    int frames;
    float delay;
};

constexpr std::array<ExtraTiming, 17> kExtras = {{
    {"whack-", Pose::Lunge, 5, 0.08f},
    {"leap-attack-", Pose::Hop, 6, 0.08f},
    {"melee-", Pose::Attack, 4, 0.08f},
    {"pickpocket-", Pose::Attack, 4, 0.08f},
    {"explode-", Pose::Burst, 6, 0.08f},
    {"teleport", Pose::Vanish, 5, 0.08f},
    {"materialize", Pose::Appear, 5, 0.08f},
    {"enter", Pose::Appear, 6, 0.08f},
    {"morph-in", Pose::Appear, 5, 0.08f},
    {"morph-out", Pose::Vanish, 5, 0.08f},
    {"exit", Pose::Vanish, 6, 0.1f},
    {"phase-in", Pose::Appear, 6, 0.1f},
    {"scream", Pose::Shake, 6, 0.08f},
    {"jump", Pose::Hop, 6, 0.07f},
    {"break", Pose::Shake, 4, 0.08f},
    {"wallow", Pose::Shake, 6, 0.1f},
    {"float", Pose::Idle, 2, 0.4f},
}};

// This order is also the order of the output. None is left out, so it never becomes part of a name
// built here.
constexpr std::array<Facing, 3> kFacings = {Facing::Up, Facing::Right, Facing::Down};

void appendExtra(std::vector<ActorAnimation>& out, const std::string& name) {
    // An extra that is not in the table is still accepted, with these values: two idle frames of
    // 0.3 seconds. The match is exact, so "whack" without its dash gets them too.
    ExtraTiming timing{"", Pose::Idle, 2, 0.3f};
    for (const ExtraTiming& extra : kExtras) {
        if (name == extra.name) {
            timing = extra;
        }
    }
    // "whack-" becomes "whack-up", "whack-right" and "whack-down" with the same timing. The check
    // for an empty name has to come first, because back() needs at least one character.
    if (!name.empty() && name.back() == '-') {
        for (Facing facing : kFacings) {
            out.push_back(
                {name + ActorLayout::facingName(facing), facing, timing.pose, timing.frames, timing.delay});
        }
        return;
    }
    out.push_back({name, Facing::None, timing.pose, timing.frames, timing.delay});
}

}  // namespace

std::vector<ActorAnimation> ActorLayout::animations(const std::vector<std::string>& extras) {
    std::vector<ActorAnimation> out;
    for (const PoseTiming& timing : kStandard) {
        for (Facing facing : kFacings) {
            std::string stem = timing.stem;
            // Strike counts follow the facing: "attack-right3".
            std::string name = stem.back() >= '2' && stem.back() <= '9'
                                   ? stem.substr(0, stem.size() - 1) + "-" + facingName(facing) + stem.back()
                                   : stem + "-" + facingName(facing);
            out.push_back({name, facing, timing.pose, timing.frames, timing.delay});
        }
    }
    // The 11 standard rows have already given 33 entries, so the first extra lands at index 33.
    for (const std::string& extra : extras) {
        appendExtra(out, extra);
    }
    return out;
}

const char* ActorLayout::facingName(Facing facing) {
    switch (facing) {
        case Facing::Up:
            return "up";
        case Facing::Right:
            return "right";
        case Facing::Down:
            return "down";
        case Facing::None:
            break;
    }
    // The names are string literals: they stay valid for the whole run and the caller must not
    // free them.
    return "none";
}

}  // namespace assets
