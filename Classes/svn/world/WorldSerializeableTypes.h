#pragma once

// Registers the saved types of the level's own records with the object factory: the tile (38) and the
// tile agents (7 crystal caltrops, 18 fire, 52 smoke). Types already registered are left alone, so
// calling it again is harmless.
void registerWorldSerializeableTypes();
