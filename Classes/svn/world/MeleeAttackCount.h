#pragma once

#include <utility>
#include <vector>

#include "engine/data/Array.h"

// A monster's lottery of strikes per melee attack: each pair puts that many marbles for that number of
// strikes into the bag. A plain value, copied with its pairs and total.
class MeleeAttackCount {
public:
    // Fills the lottery from definition entries {"Number of Marble", "Type of Marble"}: entries with
    // marbles above 0 are kept, and every entry's marbles count in the total.
    void initWithCounts(engine::Array* counts);
    // The strikes of one attack: 1 for an empty lottery, otherwise one draw over the total.
    int rollAttackCount() const;

    const std::vector<std::pair<int, int>>& getCounts() const { return counts_; }
    int getTotalMarbles() const { return totalMarbles_; }

private:
    // (marbles, strikes), in definition order.
    std::vector<std::pair<int, int>> counts_;
    int totalMarbles_ = 0;
};
