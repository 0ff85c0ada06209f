#pragma once

#include <string>

#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"

class Monster;
class SummonTurnActionModel;
class TurnActionModel;

// Fills a newly constructed monster from its definition dictionary, key by key. The order of the steps
// fixes the order of the monster's buff models (regeneration, the traits' models in ability order, aggro)
// and of its turn-action models (the abilities in order, then "Attack", then "RangedAttack").
//
// A definition comes from outside: any key may be missing or hold a value of the wrong kind, which
// reads as missing (0, false, empty text, an empty dictionary or array). A flag is true only for the
// integer 1.
class MonsterDefinitionReader {
public:
    // The largest number of times one name goes into a summoning ability's list.
    static constexpr int kMaxSummonCount = 1000;

    MonsterDefinitionReader(Monster& monster, engine::Dictionary* definition)
        : monster_(monster), definition_(definition) {}

    void read();

    // The text and flag forms of definition values.
    static bool flagForText(const std::string& text);
    static engine::Array* arrayForKey(engine::Dictionary* dictionary, const char* key);
    // The text of an array element; empty for a missing element or one that is not text.
    static const std::string& textAt(engine::Array* array, std::size_t index);
    static engine::Dictionary* dictionaryAt(engine::Array* array, std::size_t index);

private:
    void readNameAndLooks();
    void readVitals();
    void readStatsAndLoot();
    void readAbilities();
    void readAbility(const std::string& name, engine::Array* parameters);
    void fillSummoning(SummonTurnActionModel* model, engine::Array* parameters);
    void applyTrait(const std::string& name, engine::Array* parameters);
    void addExtraMeleeAttack(engine::Array* parameters);
    void readAmmo();
    void readMeleeAttack();
    void readRangedAttack();
    void addTurnActionModel(TurnActionModel* model);

    Monster& monster_;
    engine::Dictionary* definition_;
};
