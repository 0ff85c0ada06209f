/*
 * Reads the node's scale when the action starts and interpolates x and y separately towards their
 * end values on each update.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* scale = new ScaleTo();
    scale->initWithDuration(duration, scaleX, scaleY);
    scale->autorelease();
    return scale;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    givenX_ = scaleX;
    givenY_ = scaleY;
    return ActionInterval::initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // The ends are separate from the given values so that ScaleBy can compute new ends at each
    // start and still keep its factors.
    endX_ = givenX_;
    endY_ = givenY_;
}

void ScaleTo::update(float time) {
    target_->setScaleX(lerp(startX_, endX_, time));
    target_->setScaleY(lerp(startY_, endY_, time));
}

}  // namespace engine
