#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLDirection.h"
#include "svn/loop/VTLTargetingDelegate.h"

// The overlay over the level while a player chooses a target: every cell the action may target is
// tinted in the player's class colour, which pulses, and a crosshair marks the selected one. Confirming
// reports the selected cell to the delegate and cancelling reports that; either takes the overlay and
// its crosshair off the level at once, and neither reports twice.
//
// The overlay lies on the level at the centre of the origin cell; its offsets are relative to that cell.
// The delegate is not held: a delegate that is a counted object and has gone is told nothing.
class TargetingLayer : public engine::Node {
public:
    static constexpr int kOverlayZ = 1;
    static constexpr int kCrosshairZ = 200;
    static constexpr std::uint8_t kOpacity = 128;
    static constexpr float kPulseSeconds = 1.0f;

    // Puts the overlay and its crosshair on the shared level and starts the pulse. None, with a log line,
    // without offsets or without a level.
    static TargetingLayer* createWithTargetOffsets(std::vector<MapPoint> offsets, MapPoint origin,
                                                   VTLTargetingDelegate* delegate, PlayerClass playerClass);
    ~TargetingLayer() override;

    // Selects the offset one cell from the selected one in the direction, else the nearest one beyond it
    // that way (one in the same column or row winning a tie); with none the selection stays.
    void selectTargetInDirection(_VTLDirection direction);
    // Reports origin + the selected offset, then leaves the level.
    void confirmTarget();
    // Reports the cancel, then leaves the level.
    void cancelTargeting();
    // Puts the crosshair on the centre of the selected cell.
    void updateCrosshair();
    // One square per offset in the current colour and opacity, the selected one outlined.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

    // Tints change the colour alone; opacity never scales it.
    void setOpacityModifyRGB(bool) {}
    bool isOpacityModifyRGB() const { return false; }

    const std::vector<MapPoint>& getOffsets() const { return offsets_; }
    MapPoint getOrigin() const { return origin_; }
    int getSelectedIndex() const { return selectedIndex_; }
    MapPoint getSelectedOffset() const { return offsets_[static_cast<std::size_t>(selectedIndex_)]; }
    engine::Sprite* getCrosshair() const { return crosshair_.get(); }
    const engine::Color3B& getClassColor() const { return classColor_; }
    const engine::Color3B& getPulseColor() const { return pulseColor_; }
    // The selected square's outline: the current colour less 20, 20 and 40, never below 0.
    engine::Color3B getOutlineColor() const;

private:
    TargetingLayer() = default;
    void initWithTargetOffsets(std::vector<MapPoint> offsets, MapPoint origin, VTLTargetingDelegate* delegate,
                               PlayerClass playerClass, engine::Node* level);
    // The delegate, unless it is a counted object that has gone.
    VTLTargetingDelegate* liveDelegate() const;
    void leaveLevel();
    void removeCrosshair();

    std::vector<MapPoint> offsets_;
    MapPoint origin_;
    VTLTargetingDelegate* delegate_ = nullptr;
    // Watches the delegate when it is a counted object.
    engine::WeakRef<engine::Ref> delegateObject_;
    bool delegateCounted_ = false;
    engine::Color3B classColor_;
    engine::Color3B pulseColor_;
    engine::RefPtr<engine::Sprite> crosshair_;
    int selectedIndex_ = 0;
    bool finished_ = false;
};
