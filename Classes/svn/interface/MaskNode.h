#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// A window-sized overlay for fades, flashes and whiteouts: the picture "mask-node.png", anchored at its
// lower-left corner and scaled to cover the longer side of the window, fully transparent at first.
// Wherever it is added, it keeps its lower-left corner on the window's origin while the nodes above it
// move.
//
// Each effect sets the overlay's colour at once and runs its fades and holds as one sequence on the
// overlay sprite; a new effect does not stop one that is still running. Fades run from the opacity the
// overlay has when they start.
class MaskNode : public engine::Node {
public:
    // Tinted (r, g, b), each truncated to a byte and kept within 0 to 255; `a` is not used.
    static MaskNode* create(float r, float g, float b, float a);

    // Tints the overlay.
    void setColor(const engine::Color3B& colour) override;
    void fadeIn(float seconds);
    void fadeOut(float seconds);
    // Black: to opacity 64 over `fadeSeconds`, held for `holdSeconds`, to 0 over `clearSeconds`.
    void dramaticMoment(float fadeSeconds, float holdSeconds, float clearSeconds);
    // Black: to opaque over 3 seconds.
    void dramaticFadeOut();
    // White: after `waitSeconds`, to transparent over `clearSeconds`.
    void dramaticFlash(float waitSeconds, float clearSeconds);
    // White: to opaque over `fadeSeconds`, held for `holdSeconds`, to transparent over `clearSeconds`.
    void dramaticWhiteout(float fadeSeconds, float holdSeconds, float clearSeconds);

    engine::Sprite* getOverlay() const { return overlay_.get(); }

    // Moves the node onto the window's origin before its transform is taken, so the overlay never lags
    // a frame behind its parents.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWindow) override;

private:
    MaskNode() = default;
    bool initWithColour(const engine::Color3B& colour);
    void keepOnWindowOrigin();

    engine::RefPtr<engine::Sprite> overlay_;
};
