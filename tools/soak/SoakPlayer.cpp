#include "tools/soak/SoakPlayer.h"

#include <stdlib.h>

#include <map>
#include <utility>

#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "jni/JniTypes.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/SplashScene.h"
#include "svn/meta/TitleScene.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLTile.h"

namespace {

constexpr int kPad = 1;
// A turn that has not ended by then (past the turn engine's own lock-up check) is given up on: a menu
// or a targeting mode may be waiting, and Back leaves it.
constexpr int kTurnPatienceFrames = 120;
// Between two presses on screens that only wait for a confirm.
constexpr int kConfirmInterval = 15;

template <typename T>
T* running() {
    return dynamic_cast<T*>(engine::Director::getInstance().getRunningScene());
}

Player* livingPlayer() {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return nullptr;
    }
    for (const engine::RefPtr<Player>& player : map->getPlayers()) {
        if (player && player->getHealth() > 0.0f && !player->getExitedStage()) {
            return player.get();
        }
    }
    return nullptr;
}

}  // namespace

SoakPlayer::SoakPlayer(long seed) {
    state_[0] = static_cast<unsigned short>(seed & 0xffff);
    state_[1] = static_cast<unsigned short>((seed >> 16) & 0xffff);
    state_[2] = 0x330e;
    difficultyRights_ = roll(3);
    classRights_ = roll(4);
}

int SoakPlayer::roll(int sides) {
    return static_cast<int>(nrand48(state_) % sides);
}

void SoakPlayer::beforeFrame() {
    if (holding_) {
        releaseAll();
        holding_ = false;
        return;
    }
    if (getController(kPad)->getLockTimer() > 0.0f) {
        return;
    }
    if (!planned_.empty()) {
        report(planned_.front());
        planned_.pop_front();
        return;
    }
    if (running<GameScene>() != nullptr) {
        playLevel();
        return;
    }
    adjustedMenu_ = running<TitleScene>() != nullptr ? adjustedMenu_ : nullptr;
    if (TitleScene* title = running<TitleScene>()) {
        playTitle(*title);
    } else if (running<SplashScene>() != nullptr && ++idleFrames_ % kConfirmInterval == 0) {
        plan(Press::O);
    }
}

// The main menu is confirmed as it stands; the difficulty and the class are moved a seeded number of
// places first.
void SoakPlayer::playTitle(TitleScene& title) {
    if (++idleFrames_ % kConfirmInterval != 0) {
        return;
    }
    const void* menu = title.getCurrentMenu();
    const bool adjustable = menu == title.getDifficultyMenu() || menu == title.getClassPanel(1);
    if (adjustable && menu != adjustedMenu_) {
        adjustedMenu_ = menu;
        const int rights = menu == title.getDifficultyMenu() ? difficultyRights_ : classRights_;
        for (int i = 0; i < rights; ++i) {
            plan(Press::DPadRight);
        }
    }
    plan(Press::O);
}

void SoakPlayer::playLevel() {
    Player* player = livingPlayer();
    if (player == nullptr) {
        return;
    }
    if (waitingForTurn_) {
        if (++waitedFrames_ > kTurnPatienceFrames) {
            waitingForTurn_ = false;
            plan(Press::A);
        }
        return;
    }
    waitedFrames_ = 0;
    chooseTurn(*player);
}

// Most turns fight or walk; a few pass, pick up, use the radial's first skill, or look at a menu.
void SoakPlayer::chooseTurn(Player& player) {
    const int choice = roll(100);
    if (choice < 3) {
        const Press menus[] = {Press::R1, Press::L1, Press::R2};
        plan(menus[roll(3)]);
        plan(Press::A);
        return;
    }
    waitingForTurn_ = true;
    if (choice < 6) {
        plan(Press::Y);
        plan(Press::O);
        plan(Press::O);
        return;
    }
    if (choice < 8) {
        plan(Press::U);
        return;
    }
    if (choice < 10) {
        plan(Press::O);
        return;
    }
    std::optional<_VTLDirection> direction = enemyBeside(player);
    if (!direction && choice >= 20) {
        direction = wayToStairs(player);
    }
    plan(Press::Stick, direction.value_or(static_cast<_VTLDirection>(roll(4))));
}

std::optional<_VTLDirection> SoakPlayer::enemyBeside(Player& player) const {
    VTLMap* map = VTLMap::getSharedMap();
    for (int d = 0; d < 4; ++d) {
        const auto direction = static_cast<_VTLDirection>(d);
        Actor* actor = map->actorAtPoint(mapPointInDirection(player.getMapPoint(), direction));
        if (actor != nullptr && actor->getHealth() > 0.0f &&
            actor->getOriginalTeam() != player.getOriginalTeam()) {
            return direction;
        }
    }
    return std::nullopt;
}

// The first step of a shortest walk over floor, doors and whoever stands there onto the down stairs, or
// none.
std::optional<_VTLDirection> SoakPlayer::wayToStairs(Player& player) const {
    VTLMap* map = VTLMap::getSharedMap();
    const MapPoint start = player.getMapPoint();
    const MapPoint goal = map->getStairsDownLocation();
    std::map<std::pair<int, int>, _VTLDirection> firstStep{{{start.x, start.y}, DirectionNone}};
    std::deque<MapPoint> open{start};
    while (!open.empty()) {
        const MapPoint cell = open.front();
        open.pop_front();
        if (cell == goal) {
            return cell == start ? std::nullopt : std::optional(firstStep[{cell.x, cell.y}]);
        }
        for (int d = 0; d < 4; ++d) {
            const auto direction = static_cast<_VTLDirection>(d);
            const MapPoint next = mapPointInDirection(cell, direction);
            VTLTile* tile = map->getTileAtPoint(next);
            // A closed door opens to the step into it.
            const bool enterable =
                tile != nullptr && (tile->canActorEnterTile() || map->isClosedDoorAtLocation(next));
            // Whoever stands in the way is fought or swapped with, as a person would.
            const bool free = (enterable || map->actorAtPoint(next) != nullptr) &&
                              next != map->getShopLocation() && !map->isTreasureAtLocation(next);
            if ((!free && next != goal) || firstStep.count({next.x, next.y}) > 0) {
                continue;
            }
            firstStep[{next.x, next.y}] = cell == start ? direction : firstStep[{cell.x, cell.y}];
            open.push_back(next);
        }
    }
    return std::nullopt;
}

void SoakPlayer::plan(Press press, _VTLDirection direction) {
    planned_.push_back({press, direction});
}

// One frame down; the next frame lets go.
void SoakPlayer::report(const Step& step) {
    holding_ = true;
    if (step.press == Press::Stick) {
        const MapPoint offset = mapPointInDirection(MapPoint(0, 0), step.direction);
        Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(
            nullptr, nullptr, kPad, static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0f, 0.0f,
            0.0f, 0.0f);
        return;
    }
    const Press p = step.press;
    Java_com_cindral_VTL_VantrelsOuya_updateController(
        nullptr, nullptr, kPad, p == Press::Y, p == Press::O, p == Press::A, p == Press::U, false, false,
        p == Press::DPadRight, false, p == Press::L1, false, p == Press::R1, p == Press::R2, false, 0);
}

void SoakPlayer::releaseAll() {
    Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(nullptr, nullptr, kPad, 0.0f, 0.0f, 0.0f,
                                                                0.0f, 0.0f, 0.0f);
    Java_com_cindral_VTL_VantrelsOuya_updateController(nullptr, nullptr, kPad, false, false, false, false,
                                                       false, false, false, false, false, false, false, false,
                                                       false, 0);
}
