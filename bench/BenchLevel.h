#pragma once

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/ActorController.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

namespace bench_level {

// An actor of the given health and energy whose every blow deals `damage`.
class BenchActor : public Actor {
public:
    static BenchActor* create(const char* name, float health, float energy = 0.0f, float damage = 1.0f) {
        auto* actor = new BenchActor();
        actor->setName(name);
        actor->setMaxHealth(health);
        actor->setHealth(health);
        actor->setMaxEnergy(energy);
        actor->setEnergy(energy);
        actor->damage_ = damage;
        actor->autorelease();
        return actor;
    }
    float rollMeleeDamage() override { return damage_; }
    float rollRangedDamage() override { return damage_; }
    int getSerializeableType() const override { return 33; }

private:
    float damage_ = 1.0f;
};

// A level of open floor in a running scene, animations off. Its actors stand on cells, each with a
// controller when asked; leaving it clears the messages, the controllers, the map and the scene.
class BenchLevel {
public:
    BenchLevel(int width, int height) {
        VTLMessageRouter::sharedMessageController()->clear();
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        engine::Director::getInstance().mainLoop(0.0f);
        map_ = VTLMap::createForLoading();
        map_->setMapSize(width, height);
        engine::Director::getInstance().getRunningScene()->addChild(map_.get());
        getGameSettings()->noAnimationToggled = true;
    }
    ~BenchLevel() {
        VTLMessageRouter::sharedMessageController()->clear();
        controllers_.clear();
        map_ = nullptr;
        VTLMap::destroySharedMap();
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().drain();
    }
    BenchLevel(const BenchLevel&) = delete;
    BenchLevel& operator=(const BenchLevel&) = delete;

    VTLMap* map() const { return map_.get(); }

    // Drawn over the rows above it, as the game orders actors.
    BenchActor* place(BenchActor* actor, MapPoint cell, bool withController = false) {
        map_->addChild(actor, map_->getHeight() - cell.y + 2);
        actor->setMapPoint(cell);
        actor->setPosition(VTLMap::centerOfPoint(cell));
        map_->addActor(actor);
        if (withController) {
            controllers_.emplace_back(ActorController::create(actor));
            controllers_.back()->registerForMessages();
        }
        return actor;
    }

private:
    engine::RefPtr<VTLMap> map_;
    std::vector<engine::RefPtr<ActorController>> controllers_;
};

}  // namespace bench_level
