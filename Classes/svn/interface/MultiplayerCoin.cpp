/*
 * Shows a single sprite and plays one of two class-specific animations on it. The animations are
 * looked up when the class is set and kept, so toggle only has to choose between them.
 */
#include "svn/interface/MultiplayerCoin.h"

#include <string>

#include "engine/actions/Animate.h"
#include "svn/core/VTLAnimationLoader.h"

MultiplayerCoin* MultiplayerCoin::create(PlayerClass playerClass) {
    auto* coin = new MultiplayerCoin();
    coin->initWithPlayerClass(playerClass);
    coin->autorelease();
    return coin;
}

bool MultiplayerCoin::initWithPlayerClass(PlayerClass playerClass) {
    sprite_ = engine::Sprite::createWithSpriteFrameName("coin_05.png");
    addChild(sprite_.get(), 1);
    setPlayerClass(playerClass);
    return true;
}

void MultiplayerCoin::setPlayerClass(PlayerClass playerClass) {
    const std::string className = lowercaseStringForPlayerClass(playerClass);
    // Clearing both animations keeps a coin whose class was taken away from playing those of its
    // former class.
    if (className.empty()) {
        flipAnimation_ = nullptr;
        unflipAnimation_ = nullptr;
        return;
    }
    VTLAnimationSet* set = VTLAnimationLoader::animationSetWithName("coin", "multiplayer-coins");
    flipAnimation_ = set->getAnimation("flip-" + className);
    unflipAnimation_ = set->getAnimation("unflip-" + className);
}

void MultiplayerCoin::toggle(bool undecided) {
    // Stopping first keeps two animations from driving the same sprite when toggles follow
    // quickly.
    sprite_->stopAllActions();
    engine::Animation* animation = undecided ? unflipAnimation_.get() : flipAnimation_.get();
    if (animation != nullptr) {
        sprite_->runAction(engine::Animate::create(animation));
    }
}
