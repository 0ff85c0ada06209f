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

void Placeable::serializeCustomData() {
    serializeVec("mapPoints", mapPoints_.get());
    serializeBool("traversable", traversable_);
    serializeInt("x", static_cast<int>(getPositionX()));
    serializeInt("y", static_cast<int>(getPositionY()));
}

void Placeable::initWithArchive(engine::Dictionary* dictionary) {
    std::vector<MapPointObject*> cells = deserializeVecOf<MapPointObject>(dictionary, "mapPoints");
    if (cells.empty()) {
        engine::log("Placeable: the record has no cells; the origin stays at (0, 0)");
    } else {
        mapPoints_->removeAllObjects();
        for (MapPointObject* cell : cells) {
            mapPoints_->addObject(cell);
        }
    }
    traversable_ = deserializeBool(dictionary, "traversable");
    setPosition(static_cast<float>(deserializeInt(dictionary, "x")),
                static_cast<float>(deserializeInt(dictionary, "y")));
}

void Placeable::initializeSprite() {}
