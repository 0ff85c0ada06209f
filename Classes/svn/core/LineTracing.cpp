#include "svn/core/LineTracing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "svn/core/MapPointObject.h"
#include "svn/core/VTLLevel.h"

namespace {

const MapPoint kNoCell(-1, -1);

constexpr int kSpawnTries = 100;
// A listed group centre that sees a candidate from this many steps or fewer rules it out.
constexpr int kSpawnSightSteps = 5;
constexpr int kSpawnDistance = 4;
// The first level of the game keeps new monsters farther from the players.
constexpr int kFirstLevelSpawnDistance = 8;

struct WalkFlags {
    bool ignoreWalls = false;
    bool stopAtBlocked = false;
    bool pastEnd = false;
};

// The stepping rule of one line. The minor coordinate follows the ideal line between the two cell
// centres, computed in single precision one rounded operation at a time; the results of the game's
// line-of-sight checks depend on these exact roundings.
class LineStepper {
public:
    LineStepper(MapPoint start, MapPoint end) : start_(start) {
        const int dx = end.x - start.x;
        const int dy = end.y - start.y;
        stepX_ = end.x > start.x ? 1 : -1;
        stepY_ = end.y > start.y ? 1 : -1;
        if (dx == 0) {
            kind_ = Kind::Vertical;
        } else if (dy == 0) {
            kind_ = Kind::Horizontal;
        } else {
            kind_ = std::abs(dx) > std::abs(dy) ? Kind::XMajor : Kind::YMajor;
            slope_ = static_cast<float>(dy) / static_cast<float>(dx);
            // The reciprocal of the rounded slope, not dx / dy: the two differ in the last bit.
            inverse_ = 1.0f / slope_;
        }
    }

    MapPoint next(MapPoint cell) const {
        switch (kind_) {
            case Kind::Vertical:
                cell.y += stepY_;
                break;
            case Kind::Horizontal:
                cell.x += stepX_;
                break;
            case Kind::XMajor:
                cell.x += stepX_;
                if (movesMinor(distanceFromLine(cell.x, start_.x, slope_, start_.y, cell.y), stepY_)) {
                    cell.y += stepY_;
                }
                break;
            case Kind::YMajor:
                cell.y += stepY_;
                if (movesMinor(distanceFromLine(cell.y, start_.y, inverse_, start_.x, cell.x), stepX_)) {
                    cell.x += stepX_;
                }
                break;
        }
        return cell;
    }

private:
    enum class Kind { Vertical, Horizontal, XMajor, YMajor };

    static float distanceFromLine(int major, int majorStart, float rate, int minorStart, int minor) {
        const float travelled = static_cast<float>(major) - static_cast<float>(majorStart);
        const float scaled = travelled * rate;
        const float ideal = scaled + static_cast<float>(minorStart);
        return std::fabs(ideal - static_cast<float>(minor));
    }

    // An exact half goes to the larger coordinate, whichever way the line runs.
    static bool movesMinor(float distance, int step) { return step > 0 ? distance >= 0.5f : distance > 0.5f; }

    MapPoint start_;
    Kind kind_ = Kind::Vertical;
    int stepX_ = 1;
    int stepY_ = 1;
    float slope_ = 0.0f;
    float inverse_ = 0.0f;
};

bool isWall(const VTLCell& cell) {
    return !cell.traversable && cell.occupant == nullptr;
}

bool stopsAt(MapPoint cell, const VTLCell& info, MapPoint start, MapPoint end, WalkFlags flags) {
    // A walk past its end that has no direction would never end; it stops where it starts.
    const bool reachedEnd = flags.pastEnd ? start == end : cell == end;
    const bool walled = !info.onGrid || (!flags.ignoreWalls && isWall(info));
    const bool blocked = flags.stopAtBlocked && !info.enterable && cell != start;
    return reachedEnd || walled || blocked;
}

// Calls `visit(cell, info, isStopCell)` for each passed cell in walk order and then for the stop cell.
template <typename Visit>
bool walkLine(const VTLLevel& level, MapPoint start, MapPoint end, WalkFlags flags, int& cellCount,
              MapPoint& stopCell, Visit visit) {
    const LineStepper stepper(start, end);
    cellCount = 0;
    MapPoint cell = start;
    while (true) {
        const VTLCell info = level.cellAt(cell);
        if (stopsAt(cell, info, start, end, flags)) {
            visit(cell, info, true);
            stopCell = cell;
            return info.traversable || info.occupant != nullptr;
        }
        ++cellCount;
        visit(cell, info, false);
        cell = stepper.next(cell);
    }
}

VTLLevel* requireLevel() {
    VTLLevel* level = VTLLevel::getCurrentLevel();
    VTL_ASSERT(level != nullptr);
    return level;
}

int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

MapPoint pointAfterSteps(MapPoint from, _VTLDirection direction, int steps) {
    if (steps <= 0) {
        return from;
    }
    const MapPoint unit = mapPointInDirection(MapPoint(0, 0), direction);
    return MapPoint(clampToInt(static_cast<std::int64_t>(from.x) + std::int64_t{unit.x} * steps),
                    clampToInt(static_cast<std::int64_t>(from.y) + std::int64_t{unit.y} * steps));
}

bool isSeenFromCentre(MapPoint candidate, MapPoint centre) {
    int cellCount = 0;
    MapPoint stopCell;
    const bool clear =
        traceLineBetweenPoints(centre, candidate, cellCount, stopCell, nullptr, nullptr, false, false, false);
    return clear && cellCount <= kSpawnSightSteps;
}

bool isSeenFromAnyCentre(MapPoint candidate, const std::vector<MapPoint>& groupCentres) {
    return std::any_of(groupCentres.begin(), groupCentres.end(),
                       [candidate](MapPoint centre) { return isSeenFromCentre(candidate, centre); });
}

}  // namespace

