#pragma once

// Every random draw of the game comes from the process-wide lrand48 generator; replays depend on the
// exact number of draws, so each function states how many it takes.

// A uniform integer in lo … hi, both included. Draws once, except for lo == hi, which draws nothing.
// An empty range (hi < lo) draws nothing, logs an assertion line and gives lo.
int randomInt(int lo, int hi);
// True when a roll of 1 … 100 exceeds n, that is with a chance of (100 − n) %. Always draws once.
bool d100Check(int n);
// Truncates toward zero, then adds one when the dropped fraction is at least one half; negative
// values are therefore never raised. Clamped to the int range; NaN gives 0.
int roundFloat(float x);
