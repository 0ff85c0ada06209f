#pragma once

// Fills the action-name rows of this subsystem's actions with their factories. The program start and
// the test main call it once; calling it again is harmless.
void registerActionsFactories();
