/*
 * Derives scale, offset and visible area from the frame and design sizes on each call, so nothing
 * is cached here. The director only gets the values of the moment `applyTo` runs, so a later size
 * change reaches it with the next `applyTo`.
 */
#include "engine/backend/View.h"

#include <algorithm>

#include "engine/time/Director.h"

namespace engine {
namespace {

bool isEmpty(const Size& size) {
    return size.width <= 0.0f || size.height <= 0.0f;
}

}  // namespace

View& View::getInstance() {
    static View view;
    return view;
}

float View::getScale() const {
    if (isEmpty(frameSize_) || isEmpty(designSize_)) {
        return 1.0f;
    }
    return std::max(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
}

AffineTransform View::getViewTransform() const {
    float scale = getScale();
    // Negative on the cropped axis: a 1280x720 design in a 1280x1440 frame has scale 2 and offset
    // (1280 - 2560) / 2 = -640.
    float offsetX = (frameSize_.width - designSize_.width * scale) * 0.5f;
    float offsetY = (frameSize_.height - designSize_.height * scale) * 0.5f;
    return {scale, 0.0f, 0.0f, scale, offsetX, offsetY};
}

Rect View::getVisibleRect() const {
    float scale = getScale();
    // In that same frame 1280 / 2 = 640 points of the width show, starting at x = 320.
    float width = std::min(designSize_.width, frameSize_.width / scale);
    float height = std::min(designSize_.height, frameSize_.height / scale);
    return {(designSize_.width - width) * 0.5f, (designSize_.height - height) * 0.5f, width, height};
}

void View::applyTo(Director& director) const {
    director.setWinSize(designSize_);
    director.setWinSizeInPixels(frameSize_);
    director.setViewTransform(getViewTransform());
}

}  // namespace engine
