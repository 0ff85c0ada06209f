/*
 * Polls an actor's backstab counter and shows it as a number picture beside a knife. initWithActor
 * builds both sprites, onEnter starts the timer, and each updateCounter passes the current count
 * to showCount, which either hides the whole label or swaps the number's frame.
 */
#include "svn/interface/BackstabCounterLabel.h"

#include <string>

#include "engine/scene/Placeholder.h"
#include "engine/scene/SpriteFrameCache.h"
#include "svn/world/Actor.h"

namespace {

constexpr float kRefreshSeconds = 0.4f;
constexpr int kHighestShownCount = 3;

}  // namespace

BackstabCounterLabel* BackstabCounterLabel::create(Actor* actor) {
    auto* label = new BackstabCounterLabel();
    label->initWithActor(actor);
    label->autorelease();
    return label;
}

bool BackstabCounterLabel::initWithActor(Actor* actor) {
    actor_ = actor;
    addChild(engine::Sprite::create("skelly-vengeance-knife.png"), 1);
    numberSprite_ = engine::Sprite::create("skelly-vengeance-numbericons.png");
    // Anchored at the middle of its left edge, the number extends to the right from the label's
    // origin.
    numberSprite_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // The number stays transparent until a refresh finds a count other than 0, so the undivided
    // picture is not seen before then.
    numberSprite_->setOpacity(0);
    addChild(numberSprite_.get(), 1);
    return true;
}

void BackstabCounterLabel::onEnter() {
    engine::Node::onEnter();
    schedule(engine::scheduleSelector(&BackstabCounterLabel::updateCounter), kRefreshSeconds);
}

void BackstabCounterLabel::updateCounter(float /*dt*/) {
    Actor* actor = actor_.get();
    if (actor == nullptr) {
        return;
    }
    // showCount can hide the label but never shows it again, so visibility is restored first;
    // otherwise one count of 0 would hide it for good.
    setVisible(true);
    showCount(actor->getBackstabCounter());
    if (isVisible()) {
        numberSprite_->setOpacity(255);
    }
}

// Counts beyond the icons keep the number shown.
void BackstabCounterLabel::showCount(int count) {
    if (count == 0) {
        setVisible(false);
        return;
    }
    // Going from 3 to 4 leaves the 3 in place, and a negative count changes nothing either.
    if (count < 1 || count > kHighestShownCount) {
        return;
    }
    // A count of 2 gives skelly-vengeance-numbericons_02.png; the fixed 0 in the name suits single
    // digits only.
    const std::string frameName = "skelly-vengeance-numbericons_0" + std::to_string(count) + ".png";
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().spriteFrameByName(frameName);
    if (frame == nullptr) {
        engine::Placeholder::reportMissing("sprite frame", frameName);
        return;
    }
    numberSprite_->setDisplayFrame(frame);
}
