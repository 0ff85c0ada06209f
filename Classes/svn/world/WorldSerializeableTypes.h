#pragma once

// Registers the saved types that stand on the level and are not actors (55 SuperItem) with the object
// factory. Types already registered are left alone, so calling it again is harmless. Actors are saved
// as their subclasses' types.
void registerWorldSerializeableTypes();
