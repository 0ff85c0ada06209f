#pragma once

// Registers the saved types of the level's own records with the object factory: the level (36, made
// shared as it is restored), the tile (38), the tile agents (7 crystal caltrops, 18 fire, 52 smoke), the
// player (40), and the monster (34) with its loot entries (26) and attack counts (32). Types already
// registered are left alone, so calling it again is harmless.
void registerWorldSerializeableTypes();
