#pragma once

#include <string>

#include "svn/Types.h"
#include "svn/core/DescribedObject.h"

// One finished (or running) game as the score tables show it. A plain value, copied into and out of
// the tables; every field is public because the game, the score scene and the tables all fill it.
class HighScoreEntry : public DescribedObject {
public:
    static constexpr int kSerializeableType = 24;

    HighScoreEntry();

    int getSerializeableType() const override { return kSerializeableType; }

    int getScore() const { return score; }
    // Two rows are the same game when everything but the class and the Satan flag agrees.
    bool operator==(const HighScoreEntry& other) const;

    PlayerClass pc;
    int score;
    int world;
    // Level reached within the world; kept for the running game only, never saved.
    int level;
    std::string killer;
    _armorClass armorClass;
    int turnCount;
    bool killedSatan;

protected:
    // Class and armour pick pictures in the score views, so a saved value outside the known range reads
    // as none and robes.
    void describe(RecordArchive& archive) override;
};

// Orders rows by score, lowest first.
bool compareHighScores(const HighScoreEntry& a, const HighScoreEntry& b);
