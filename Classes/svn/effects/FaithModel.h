#pragma once

#include "svn/effects/BuffModel.h"

// Faith, the Crusader's innate effect: the model he carries from his creation, with its name, stack
// type, duration and period. Saved as type 15.
class FaithModel : public BuffModel {
public:
    FaithModel() = default;

    // Named "Faith", Stack, permanent, ticking every action end.
    static FaithModel* createFaithModel();

    int getSerializeableType() const override { return 15; }
};
