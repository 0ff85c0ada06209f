/*
 * Finds a cell for a dropped item and puts it there, trying the wanted point first and then square
 * rings of growing radius. dropRingCells lists the cells of a ring, cellTakesItem judges each one,
 * and the first that passes is used. Sound and message follow only once the map has the item.
 */
#include "svn/items/ItemDropping.h"

#include <optional>

#include "engine/base/Log.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/SuperItem.h"
#include "svn/world/VTLMap.h"

namespace {

// Relies on the four directions being numbered 0 to 3 in clockwise order; the sum wraps at 4, so 3
// turned once gives 0.
_VTLDirection turnedClockwise(_VTLDirection direction, int quarterTurns) {
    return static_cast<_VTLDirection>((static_cast<int>(direction) + quarterTurns) % 4);
}

MapPoint stepped(MapPoint point, _VTLDirection direction, int cells) {
    for (int step = 0; step < cells; ++step) {
        point = mapPointInDirection(point, direction);
    }
    return point;
}

std::optional<MapPoint> placeForItem(VTLMap* map, SuperItem* item, MapPoint point) {
    if (cellTakesItem(map, point, item)) {
        return point;
    }
    for (int radius = 1; radius <= kDropSearchRadius; ++radius) {
        const auto start = static_cast<_VTLDirection>(randomInt(0, 3));
        // Cells off the map may be in the list; cellTakesItem turns them down.
        for (const MapPoint& cell : dropRingCells(point, radius, start)) {
            if (cellTakesItem(map, cell, item)) {
                return cell;
            }
        }
    }
    return std::nullopt;
}

void postItemDropped(SuperItem* item) {
    VTLMessage* message = VTLMessage::create(MessageTypeItemDropped);
    message->setObjectForArg(item, MessageArgItem);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

}  // namespace

std::vector<MapPoint> dropRingCells(MapPoint point, int radius, _VTLDirection start) {
    std::vector<MapPoint> cells;
    if (radius < 1 || start < DirectionUp || start > DirectionLeft) {
        return cells;
    }
    // With radius 1 and start Up this goes one cell up and one left, to the upper left corner. The
    // sides then run right, down, left and up, 2 cells each: 8 cells in all, or 8 × radius in
    // general.
    MapPoint cell = stepped(point, start, radius);
    cell = stepped(cell, oppositeDirection(turnedClockwise(start, 1)), radius);
    for (int side = 1; side <= 4; ++side) {
        const _VTLDirection direction = turnedClockwise(start, side);
        for (int step = 0; step < 2 * radius; ++step) {
            // Stepping before storing puts each corner in the list once, as the end of its side.
            cell = mapPointInDirection(cell, direction);
            cells.push_back(cell);
        }
    }
    return cells;
}

bool cellTakesItem(VTLMap* map, MapPoint cell, SuperItem* item) {
    // The map check has to come before the tile is fetched, since the tile is used below without a
    // null test.
    if (map == nullptr || item == nullptr || !map->isPointOnMap(cell)) {
        return false;
    }
    VTLTile* tile = map->getTileAtPoint(cell);
    if (tile->canTileAcceptItem()) {
        return true;
    }
    SuperItem* lying = tile->getItem();
    return lying != nullptr && item->isStackable() && lying->getName() == item->getName();
}

bool dropItemOnMap(SuperItem* item, MapPoint point) {
    VTLMap* map = VTLMap::getSharedMap();
    if (item == nullptr || map == nullptr) {
        engine::log("dropItemOnMap: no item or no level to drop it on");
        return false;
    }
    const std::optional<MapPoint> place = placeForItem(map, item, point);
    if (!place) {
        engine::log("No cell within %i of (%i, %i) takes %s; it is not dropped", kDropSearchRadius, point.x,
                    point.y, item->getName().c_str());
        return false;
    }
    // The item is still read for its sound and sent in the message after the map has taken it, so
    // a reference is held until then.
    engine::RefPtr<SuperItem> held(item);
    map->addItem(item, *place);
    playSoundEffect(item->getDropSound().c_str());
    postItemDropped(item);
    return true;
}
