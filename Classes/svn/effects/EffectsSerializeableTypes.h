#pragma once

// Registers the saved buff models of this family (39 PeriodicHealthChangeModel, 51 SlowBuffModel,
// 53 StatBuffModel, 54 StatLeechModel) with the object factory. Types already registered are left
// alone, so calling it again is harmless.
void registerEffectsSerializeableTypes();
