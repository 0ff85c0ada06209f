#pragma once

// Registers the saved buff models and tile agents of the effects with the object factory: the stat,
// periodic and passive-skill models, and the monsters' own (8 DarkPopeModel, 9 DarkPopeShieldTileAgent,
// 10 DarkPopeShieldTileListenerModel, 17 FireStepModel, 20 GenieModel, 21 GenieSpawnerTileAgent,
// 47 SatanModel). Types already registered are left alone, so calling it again is harmless.
void registerEffectsSerializeableTypes();
