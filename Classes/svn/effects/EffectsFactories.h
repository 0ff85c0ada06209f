#pragma once

// Fills the buff-name rows of this subsystem's controllers with their restore factories. The program
// start and the test main call it once; calling it again is harmless.
void registerEffectsFactories();
