#include "svn/interface/TruncatedInt.h"

#include <cmath>
#include <limits>

int truncatedInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is the first float beyond the int range; -2^31 itself still converts.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}
