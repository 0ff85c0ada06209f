#pragma once

#include <string>

#include "svn/Types.h"
#include "svn/core/VTLSerializeableObject.h"

// One finished (or running) game as the score tables show it. A plain value, copied into and out of
// the tables; every field is public because the game, the score scene and the tables all fill it.
class HighScoreEntry : public VTLSerializeableObject {
public:
    static constexpr int kSerializeableType = 24;

    HighScoreEntry();

    void serializeCustomData() override;
    void initWithArchive(engine::Dictionary* dictionary) override;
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
};

// Orders rows by score, lowest first.
bool compareHighScores(const HighScoreEntry& a, const HighScoreEntry& b);
