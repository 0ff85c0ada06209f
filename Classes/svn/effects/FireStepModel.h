#pragma once

#include "svn/core/MapPoint.h"
#include "svn/effects/BuffModel.h"

// The Fire Step trait that a monster definition may give: at each of the monster's action ends, the
// cell it stood on at the action end before burns if it has moved off it. Saved as type 17.
class FireStepModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 17;

    // For the object factory: the buff model defaults.
    FireStepModel() = default;

    // Named "Fire Step": Stack, never ending, a tick at every action end, no icon.
    static FireStepModel* createFireStepModel();

    // Lays a fire tile on the previous cell when the monster has left it, then remembers the cell it
    // stands on now. A previous cell off the map burns nothing.
    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return kSerializeableType; }

    MapPoint getPreviousLocation() const { return previousLocation_; }

protected:
    // The base keys, then "previousLocation"; none, or a value of another class, reads as no cell.
    void describe(RecordArchive& archive) override;

private:
    MapPoint previousLocation_{-1, -1};
};
