/*
 * Chooses a hurt sound by running the actor's name through a chain of rules, some matching the
 * whole name and some a part of it, then drawing at random where a rule has several sounds. A name
 * can fit more than one rule, so moving a rule can change what an actor sounds like.
 */
#include "svn/loop/HurtSounds.h"

#include <cstddef>
#include <string>

#include "svn/core/Random.h"
#include "svn/world/Actor.h"
#include "svn/world/Monster.h"

namespace {

// The search is case-sensitive, which is why some rules test two spellings.
bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The names are written out so a hurt actor costs no string building; the draw is that of the n-th
// of the numbered sounds.
constexpr const char* kMetalBanditSounds[] = {"hurt-metalbandit-1.wav", "hurt-metalbandit-2.wav",
                                              "hurt-metalbandit-3.wav"};
constexpr const char* kSkyBabySounds[] = {"hurt-skybaby-1.wav", "hurt-skybaby-2.wav", "hurt-skybaby-3.wav"};
constexpr const char* kKnightSounds[] = {"hurt-knight-1.wav", "hurt-knight-2.wav"};
constexpr const char* kGenieSounds[] = {"genie-hurt-1.wav", "genie-hurt-2.wav", "genie-hurt-3.wav"};
constexpr const char* kSatanSounds[] = {"hurt_satan_1.wav", "hurt_satan_2.wav", "hurt_satan_3.wav",
                                        "hurt_satan_4.wav"};
constexpr const char* kHumanoidSounds[] = {"hurt-humanoid-1.wav", "hurt-humanoid-2.wav",
                                           "hurt-humanoid-3.wav"};

// One of the sounds, drawn uniformly.
template <std::size_t Count>
const char* drawnFrom(const char* const (&sounds)[Count]) {
    // The draw runs from 1 to Count, so one is taken off for the index: a draw of 3 reads element
    // 2.
    return sounds[randomInt(1, static_cast<int>(Count)) - 1];
}

const char* ratSound() {
    // Rolls 1 to 32, 33 to 65 and 66 to 100 give the three sounds chances of 32, 33 and 35
    // percent.
    const int roll = randomInt(1, 100);
    if (roll <= 32) {
        return "hurt-rat-1.wav";
    }
    return roll <= 65 ? "hurt-rat-2.wav" : "hurt-rat-3.wav";
}

bool isBeast(const Actor* actor) {
    // An actor that is not a monster fails the cast and counts as no beast, so it can reach the
    // humanoid sounds.
    const auto* monster = dynamic_cast<const Monster*>(actor);
    return monster != nullptr && monster->getIsBeast();
}

}  // namespace

const char* hurtSoundForActor(const Actor* actor) {
    if (actor == nullptr) {
        return "";
    }
    const std::string& name = actor->getName();
    if (name == "Succubus" || name == "Vandella") {
        return d100Check(50) ? "Succubus_Hurt1.wav" : "Succubus_Hurt2.wav";
    }
    // A name containing both "Rat" and "Knight" stops here and never reaches the knight rule.
    if (contains(name, "Rat") || contains(name, "Bat")) {
        return ratSound();
    }
    if (name == "Robot" || name == "Skeleton Bot") {
        return drawnFrom(kMetalBanditSounds);
    }
    if (contains(name, "Baby") || contains(name, "baby")) {
        return drawnFrom(kSkyBabySounds);
    }
    if (contains(name, "Knight")) {
        return drawnFrom(kKnightSounds);
    }
    // A ghost whose name also contains "Beetle" goes on to the rules below.
    if (contains(name, "Ghost") && !contains(name, "Beetle")) {
        return "hurt-ghost.wav";
    }
    if (contains(name, "Lamp")) {
        return "genie-lamp-hurt.wav";
    }
    if (contains(name, "Genie") || contains(name, "genie")) {
        return drawnFrom(kGenieSounds);
    }
    if (name == "Satan") {
        return drawnFrom(kSatanSounds);
    }
    if (name == "Dark Pope") {
        return d100Check(50) ? "Pope_Pain1.wav" : "Pope_Pain2.wav";
    }
    // Tested last, so a beast matched by an earlier rule still has its sound.
    return isBeast(actor) ? "" : drawnFrom(kHumanoidSounds);
}
