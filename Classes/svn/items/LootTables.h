#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Dictionary.h"

class SuperItem;

// The loot tables of "LootTable.vtl": tables separated by empty lines, each a name line followed by
// entry lines "<item name>|<tier>", the tier being the one digit after the first "|". They are read
// into a process-wide cache on first use; a table the cache lacks makes the file be read again.

// Reads every table of a loot file's text into the cache, each replacing a cached table of its name.
// Text after the last line feed is ignored, a trailing "\r" is dropped from each line, and an entry line
// without "|" is skipped with a log line; a later entry of an item name replaces the earlier one.
void readLootTablesFromText(std::string_view text);
// The table of that name (item name to LootTableEntry, in the file's order), reading "LootTable.vtl"
// when the cache lacks it; none, with a log line, when the file does not hold it either.
engine::Dictionary* lootTableForName(const char* tableName);
// Forgets every cached table (tests).
void resetLootTables();

// The tier a roll of 1 to 100 asks for: 1 up to 54, 2 up to 84, 3 above.
int lootTierForRoll(int roll);
// The item names of the table whose tier the roll asks for, in table order. An empty tier falls through
// to the next (1 after 3), each tier tried once; empty when no entry has a tier of 1 to 3.
std::vector<std::string> lootNamesForRoll(engine::Dictionary* table, int roll);
// A random item, built with mods, of the named table: one roll for the tier, one for the name. None,
// with a log line, for a table that is missing or has no entry of tier 1 to 3.
SuperItem* createItemFromTable(const char* tableName);
