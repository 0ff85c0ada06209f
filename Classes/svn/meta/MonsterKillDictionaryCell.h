#pragma once

#include <string>

#include "engine/scene/Node.h"

// One monster kind of the score scene's kill tally: its idle picture, its name, and the line
// "<kills> x <points> Exp: <total>".
class MonsterKillDictionaryCell : public engine::Node {
public:
    static MonsterKillDictionaryCell* create(const std::string& name, int count, int points);

    // The product, kept within the int range.
    static int totalPoints(int count, int points);

private:
    MonsterKillDictionaryCell() = default;
    void initWithKills(const std::string& name, int count, int points);
};
