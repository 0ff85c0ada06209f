/*
 * Draws the shield as one child sprite whose frame and pair of opacities follow the armour level.
 * `setArmorLevel` picks them; two timers started in `onEnter` then swap the opacities and play the
 * hum. `pulse` shows another frame for a moment, and `pulseReady_` links it to the flicker, which
 * brings the grade's own frame back.
 */
#include "svn/effects/PopeShield.h"

#include "svn/core/SoundEffects.h"
#include "svn/effects/BossStage.h"

namespace {

constexpr int kShieldZ = 1;
constexpr float kShieldY = 40.0f;
constexpr float kFlickerSeconds = 0.1f;
constexpr float kHumSeconds = 1.0f;
constexpr int kShownFrom = 25;
constexpr int kBrightFrom = 50;

const char* frameForLevel(int level) {
    if (level <= 25) {
        return "Pope_Shield_05.png";
    }
    if (level <= 50) {
        return "Pope_Shield_04.png";
    }
    if (level <= 75) {
        return "Pope_Shield_02.png";
    }
    // Above 100 the strongest grade stays.
    return "Pope_Shield_01.png";
}

}  // namespace

PopeShield::PopeShield() : shieldSprite_(engine::Sprite::create("Dark Pope.png")) {
    addChild(shieldSprite_.get(), kShieldZ);
    shieldSprite_->setPosition(0.0f, kShieldY);
}

PopeShield* PopeShield::create() {
    auto* shield = new PopeShield();
    shield->init();
    shield->autorelease();
    return shield;
}

void PopeShield::onEnter() {
    engine::Node::onEnter();
    schedule(engine::scheduleSelector(&PopeShield::flipShieldOpacity), kFlickerSeconds);
    schedule(engine::scheduleSelector(&PopeShield::hum), kHumSeconds);
}

void PopeShield::onExit() {
    unscheduleAllSelectors();
    engine::Node::onExit();
}

void PopeShield::setArmorLevel(int level) {
    // The flag is needed because `armorLevel_` starts at 0: without it a first call with level 0
    // would return here and leave the sprite visible.
    if (armorLevelSet_ && level == armorLevel_) {
        return;
    }
    armorLevelSet_ = true;
    armorLevel_ = level;
    frameName_ = frameForLevel(level);
    updateFrame();
    shieldSprite_->setVisible(level >= kShownFrom);
    const bool bright = level >= kBrightFrom;
    lowOpacity_ = bright ? 216 : 153;
    highOpacity_ = bright ? 255 : 204;
}

void PopeShield::updateFrame() {
    showFrame(shieldSprite_.get(), frameName_.c_str());
}

void PopeShield::flipShieldOpacity(float) {
    // An opacity that is neither of the pair goes to the low one: at 255, just after the pair
    // became 153 and 204, the next flip gives 153.
    shieldSprite_->setOpacity(shieldSprite_->getOpacity() == lowOpacity_ ? highOpacity_ : lowOpacity_);
    // The first flicker after a pulse only makes the next pulse possible; the one after it
    // restores the frame, unless `pulse` was called again in between.
    if (!pulseReady_) {
        pulseReady_ = true;
    } else {
        updateFrame();
    }
}

void PopeShield::pulse() {
    if (!pulseReady_) {
        return;
    }
    pulseReady_ = false;
    showFrame(shieldSprite_.get(), "Pope_Shield_02.png");
}

void PopeShield::hum(float) {
    if (isVisible() && armorLevel_ > 0) {
        playSoundEffect("Pope_Hum.wav");
    }
}