bool traceLineBetweenPoints(MapPoint start, MapPoint end, int& cellCount, MapPoint& stopCell,
                            engine::Array* pathCells, engine::Array* pathActors, bool ignoreWalls,
                            bool stopAtBlocked, bool pastEnd) {
    const VTLLevel* level = requireLevel();
    if (level == nullptr) {
        cellCount = 0;
        stopCell = start;
        return false;
    }
    const WalkFlags flags{ignoreWalls, stopAtBlocked, pastEnd};
    return walkLine(
        *level, start, end, flags, cellCount, stopCell,
        [&](MapPoint cell, const VTLCell& info, bool isStopCell) {
            if (pathActors != nullptr && info.occupant != nullptr && (isStopCell || cell != start)) {
                pathActors->addObject(info.occupant);
            }
            if (pathCells != nullptr) {
                pathCells->addObject(MapPointObject::create(cell));
            }
        });
}

MapPoint knockbackLandingPoint(MapPoint from, _VTLDirection direction, VTLRange distance) {
    const MapPoint target = pointAfterSteps(from, direction, dRange(distance));
    const VTLLevel* level = requireLevel();
    if (level == nullptr || target == from) {
        return kNoCell;
    }
    // The walk stops at the target or at the first blocked cell, so every cell it passes after `from`
    // is enterable; the landing cell is the last enterable one, looked for from the far end back.
    std::vector<std::pair<MapPoint, bool>> walked;
    int cellCount = 0;
    MapPoint stopCell;
    walkLine(
        *level, from, target, WalkFlags{false, true, false}, cellCount, stopCell,
        [&walked](MapPoint cell, const VTLCell& info, bool) { walked.emplace_back(cell, info.enterable); });
    std::optional<MapPoint> landing;
    for (std::size_t index = walked.size() - 1; index >= 1; --index) {
        if (!walked[index].second) {
            landing.reset();
        } else if (!landing) {
            landing = walked[index].first;
        }
    }
    return landing.value_or(kNoCell);
}

bool isValidSpawnPoint(MapPoint cell, int minDistance) {
    const VTLLevel* level = requireLevel();
    if (level == nullptr) {
        return false;
    }
    const std::optional<MapPoint> players = level->getAveragedPlayerMapPoint();
    if (!players) {
        return false;
    }
    return level->cellAt(cell).enterable && cheapDistanceBetweenPoints(*players, cell) > minDistance;
}

MapPoint findValidSpawnPoint(const std::vector<MapPoint>& groupCentres) {
    VTLLevel* level = requireLevel();
    if (level == nullptr) {
        return kNoCell;
    }
    if (!level->hasSpawnPoint() || !level->getAveragedPlayerMapPoint()) {
        VTL_ASSERT(false);
        return kNoCell;
    }
    const bool firstLevel = level->getLevelNum() == 1 && level->getWorldNum() == 1;
    const int minDistance = firstLevel ? kFirstLevelSpawnDistance : kSpawnDistance;
    for (int attempt = 0; attempt < kSpawnTries; ++attempt) {
        const MapPoint candidate = level->randomSpawnPoint();
        if (isValidSpawnPoint(candidate, minDistance) && !isSeenFromAnyCentre(candidate, groupCentres)) {
            return candidate;
        }
    }
    return kNoCell;
}
