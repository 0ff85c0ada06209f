/*
 * Builds autoreleased loot table entries; a null name becomes the empty text.
 */
#include "svn/items/LootTableEntry.h"

LootTableEntry* LootTableEntry::createLootTableEntry(const char* name, int tier) {
    auto* entry = new LootTableEntry(name != nullptr ? name : "", tier);
    entry->autorelease();
    return entry;
}
