#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "svn/core/DescribedObject.h"

// The kills of one monster kind in the running game: how often it died and the points of one kill.
class MonsterKillDictionaryEntry : public engine::Ref, public DescribedObject {
public:
    static constexpr int kSerializeableType = 33;

    // A new autoreleased entry.
    static MonsterKillDictionaryEntry* create(std::string monsterName, int killCount, int xpYield);

    // An empty name and no kills, as the object factory needs it.
    MonsterKillDictionaryEntry() = default;

    int getSerializeableType() const override { return kSerializeableType; }

    std::string monsterName;
    int killCount = 0;
    // Points of one kill: the monster's experience times the difficulty multiplier.
    int xpYield = 0;

protected:
    void describe(RecordArchive& archive) override;
};
