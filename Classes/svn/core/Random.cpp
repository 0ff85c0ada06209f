/*
 * Draws integers from lrand48 and rounds floats, settling the edges of the int range before
 * casting.
 */
#include "svn/core/Random.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"

int randomInt(int lo, int hi) {
    if (lo == hi) {
        return lo;
    }
    if (hi < lo) {
        VTL_ASSERT(false);
        return lo;
    }
    // 64 bits: the span of the widest range does not fit an int.
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
    const std::int64_t draw = lrand48();
    // For 3 … 5 the span is 3, so a draw of 7 gives 3 + 7 % 3 = 4.
    return static_cast<int>(lo + draw % span);
}

bool d100Check(int n) {
    return randomInt(1, 100) > n;
}

int roundFloat(float x) {
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= 2147483648.0f) {
        return INT_MAX;
    }
    if (x <= -2147483648.0f) {
        return INT_MIN;
    }
    const int truncated = static_cast<int>(x);
    // 2.5 leaves 0.5 and becomes 3; -2.7 leaves -0.7 and stays -2.
    return x - static_cast<float>(truncated) >= 0.5f ? truncated + 1 : truncated;
}
