#pragma once

#include <vector>

#include "svn/core/MapPoint.h"
#include "svn/core/VTLDirection.h"
#include "svn/core/VTLRange.h"

namespace engine {
class Array;
}

// Walks the straight line of cells from `start` toward `end` on the current level, one cell per step
// along the major axis, in exact single-precision steps.
// - The walk stops at `end` (unless `pastEnd`), at the first wall (unless `ignoreWalls`), at the first
//   cell after `start` that an actor cannot enter (with `stopAtBlocked`), and always at a cell off the
//   grid. A `pastEnd` walk from a cell to itself stops at once.
// - `cellCount` gets the number of cells passed before the stop cell and `stopCell` the stop cell.
// - `pathCells` (if given) gets a boxed copy of each passed cell, then of the stop cell.
// - `pathActors` (if given) gets the occupant of each passed cell but `start`, then that of the stop cell.
// Returns whether the stop cell is traversable or occupied. The lists are only appended to.
bool traceLineBetweenPoints(MapPoint start, MapPoint end, int& cellCount, MapPoint& stopCell,
                            engine::Array* pathCells, engine::Array* pathActors, bool ignoreWalls,
                            bool stopAtBlocked, bool pastEnd);

// Where an actor knocked from `from` comes to rest: the farthest cell k (1 ≤ k ≤ n, n rolled from
// `distance` with one draw) such that cells 1 … k are all enterable; (-1, -1) when there is none.
MapPoint knockbackLandingPoint(MapPoint from, _VTLDirection direction, VTLRange distance);

// An enterable cell farther than `minDistance` (Manhattan) from the averaged player cell.
// False when no player is present.
bool isValidSpawnPoint(MapPoint cell, int minDistance);

// Up to 100 tries of the level's random spawn points: the first that is a valid spawn point and that no
// listed group centre sees, without a wall between, from 5 steps or fewer. (-1, -1) when every try
// fails, and at once (with a log line and no draw) when the level has no spawn point or no player.
MapPoint findValidSpawnPoint(const std::vector<MapPoint>& groupCentres);
