/*
 * Gives a run its starting values, names its saved fields once for reading and writing alike, and
 * supplies the equality and ordering with which GameSettings::commitScore sorts and ranks.
 */
#include "svn/meta/HighScoreEntry.h"

HighScoreEntry::HighScoreEntry()
    : pc(NoPlayerClass),
      score(0),
      world(0),
      level(0),
      armorClass(ArmorClassRobes),
      turnCount(0),
      killedSatan(false) {}

void HighScoreEntry::describe(RecordArchive& archive) {
    archive.field("pc", pc, within(NoPlayerClass, PlayerClassWizard, NoPlayerClass));
    archive.field("score", score);
    archive.field("world", world);
    archive.field("killer", killer);
    archive.field("armorClass", armorClass, within(ArmorClassRobes, ArmorClassPlate, ArmorClassRobes));
    archive.field("turnCount", turnCount);
    archive.field("killedSatan", killedSatan);
}

bool HighScoreEntry::operator==(const HighScoreEntry& other) const {
    return score == other.score && armorClass == other.armorClass && killer == other.killer &&
           level == other.level && turnCount == other.turnCount && world == other.world;
}

// Strictly less, as a standard sort requires: two runs of 5000 points count as equivalent, so a
// stable sort leaves their order alone.
bool compareHighScores(const HighScoreEntry& a, const HighScoreEntry& b) {
    return a.score < b.score;
}
