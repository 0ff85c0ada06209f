#include "svn/world/MeleeAttackCount.h"

#include "engine/data/Dictionary.h"
#include "svn/core/Random.h"
#include "svn/items/DefinitionText.h"

void MeleeAttackCount::initWithCounts(engine::Array* counts) {
    counts_.clear();
    totalMarbles_ = 0;
    if (counts == nullptr) {
        return;
    }
    for (engine::Ref* entry : *counts) {
        auto* count = dynamic_cast<engine::Dictionary*>(entry);
        const int marbles = intForKey(count, "Number of Marble");
        if (marbles > 0) {
            counts_.emplace_back(marbles, intForKey(count, "Type of Marble"));
        }
        totalMarbles_ += marbles;
    }
}

// A pair of 0 strikes is never drawn, though its marbles count in the total; a walk that finds nothing
// gives the first pair's strikes.
int MeleeAttackCount::rollAttackCount() const {
    if (counts_.empty()) {
        return 1;
    }
    const int roll = randomInt(0, totalMarbles_ - 1);
    int sum = 0;
    for (const auto& [marbles, strikes] : counts_) {
        if (strikes == 0) {
            continue;
        }
        sum += marbles;
        if (sum >= roll) {
            return strikes;
        }
    }
    return counts_.front().second;
}
