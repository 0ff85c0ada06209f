#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Director;

// The window as the scene sees it: a frame of window pixels and a design
// resolution in points. The design area is scaled by the larger of the two
// axis ratios so that it fills the whole frame without borders, centred; what
// overflows on the other axis is cropped.
//
// Window pixels count from the frame's lower-left corner, y up, like scene
// points; a back end whose rows run top-down flips them itself.
class View {
public:
    static constexpr Size kDefaultDesignSize{1280.0f, 720.0f};

    // The process-wide view that the native start entry sizes.
    static View& getInstance();

    void setFrameSize(const Size& pixels) { frameSize_ = pixels; }
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(const Size& points) { designSize_ = points; }
    const Size& getDesignResolutionSize() const { return designSize_; }

    // Window pixels per scene point; 1 while either size is empty.
    float getScale() const;
    // Scene points to window pixels.
    AffineTransform getViewTransform() const;
    // The part of the design area that the frame shows, in scene points.
    Rect getVisibleRect() const;

    // Hands the director its win size (the design size), its size in pixels
    // (the frame) and the view transform.
    void applyTo(Director& director) const;

private:
    Size frameSize_ = kDefaultDesignSize;
    Size designSize_ = kDefaultDesignSize;
};

}  // namespace engine
