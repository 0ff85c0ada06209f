#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/Array.h"

class Mob;

// The monsters of a new level, positioned but not yet on it, in placement order; the level spawns them.
//
// Level 4 of each world has its boss cast. Other levels are empty in the tutorial and otherwise filled
// from the level's tables: while fewer than 20 monsters are placed (tested before each group), a mob is
// drawn by weight, a group centre is found away from the players and from the earlier centres, and the
// mob's names are placed at random on the enterable room floor of the 4 x 4 block from (x - 2, y - 2) to
// (x + 1, y + 1) around it. The population ends early when no centre can be found or no mob is left.
engine::Array* loadMonstersOntoMap();

// "Genie" at (23, 22) with its script, "Lamp" at (23, 21), and the Genie spawner tile at (23, 19) added to
// the shared level.
engine::Array* loadGenieMonsters();
// "Dark Pope" at (15, 26) with its script, "Acolyte Spawner" at (19, 26) and (11, 26), then for (i, j) of
// (0, 0), (0, 1), (1, 0), (1, 1) a shield tile at (13 + 4i, 24 + 4j) added to the shared level and a
// "Dark Pope Spawner" at (12 + 6i, 21 + 9j).
engine::Array* loadPopeMonsters();
// "Satan" at (23, 34), facing down, with his script.
engine::Array* loadSatanMonsters();
// The tutorial starts without placed monsters.
engine::Array* loadTutorialMonsters();

// The candidate a drawn r picks: walking the candidates in order and adding up their weights, the first
// at which the running sum is at least r. Candidates of weight 0 or less, or without names, take no
// part. Null when none takes part.
Mob* mobForRoll(const std::vector<Mob*>& candidates, std::int64_t roll);
// The sum of the weights of the candidates that take part in the draw.
std::int64_t totalMobWeight(const std::vector<Mob*>& candidates);
