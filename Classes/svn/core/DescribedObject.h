#pragma once

#include "engine/data/Dictionary.h"
#include "svn/core/RecordArchive.h"
#include "svn/core/VTLSerializeableObject.h"

// Base of the game's saved classes: a class says its keys once, in `describe`, and that one list
// writes its record in a save (`serializeCustomData`) and reads it back in a restore
// (`initWithArchive`), so a key cannot be written without being read or the other way round.
//
// A subclass describes its base class's keys first, by calling the base's `describe`.
class DescribedObject : public VTLSerializeableObject {
public:
    void serializeCustomData() final;
    void initWithArchive(engine::Dictionary* dictionary) final;

protected:
    DescribedObject() = default;

    virtual void describe(RecordArchive& archive) = 0;
};
