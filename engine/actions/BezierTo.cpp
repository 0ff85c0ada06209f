/*
 * Runs the BezierBy curve on points that are already absolute.
 */
#include "engine/actions/BezierTo.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* bezier = new BezierTo();
    bezier->initWithDuration(duration, config);
    bezier->autorelease();
    return bezier;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Must follow the base start, which fills points_ with the start position added.
    points_ = config_;
}

}  // namespace engine
