#pragma once

#include <vector>

#include "svn/core/MapPoint.h"
#include "svn/core/VTLDirection.h"

class SuperItem;
class VTLMap;

// The largest ring around a drop point that is searched for a free cell.
constexpr int kDropSearchRadius = 4;

// The cells of the square ring of that radius around the point, in walking order, off-map cells
// included. The walk starts at the corner reached by going `radius` cells in `start` and `radius` cells
// against the direction after it, then goes 2 × radius cells in each direction from the one after
// `start` round to `start` itself, clockwise on the screen; the corner comes last.
std::vector<MapPoint> dropRingCells(MapPoint point, int radius, _VTLDirection start);

// Whether the item may be put on the cell: the tile can accept an item, or the item is stackable and
// the tile holds an item of the same name. A cell off the map takes nothing.
bool cellTakesItem(VTLMap* map, MapPoint cell, SuperItem* item);

// Puts the item on the shared level at the point or, when the point is off the map or does not take
// it, on the first cell that does in the rings of radius 1 to 4 around it (each ring starts at a random
// corner, one draw per ring searched). After a placement it plays the item's drop sound and posts the
// item dropped message (37) with the item; true then. Without a place, or without a level, the item
// is not put down, nothing is posted, a line is logged and the answer is false, so the caller keeps it.
bool dropItemOnMap(SuperItem* item, MapPoint point);
