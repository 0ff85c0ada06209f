#pragma once

#include <cstdlib>

// The draw that follows `skipped` draws of seed 42; the seed is set again afterwards.
inline long seed42DrawAfter(int skipped) {
    srand48(42);
    for (int i = 0; i < skipped; ++i) {
        lrand48();
    }
    const long draw = lrand48();
    srand48(42);
    return draw;
}
