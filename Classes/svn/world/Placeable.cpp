/*
 * Keeps the grid cells an object covers, moves them as one shape and saves them with the flag and
 * the position. The first cell is the origin that offsets and moves are measured from, so the
 * order of the list matters.
 */
#include "svn/world/Placeable.h"

#include "engine/base/Log.h"
#include "svn/core/MapPointObject.h"

Placeable::Placeable() : mapPoints_(engine::Array::create()) {
    mapPoints_->addObject(MapPointObject::create(MapPointMake(0, 0)));
}

Placeable::~Placeable() = default;

MapPoint Placeable::getMapPoint() const {
    return mapPoints_->objectAtIndexAs<MapPointObject>(0)->getMapPoint();
}

void Placeable::setMapPoint(MapPoint point) {
    if (mapPoints_->count() == 0) {
        mapPoints_->addObject(MapPointObject::create(point));
        return;
    }
    // Taken once before the loop, because the loop's first pass already changes the origin. Moving
    // cells (2, 3) and (3, 3) to (5, 5) gives the step (3, 2) and the cells (5, 5) and (6, 5).
    const MapPoint step = point - getMapPoint();
    for (engine::Ref* entry : *mapPoints_) {
        auto* cell = static_cast<MapPointObject*>(entry);
        cell->setMapPoint(cell->getMapPoint() + step);
    }
}

MapPoint Placeable::getMapPointAtIndex(std::size_t index) const {
    const auto* cell = static_cast<const MapPointObject*>(mapPoints_->objectAtIndex(index));
    return cell != nullptr ? cell->getMapPoint() : MapPoint();
}

void Placeable::addTileLocationRelativeToOrigin(MapPoint offset) {
    // The cell is stored as an absolute point, so a later setMapPoint shifts it along with the
    // others.
    mapPoints_->addObject(MapPointObject::create(getMapPoint() + offset));
}

std::vector<MapPoint> Placeable::getMapPoints() const {
    std::vector<MapPoint> cells;
    cells.reserve(mapPoints_->count());
    for (engine::Ref* entry : *mapPoints_) {
        cells.push_back(static_cast<MapPointObject*>(entry)->getMapPoint());
    }
    return cells;
}

void Placeable::describe(RecordArchive& archive) {
    archive.computed(
        "mapPoints", [this] { return mapPoints_; },
        [this](const engine::RefPtr<engine::Array>& cells) { restoreCells(cells.get()); },
        holding<MapPointObject>);
    archive.field("traversable", traversable_);
    // The position goes in whole points, truncated toward zero.
    archive.computed(
        "x", [this] { return getPositionX(); }, [this](float x) { setPositionX(x); }, savedAsInt);
    archive.computed(
        "y", [this] { return getPositionY(); }, [this](float y) { setPositionY(y); }, savedAsInt);
}

void Placeable::restoreCells(engine::Array* cells) {
    // An empty list is refused because getMapPoint reads entry 0 without a check.
    if (cells->count() == 0) {
        engine::log("Placeable: the record has no cells; the origin stays at (0, 0)");
        return;
    }
    mapPoints_ = cells;
}

void Placeable::initializeSprite() {}
