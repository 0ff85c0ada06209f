#pragma once

#include <string>
#include <vector>

class VTLMap;

// What must hold on a level whenever a turn has ended: every living actor stands on the cells the
// level records for it, every cell's actor knows that cell and is one of the level's living players or
// monsters, no dead monster is left among those that take turns, and no health lies above its maximum
// (a living actor's lies above 0 by what living means; a dead one's may lie below). Each fault is one
// line.
class TurnInvariants {
public:
    static std::vector<std::string> check(VTLMap& map);
};
