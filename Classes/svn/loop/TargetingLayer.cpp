/*
 * Shows the cells an action may target and lets one of them be chosen. The factory puts the
 * overlay and a separate crosshair sprite on the shared level; from then on selectedIndex_ is the
 * state that direction moves change and that drawing, the crosshair and confirming read.
 * Confirming or cancelling sets finished_, tells the delegate if it is still there, and takes both
 * nodes off the level.
 */
#include "svn/loop/TargetingLayer.h"

#include <algorithm>
#include <utility>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Log.h"
#include "engine/scene/CustomDrawing.h"
#include "svn/world/VTLMap.h"

namespace {

// Taken off each channel for the dark end of the pulse: the Bruiser's {190, 199, 67} sinks to
// {158, 167, 35}.
constexpr int kPulseDrop = 32;
constexpr float kOutlineWidth = 5.0f;
const engine::Color3B kBlack{0, 0, 0};

struct ClassLooks {
    engine::Color3B color;
    bool blackCrosshair;
};

ClassLooks looksForClass(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClassBruiser:
            return {{190, 199, 67}, true};
        case PlayerClassScoundrel:
            return {{233, 64, 66}, false};
        case PlayerClassWizard:
            return {{180, 92, 237}, false};
        case PlayerClassCrusader:
            return {{114, 215, 233}, true};
        default:
            engine::log("targeting for a player of class %d shows the Crusader's colours", playerClass);
            // The Crusader has a case of its own, so this call goes one level deep and returns.
            return looksForClass(PlayerClassCrusader);
    }
}

// Clamps before narrowing back to 8 bits: 20 less 32 is -12, which would wrap round to 244 without
// the max.
std::uint8_t lessClamped(std::uint8_t channel, int amount) {
    return static_cast<std::uint8_t>(std::max(0, static_cast<int>(channel) - amount));
}

engine::Color4F toColor4F(const engine::Color3B& color, float alpha) {
    return engine::Color4F{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, alpha};
}

// Whether a candidate lies strictly beyond the selected offset in the direction, and whether it lies
// in the selected offset's column (up, down) or row (left, right).
bool isBeyond(MapPoint candidate, MapPoint current, _VTLDirection direction) {
    // Up means larger y. The default branch serves left.
    switch (direction) {
        case DirectionUp:
            return candidate.y >= current.y + 1;
        case DirectionRight:
            return candidate.x >= current.x + 1;
        case DirectionDown:
            return candidate.y < current.y;
        default:
            return candidate.x < current.x;
    }
}

bool isInLine(MapPoint candidate, MapPoint current, _VTLDirection direction) {
    return direction == DirectionUp || direction == DirectionDown ? candidate.x == current.x
                                                                  : candidate.y == current.y;
}

}  // namespace

TargetingLayer* TargetingLayer::createWithTargetOffsets(std::vector<MapPoint> offsets, MapPoint origin,
                                                        VTLTargetingDelegate* delegate,
                                                        PlayerClass playerClass) {
    // getSelectedOffset indexes offsets_ without a check, so an overlay with no cells must not
    // come into being.
    if (offsets.empty()) {
        VTL_ASSERT(false);
        return nullptr;
    }
    VTLMap* level = VTLMap::getSharedMap();
    if (level == nullptr) {
        engine::log("no targeting without a level");
        return nullptr;
    }
    auto* overlay = new TargetingLayer();
    overlay->autorelease();
    overlay->initWithTargetOffsets(std::move(offsets), origin, delegate, playerClass, level);
    return overlay;
}

void TargetingLayer::initWithTargetOffsets(std::vector<MapPoint> offsets, MapPoint origin,
                                           VTLTargetingDelegate* delegate, PlayerClass playerClass,
                                           engine::Node* level) {
    offsets_ = std::move(offsets);
    origin_ = origin;
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<engine::Ref*>(delegate);
    // Remembered apart from the weak reference, because an empty reference alone cannot tell a
    // delegate that has gone from one that was never counted. An uncounted delegate is called
    // through the raw pointer and so has to outlive the overlay.
    delegateCounted_ = delegateObject_.get() != nullptr;
    crosshair_ = engine::Sprite::create("crosshair.png");

    const ClassLooks looks = looksForClass(playerClass);
    classColor_ = looks.color;
    pulseColor_ = {lessClamped(classColor_.r, kPulseDrop), lessClamped(classColor_.g, kPulseDrop),
                   lessClamped(classColor_.b, kPulseDrop)};
    setColor(classColor_);
    if (looks.blackCrosshair) {
        crosshair_->setColor(kBlack);
    }
    setOpacity(kOpacity);
    // The crosshair is a sibling of the overlay, not its child, so it is placed in level
    // coordinates and has to be removed separately.
    level->addChild(crosshair_, kCrosshairZ);
    selectedIndex_ = 0;
    level->addChild(this, kOverlayZ);
    setPosition(VTLMap::centerOfPoint(origin_));
    updateCrosshair();

    // The colour starts at the class colour, darkens for one second and returns in the next, so a
    // full pulse lasts two seconds.
    runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::TintTo::create(kPulseSeconds, pulseColor_),
                                 engine::TintTo::create(kPulseSeconds, classColor_))));
}

