#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/core/DescribedObject.h"
#include "svn/core/MapPoint.h"

// Something that stands on the level: a node that is also saved, with the grid cells it covers (the
// first is its origin, there is always one), a traversable flag and the sprite that shows it. The level
// decides occupancy from the cells; the node's position in points is set separately by whoever places
// the sprite.
class Placeable : public engine::Node, public DescribedObject {
public:
    // One cell, (0, 0); no sprite; not traversable.
    Placeable();
    ~Placeable() override;

    MapPoint getMapPoint() const;
    // Moves every cell by the step from the current origin to the point, so the shape keeps its form.
    void setMapPoint(MapPoint point);
    // Covers one more cell, given relative to the origin.
    void addTileLocationRelativeToOrigin(MapPoint offset);
    // A copy of the covered cells, origin first; changing it moves nothing.
    std::vector<MapPoint> getMapPoints() const;
    // The covered cells one at a time, origin first, without copying them: the level walks them on
    // every step of every actor.
    std::size_t getNumMapPoints() const { return mapPoints_->count(); }
    // (0, 0), with an assertion line, past the last cell.
    MapPoint getMapPointAtIndex(std::size_t index) const;

    engine::Sprite* getSprite() const { return sprite_.get(); }
    bool isTraversable() const { return traversable_; }
    void setTraversable(bool traversable) { traversable_ = traversable; }

    // Run by the level around a run save; the record itself calls neither.
    virtual void preSave() = 0;
    virtual void postLoadInit() = 0;
    // Builds the sprite; nothing here.
    virtual void initializeSprite();

protected:
    // Keys "mapPoints", "traversable", "x", "y" (the position truncated toward zero). Subclasses
    // describe their own keys after these. A damaged record is outside input: entries of "mapPoints"
    // that are not cells are skipped with a log line, and a record without any cell keeps the origin
    // (0, 0).
    void describe(RecordArchive& archive) override;
    // Replaces the held sprite (none clears it); the node tree is the caller's business.
    void setSpriteNode(engine::Sprite* sprite) { sprite_ = sprite; }

private:
    void restoreCells(engine::Array* cells);

    engine::RefPtr<engine::Array> mapPoints_;
    engine::RefPtr<engine::Sprite> sprite_;
    bool traversable_ = false;
};
