#include "svn/loop/GameScene.h"

#include <array>

#include "svn/core/VTLMessageRouter.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

GameScene::GameScene(engine::Array* players) {
    init();
    // Nothing of the previous scene receives messages any more.
    VTLMessageRouter::sharedMessageController()->clear();
    createPlayerControllers(players);
}

void GameScene::onEnter() {
    engine::Scene::onEnter();
    schedule(engine::scheduleSelector(&GameScene::updateControllers));
}

void GameScene::updateControllers(float dt) {
    if (!inputLayer_) {
        return;
    }
    inputLayer_->updateControllers(dt);
    if (inputLayer_->wasTitleSceneRequested()) {
        unschedule(engine::scheduleSelector(&GameScene::updateControllers));
    }
}

int GameScene::createPlayerControllers(engine::Array* players) {
    if (inputLayer_) {
        inputLayer_->removeFromParentAndCleanup(true);
    }
    inputLayer_ = GameInputLayer::create();
    // The class slots of the level: a later player of a class takes the place of an earlier one.
    std::array<Player*, VTLMap::kPlayerSlots> byClassSlot{};
    if (players != nullptr) {
        for (engine::Ref* object : *players) {
            if (auto* player = engine::refAs<Player>(object)) {
                byClassSlot[static_cast<std::size_t>(VTLMap::slotForClass(player->getPlayerClass()))] =
                    player;
            }
        }
    }
    unsigned controllerNumber = 0;
    for (Player* player : byClassSlot) {
        if (player != nullptr) {
            inputLayer_->mapPlayerToController(player, ++controllerNumber);
        }
    }
    addChild(inputLayer_);
    inputLayer_->registerForMessages();
    return static_cast<int>(controllerNumber);
}
