#include "svn/meta/HighScoreEntry.h"

namespace {

// Class and armour pick pictures in the score views, so a saved value outside the known range
// falls back to none and robes.
PlayerClass playerClassFromSave(int value) {
    return value >= NoPlayerClass && value <= PlayerClassWizard ? static_cast<PlayerClass>(value)
                                                                : NoPlayerClass;
}

_armorClass armorClassFromSave(int value) {
    return value >= ArmorClassRobes && value <= ArmorClassPlate ? static_cast<_armorClass>(value)
                                                                : ArmorClassRobes;
}

}  // namespace

HighScoreEntry::HighScoreEntry()
    : pc(NoPlayerClass),
      score(0),
      world(0),
      level(0),
      armorClass(ArmorClassRobes),
      turnCount(0),
      killedSatan(false) {}

void HighScoreEntry::serializeCustomData() {
    serializeInt("pc", pc);
    serializeInt("score", score);
    serializeInt("world", world);
    serializeString("killer", killer);
    serializeInt("armorClass", armorClass);
    serializeInt("turnCount", turnCount);
    serializeBool("killedSatan", killedSatan);
}

void HighScoreEntry::initWithArchive(engine::Dictionary* dictionary) {
    pc = playerClassFromSave(deserializeInt(dictionary, "pc"));
    score = deserializeInt(dictionary, "score");
    world = deserializeInt(dictionary, "world");
    killer = deserializeString(dictionary, "killer");
    armorClass = armorClassFromSave(deserializeInt(dictionary, "armorClass"));
    turnCount = deserializeInt(dictionary, "turnCount");
    killedSatan = deserializeBool(dictionary, "killedSatan");
}

bool HighScoreEntry::operator==(const HighScoreEntry& other) const {
    return score == other.score && armorClass == other.armorClass && killer == other.killer &&
           level == other.level && turnCount == other.turnCount && world == other.world;
}

bool compareHighScores(const HighScoreEntry& a, const HighScoreEntry& b) {
    return a.score < b.score;
}
