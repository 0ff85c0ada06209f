/*
 * Finds the node for delayed steps; a level without a node asserts just as no level does.
 */
#include "svn/core/Delay.h"

#include "engine/base/Log.h"
#include "svn/core/VTLLevel.h"

engine::Node* delayNode() {
    VTLLevel* level = VTLLevel::getCurrentLevel();
    engine::Node* node = level != nullptr ? level->getLevelNode() : nullptr;
    VTL_ASSERT(node != nullptr);
    return node;
}
