/*
 * Covers the window with one tinted sprite whose opacity is animated to produce fades, flashes and
 * whiteouts. The effects share that sprite: they set its tint directly and hand it a sequence of
 * fades and delays, so colour changes immediately while opacity changes over time. Independently
 * of the effects, each visit shifts the node to cancel its ancestors' positions before the
 * children are drawn.
 */
#include "svn/interface/MaskNode.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/time/Director.h"

namespace {

constexpr std::uint8_t kOpaque = 255;
constexpr std::uint8_t kTransparent = 0;
constexpr std::uint8_t kMomentOpacity = 64;
constexpr float kDramaticFadeOutSeconds = 3.0f;
constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};

// Truncated toward zero; values beyond a byte are held at its ends and NaN counts as 0.
std::uint8_t truncatedByte(float channel) {
    // The negated comparison also catches NaN, for which any ordering test is false. Thus -3 and
    // NaN give 0, 12.9 gives 12 and 300 gives 255, and the cast below never sees a value a byte
    // cannot hold.
    if (!(channel > 0.0f)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(channel, 255.0f));
}

}  // namespace

MaskNode* MaskNode::create(float r, float g, float b, float /*a*/) {
    auto* mask = new MaskNode();
    if (!mask->initWithColour({truncatedByte(r), truncatedByte(g), truncatedByte(b)})) {
        delete mask;
        return nullptr;
    }
    mask->autorelease();
    return mask;
}

bool MaskNode::initWithColour(const engine::Color3B& colour) {
    overlay_ = engine::Sprite::create("mask-node.png");
    overlay_->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    const engine::Size window = engine::Director::getInstance().getWinSizeInPixels();
    const float width = overlay_->getContentSize().width;
    // A picture without width would make the division meaningless, so the sprite then keeps its
    // own scale. Otherwise a 1920 x 1080 window and a picture 64 wide give a scale of 1920 / 64 =
    // 30.
    if (width > 0.0f) {
        overlay_->setScale(std::max(window.width, window.height) / width);
    }
    overlay_->setOpacity(kTransparent);
    overlay_->setColor(colour);
    addChild(overlay_.get());
    return true;
}

void MaskNode::setColor(const engine::Color3B& colour) {
    overlay_->setColor(colour);
}

void MaskNode::fadeIn(float seconds) {
    overlay_->runAction(engine::Sequence::create(engine::FadeTo::create(seconds, kOpaque)));
}

void MaskNode::fadeOut(float seconds) {
    overlay_->runAction(engine::Sequence::create(engine::FadeTo::create(seconds, kTransparent)));
}

void MaskNode::dramaticMoment(float fadeSeconds, float holdSeconds, float clearSeconds) {
    setColor(kBlack);
    overlay_->runAction(engine::Sequence::create(engine::FadeTo::create(fadeSeconds, kMomentOpacity),
                                                 engine::DelayTime::create(holdSeconds),
                                                 engine::FadeTo::create(clearSeconds, kTransparent)));
}

// No clearing step follows, so the overlay stays black and opaque until another effect or fadeOut
// lowers it.
void MaskNode::dramaticFadeOut() {
    setColor(kBlack);
    overlay_->runAction(engine::Sequence::create(engine::FadeTo::create(kDramaticFadeOutSeconds, kOpaque)));
}

// No step raises the opacity, so the white shows as strongly as the overlay's opacity at the time
// of the call, holds there for the wait and then clears.
void MaskNode::dramaticFlash(float waitSeconds, float clearSeconds) {
    setColor(kWhite);
    overlay_->runAction(engine::Sequence::create(engine::DelayTime::create(waitSeconds),
                                                 engine::FadeTo::create(clearSeconds, kTransparent)));
}

void MaskNode::dramaticWhiteout(float fadeSeconds, float holdSeconds, float clearSeconds) {
    setColor(kWhite);
    overlay_->runAction(engine::Sequence::create(engine::FadeTo::create(fadeSeconds, kOpaque),
                                                 engine::DelayTime::create(holdSeconds),
                                                 engine::FadeTo::create(clearSeconds, kTransparent)));
}

// The order matters: the base visit works with the node's position, so the correction must be in
// place before it runs.
void MaskNode::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWindow) {
    keepOnWindowOrigin();
    engine::Node::visit(renderer, parentToWindow);
}

// Sums the positions of all ancestors and takes the negative: parents at (100, 40) and (-30, 10)
// add up to (70, 50), so the node goes to (-70, -50). Scale, rotation and anchor offsets of the
// ancestors do not enter the sum, so the result is exact only for ancestors that merely translate.
void MaskNode::keepOnWindowOrigin() {
    engine::Vec2 ancestorsOffset;
    for (const engine::Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        ancestorsOffset = ancestorsOffset + ancestor->getPosition();
    }
    setPosition(engine::Vec2(-ancestorsOffset.x, -ancestorsOffset.y));
}
