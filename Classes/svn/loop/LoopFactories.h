#pragma once

// Fills the game loop's rows of the buff-name registry: "aggro" and "FamiliarBehaviour".
void registerLoopFactories();
