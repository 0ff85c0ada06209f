#include "svn/world/Player.h"

namespace {

constexpr int kPlayerInventorySize = 16;

}  // namespace

Player::Player() {
    setMaxInvSize(kPlayerInventorySize);
    setSkillPoints(1.0f);
    setAccuracy(0.0f);
}

Player* Player::create() {
    auto* player = new Player();
    player->autorelease();
    return player;
}
