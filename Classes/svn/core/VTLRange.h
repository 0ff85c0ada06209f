#pragma once

#include "svn/core/VTLSerializeableObject.h"

// The whole numbers location … location + length, both ends included. A plain value; saved as type 37.
class VTLRange : public VTLSerializeableObject {
public:
    VTLRange() = default;
    VTLRange(int start, int span) : location(start), length(span) {}

    void serializeCustomData() override;
    void initWithArchive(engine::Dictionary* dictionary) override;
    int getSerializeableType() const override { return 37; }

    int location = 0;
    int length = 0;
};

// A uniform roll over the range; a range of length 0 gives its location without drawing.
int dRange(VTLRange range);
