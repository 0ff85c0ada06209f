#pragma once

#include <list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/BuffModel.h"

// A guided rocket on its way from a start cell to the cell it was aimed at, carried as an effect of the
// actor it was aimed at: it flies one equal share of the way at each of the carrier's action ends and,
// at the last, holds the turn engine and blasts up to 10 connected cells from its end cell, one after
// another, before giving the turn engine back. Named "RocketGuide", Stack, lasting the distance between
// the cells plus one action end of its carrier. Saved as type 46.
class RocketGuideModel : public BuffModel {
public:
    RocketGuideModel();
    // Takes the rocket, the crosshair and every blast off the level.
    ~RocketGuideModel() override;

    static RocketGuideModel* createRocketGuideModel(MapPoint start, MapPoint end);

    // Builds the rocket before putting the model into effect.
    void applyToActor(Actor* actor) override;
    // One step of the flight; the last one starts the blasts.
    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return 46; }

    // The crosshair on the end cell and the rocket on the start cell, heading for the end cell.
    void createRocketSprite();
    // The end cell first, then the traversable cells reached from it through traversable cells on
    // the map, nearest first, up to 10 in all.
    std::list<MapPoint> calculateExplosionLocations() const;
    // One blast on the next explosion cell.
    void explode();
    // Gives the turn engine back (54).
    void turnReleaseRequested();

    MapPoint getStartPoint() const { return startPoint_; }
    MapPoint getEndPoint() const { return endPoint_; }
    engine::Sprite* getRocketSprite() const { return rocketSprite_.get(); }
    engine::Sprite* getCrosshairSprite() const { return crosshairSprite_.get(); }
    // Every blast shown so far, first to last.
    engine::Array* getExplosionSprites() const { return explosionSprites_.get(); }

protected:
    // The base keys, then "startPoint" and "endPoint"; a missing cell, or a value of another class,
    // reads as (-1, -1).
    void describe(RecordArchive& archive) override;

private:
    // The blasts 0.1 s apart (0.05 s in fast play) from 0.3 s on, and the release 0.8 s after the last.
    void scheduleBlasts();

    MapPoint startPoint_{-1, -1};
    MapPoint endPoint_{-1, -1};
    engine::RefPtr<engine::Sprite> rocketSprite_;
    engine::RefPtr<engine::Sprite> crosshairSprite_;
    engine::RefPtr<VTLAnimationSet> projectileAnimations_;
    engine::RefPtr<VTLAnimationSet> explosionAnimations_;
    std::list<MapPoint> explosionLocations_;
    engine::RefPtr<engine::Array> explosionSprites_;
};

// Whether an element equal to the point (same x and y) is in the list or the vector.
bool mapPointListContainsPoint(const std::list<MapPoint>& list, MapPoint point);
bool mapPointVectorContainsPoint(const std::vector<MapPoint>& vector, MapPoint point);
