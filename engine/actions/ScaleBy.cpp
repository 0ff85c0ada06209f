/*
 * Borrows the start values and the interpolation of ScaleTo and changes just the end values.
 */
#include "engine/actions/ScaleBy.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* scale = new ScaleBy();
    scale->initWithDuration(duration, factorX, factorY);
    scale->autorelease();
    return scale;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // This must follow the base call, which reads the start scales and sets the ends to the bare
    // factors.
    endX_ = startX_ * givenX_;
    endY_ = startY_ * givenY_;
}

FiniteTimeAction* ScaleBy::reverse() const {
    if (givenX_ == 0.0f || givenY_ == 0.0f) {
        return nullptr;
    }
    return create(duration_, 1.0f / givenX_, 1.0f / givenY_);
}

}  // namespace engine