// Covers an overlay destroyed without a confirm or cancel, whose crosshair the level would
// otherwise keep. After either of those this does nothing.
TargetingLayer::~TargetingLayer() {
    removeCrosshair();
}

void TargetingLayer::selectTargetInDirection(_VTLDirection direction) {
    if (direction < DirectionUp || direction > DirectionLeft) {
        return;
    }
    const MapPoint current = getSelectedOffset();
    const MapPoint wanted = mapPointInDirection(current, direction);
    int best = -1;
    int bestDistance = 0;
    // With (0, 0) selected and right pressed, (1, 0) ends the search at once. Without it, (2, 0)
    // and (2, 2) both qualify; should their distances be equal, (2, 0) wins for sharing the row,
    // whichever comes first in the list.
    for (std::size_t i = 0; i < offsets_.size(); ++i) {
        const MapPoint& candidate = offsets_[i];
        if (candidate == wanted) {
            best = static_cast<int>(i);
            break;
        }
        if (!isBeyond(candidate, current, direction)) {
            continue;
        }
        const int distance = cheapDistanceBetweenPoints(candidate, current);
        if (best < 0 || distance < bestDistance ||
            (distance == bestDistance && isInLine(candidate, current, direction))) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    if (best >= 0) {
        selectedIndex_ = best;
    }
    updateCrosshair();
}

void TargetingLayer::confirmTarget() {
    if (finished_) {
        return;
    }
    // Set before the delegate is told, so a confirm or cancel made from inside its callback
    // returns at once.
    finished_ = true;
    // The delegate may drop every other hold on this overlay while it is told.
    engine::RefPtr<TargetingLayer> keepAlive(this);
    if (VTLTargetingDelegate* delegate = liveDelegate()) {
        delegate->targetSelected(origin_ + getSelectedOffset());
    }
    leaveLevel();
}

void TargetingLayer::cancelTargeting() {
    if (finished_) {
        return;
    }
    finished_ = true;
    engine::RefPtr<TargetingLayer> keepAlive(this);
    if (VTLTargetingDelegate* delegate = liveDelegate()) {
        delegate->targetingCancelled();
    }
    leaveLevel();
}

void TargetingLayer::updateCrosshair() {
    // The crosshair is gone once the overlay has left the level, yet a direction may still arrive
    // and end up here.
    if (crosshair_) {
        crosshair_->setPosition(VTLMap::centerOfPoint(origin_ + getSelectedOffset()));
    }
}

engine::Color3B TargetingLayer::getOutlineColor() const {
    const engine::Color3B& color = getColor();
    return {lessClamped(color.r, 20), lessClamped(color.g, 20), lessClamped(color.b, 40)};
}

void TargetingLayer::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    engine::CustomDrawing drawing(renderer, *this, "TargetingLayer", nodeToWindow);
    const float side = static_cast<float>(tileSize());
    const engine::Color4F fill = toColor4F(getColor(), getOpacity() / 255.0f);
    // Offsets are drawn relative to the node, which lies at the centre of the origin cell. With a
    // side of 32 and the centre of cell (0, 0) at (16, 16), the square runs from (-16, -16) to
    // (16, 16), which is centred on the node.
    auto squareOf = [side](MapPoint offset) {
        const engine::Vec2 centre = VTLMap::centerOfPoint(offset);
        return std::pair{engine::Vec2(centre.x - side, centre.y - side), centre};
    };
    for (MapPoint offset : offsets_) {
        const auto [from, to] = squareOf(offset);
        drawing.drawSolidRect(from, to, fill);
    }
    const auto [from, to] = squareOf(getSelectedOffset());
    drawing.setLineWidth(kOutlineWidth);
    drawing.drawRect(from, to, toColor4F(getOutlineColor(), 1.0f));
    drawing.setLineWidth(1.0f);
}

VTLTargetingDelegate* TargetingLayer::liveDelegate() const {
    return delegateCounted_ && !delegateObject_ ? nullptr : delegate_;
}

void TargetingLayer::leaveLevel() {
    // This can release the level's hold on the overlay, so callers keep their own reference until
    // the crosshair is removed too.
    removeFromParentAndCleanup(true);
    removeCrosshair();
}

void TargetingLayer::removeCrosshair() {
    if (!crosshair_) {
        return;
    }
    // Emptying the member first makes a repeated call return early, while the local reference
    // keeps the sprite alive during its removal.
    engine::RefPtr<engine::Sprite> crosshair = std::move(crosshair_);
    crosshair->removeFromParentAndCleanup(true);
}
