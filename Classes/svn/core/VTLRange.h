#pragma once

// The whole numbers location … location + length, both ends included. A plain value.
class VTLRange {
public:
    VTLRange() = default;
    VTLRange(int location, int length) : location(location), length(length) {}

    int location = 0;
    int length = 0;
};

// A uniform roll over the range; a range of length 0 gives its location without drawing.
int dRange(VTLRange range);
