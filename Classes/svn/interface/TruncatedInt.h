#pragma once

// The whole part of a value shown as a number: truncated toward zero, held within the int range, and 0
// for NaN. Values on screen come from saves and definitions, so any float must convert safely.
int truncatedInt(float value);
