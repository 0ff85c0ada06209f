#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/data/Array.h"

// The monster tables: one text file per world and difficulty, lines separated by line feeds. Each
// "level" line starts the next level's block (numbered from 1); "END" or the end of the text ends the
// table, and lines before the first "level" are ignored. A block holds single names, one per line, up to
// its first empty line, then mob lines "weight:count|name|count|name…", a final "**" making the group
// unique. An empty mob line is a group of weight 0 without names.

// The largest count of one name in a mob line; larger counts are held to it.
constexpr int kMaxMobNameCount = 1000;

// "<world> <difficulty>.world" for the worlds 1 "Bandit Hole", 2 "Dungeon", 3 "Hell" and the
// difficulties 0 "Easy", 1 "Normal", 2 "Vantrel"; none for any other number.
std::optional<std::string> monsterTableFileName(int world, int difficulty);

// Appends the mobs (Mob) and single names (strings) of the level's block of the table text. Each name
// read is built once as a monster, which loads its definition, sprite sheet and animation set; a name
// whose definition cannot be read is left out.
void readMonsterTable(std::string_view text, int level, engine::Array* mobs, engine::Array* names);

// Reads the table of the shared level's world and the stored difficulty into the arrays. Without a
// level, a table for the world or the file, nothing is added and a line is logged.
void mobsInLevel(engine::Array* mobs, engine::Array* names, int level);
