/*
 * Keeps the current level as one bare pointer, null at first, neither owned nor locked.
 */
#include "svn/core/VTLLevel.h"

namespace {

VTLLevel*& currentLevel() {
    static VTLLevel* level = nullptr;
    return level;
}

}  // namespace

VTLLevel* VTLLevel::getCurrentLevel() {
    return currentLevel();
}

void VTLLevel::setCurrentLevel(VTLLevel* level) {
    currentLevel() = level;
}
