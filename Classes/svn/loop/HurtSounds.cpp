#include "svn/loop/HurtSounds.h"

#include "svn/core/Random.h"
#include "svn/world/Actor.h"
#include "svn/world/Monster.h"

namespace {

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// One of `count` numbered sounds "<stem>1<ending>" …, drawn uniformly.
std::string numbered(const char* stem, int count, const char* ending) {
    return stem + std::to_string(randomInt(1, count)) + ending;
}

std::string ratSound() {
    const int roll = randomInt(1, 100);
    if (roll <= 32) {
        return "hurt-rat-1.wav";
    }
    return roll <= 65 ? "hurt-rat-2.wav" : "hurt-rat-3.wav";
}

bool isBeast(const Actor* actor) {
    const auto* monster = dynamic_cast<const Monster*>(actor);
    return monster != nullptr && monster->getIsBeast();
}

}  // namespace

std::string hurtSoundForActor(const Actor* actor) {
    if (actor == nullptr) {
        return "";
    }
    const std::string& name = actor->getName();
    if (name == "Succubus" || name == "Vandella") {
        return d100Check(50) ? "Succubus_Hurt1.wav" : "Succubus_Hurt2.wav";
    }
    if (contains(name, "Rat") || contains(name, "Bat")) {
        return ratSound();
    }
    if (name == "Robot" || name == "Skeleton Bot") {
        return numbered("hurt-metalbandit-", 3, ".wav");
    }
    if (contains(name, "Baby") || contains(name, "baby")) {
        return numbered("hurt-skybaby-", 3, ".wav");
    }
    if (contains(name, "Knight")) {
        return numbered("hurt-knight-", 2, ".wav");
    }
    if (contains(name, "Ghost") && !contains(name, "Beetle")) {
        return "hurt-ghost.wav";
    }
    if (contains(name, "Lamp")) {
        return "genie-lamp-hurt.wav";
    }
    if (contains(name, "Genie") || contains(name, "genie")) {
        return numbered("genie-hurt-", 3, ".wav");
    }
    if (name == "Satan") {
        return numbered("hurt_satan_", 4, ".wav");
    }
    if (name == "Dark Pope") {
        return d100Check(50) ? "Pope_Pain1.wav" : "Pope_Pain2.wav";
    }
    return isBeast(actor) ? "" : numbered("hurt-humanoid-", 3, ".wav");
}
