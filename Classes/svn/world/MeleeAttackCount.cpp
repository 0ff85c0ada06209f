/*
 * Turns a definition's marble entries into a weighted choice of strike counts, and saves and
 * restores them. Filling or reading replaces the whole bag; a roll then draws a number below the
 * total and walks the entries in order, so the entry order and the stored total both affect the
 * result.
 */
#include "svn/world/MeleeAttackCount.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/base/Log.h"
#include "engine/data/Dictionary.h"
#include "svn/core/Random.h"
#include "svn/items/DefinitionText.h"

namespace {

std::string numberedKey(const char* stem, std::size_t number) {
    return stem + std::to_string(number);
}

}  // namespace

void MeleeAttackCount::initWithCounts(engine::Array* counts) {
    counts_.clear();
    // Summed in 64 bits so that large entries cannot overflow before the clamp below.
    long long total = 0;
    if (counts != nullptr) {
        for (engine::Ref* element : *counts) {
            auto* entry = engine::refAs<engine::Dictionary>(element);
            if (entry == nullptr) {
                continue;
            }
            const int marbles = intForKey(entry, "Number of Marble");
            const int strikes = intForKey(entry, "Type of Marble");
            if (marbles > 0) {
                counts_.emplace_back(marbles, strikes);
            }
            // Dropped entries count too: marbles of 3 and -5 keep one entry but give a total of
            // -2, which rollAttackCount handles without drawing.
            total += marbles;
        }
    }
    totalMarbles_ = static_cast<std::int32_t>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

int MeleeAttackCount::rollAttackCount() const {
    if (counts_.empty()) {
        return 1;
    }
    // Marbles of entries below 1 can leave a kept entry with no total to draw from; that draws nothing,
    // as an empty range of randomInt would.
    if (totalMarbles_ < 1) {
        engine::log("MeleeAttackCount: %d marbles in all; the first strike count is used", totalMarbles_);
        return attackCountForRoll(0);
    }
    return attackCountForRoll(randomInt(0, totalMarbles_ - 1));
}

int MeleeAttackCount::attackCountForRoll(int roll) const {
    if (counts_.empty()) {
        return 1;
    }
    long long runningSum = 0;
    for (const Entry& entry : counts_) {
        if (entry.second == 0) {
            continue;
        }
        runningSum += entry.first;
        if (runningSum >= roll) {
            return entry.second;
        }
    }
    // Zero-strike entries count in the total but not in the sum: with (1 marble, 1 strike) and (5,
    // 0), roll 4 passes a sum of 1 and ends here with 1.
    return counts_.front().second;
}

void MeleeAttackCount::describe(RecordArchive& archive) {
    if (archive.isReading()) {
        counts_.clear();
        // Adds a blank entry for each key found, so that the loop below can fill them by
        // reference.
        for (std::size_t number = 1; archive.hasKey(numberedKey("cKey", number)); ++number) {
            counts_.emplace_back(0, 0);
        }
    }
    for (std::size_t index = 0; index < counts_.size(); ++index) {
        archive.field(numberedKey("cKey", index + 1), counts_[index].first);
        archive.field(numberedKey("cVal", index + 1), counts_[index].second);
    }
    archive.field("totalMarbles", totalMarbles_);
}
