#pragma once

#include "svn/core/DescribedObject.h"

// The whole numbers location … location + length, both ends included. A plain value; saved as type 37.
class VTLRange : public DescribedObject {
public:
    VTLRange() = default;
    VTLRange(int start, int span) : location(start), length(span) {}

    int getSerializeableType() const override { return 37; }

    int location = 0;
    int length = 0;

protected:
    void describe(RecordArchive& archive) override;
};

// A uniform roll over the range; a range of length 0 gives its location without drawing.
int dRange(VTLRange range);
