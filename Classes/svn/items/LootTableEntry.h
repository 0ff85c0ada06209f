#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"

// One line of a loot table: an item name and its tier (1 to 3; any other tier is never drawn).
class LootTableEntry : public engine::Ref {
public:
    // A new autoreleased entry.
    static LootTableEntry* createLootTableEntry(const char* name, int tier);

    const std::string& getName() const { return name_; }
    int getTier() const { return tier_; }

private:
    LootTableEntry(std::string name, int tier) : name_(std::move(name)), tier_(tier) {}

    std::string name_;
    int tier_;
};
