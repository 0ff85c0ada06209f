#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/data/Array.h"
#include "svn/core/DescribedObject.h"

// How many strikes one melee attack of a monster makes: a bag of marbles, each entry putting a number
// of marbles for one strike count into it, and the kind of marble drawn is the count. A plain value,
// copied with its entries and total; saved as type 32.
class MeleeAttackCount : public DescribedObject {
public:
    static constexpr int kSerializeableType = 32;

    // Marbles, then strikes.
    using Entry = std::pair<std::int32_t, std::int32_t>;

    MeleeAttackCount() = default;

    // Fills the bag from the definition's "Number of Attacks": dictionaries {"Number of Marble",
    // "Type of Marble"} of integer texts, in order. An entry of 0 marbles or fewer is not kept, but its
    // marbles still count in the total, which is held to the int range. Anything but a dictionary is
    // skipped. None or an empty array leaves the bag empty.
    void initWithCounts(engine::Array* counts);

    // One draw of r in 0 … total - 1, then the strikes for it; an empty bag gives 1 without drawing.
    int rollAttackCount() const;
    // The strikes for a drawn r: the first entry, skipping those of 0 strikes, at which the running sum
    // of marbles is at least r; the first entry's strikes when none is. 1 for an empty bag.
    int attackCountForRoll(int roll) const;

    const std::vector<Entry>& getCounts() const { return counts_; }
    std::int32_t getTotalMarbles() const { return totalMarbles_; }

    int getSerializeableType() const override { return kSerializeableType; }

    bool operator==(const MeleeAttackCount& other) const {
        return counts_ == other.counts_ && totalMarbles_ == other.totalMarbles_;
    }

protected:
    // The entries under "cKey1", "cVal1", "cKey2", … (marbles, strikes), then "totalMarbles". Reading
    // takes entries while the marbles key of the next number is present.
    void describe(RecordArchive& archive) override;

private:
    std::vector<Entry> counts_;
    std::int32_t totalMarbles_ = 0;
};
