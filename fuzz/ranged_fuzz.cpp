// Feeds bytes to a ranged attack's model, as definitions, items and saved runs hand it over: the first
// byte picks the targeting type, whether the shot throws an item, and whether the shooter is a boss or
// a marksman and its target carries a projectile shield; every following line is one parameter text.
// The shot is built for a monster on a small level with actors in its line of fire, its utility is
// asked, and it runs without animation until its frames are done.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/actions/ActionsFactories.h"
#include "svn/actions/RangedAttack.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/effects/ProjectileReflectorController.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kSide = 16;
constexpr int kFrames = 40;
const MapPoint kShooterCell(5, 8);
const MapPoint kTargetCell(8, 8);

// A throwable stack that explodes over a 3x3 area, named like the piercing ball.
constexpr char kThrownItem[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Name</key><string>Bowling Ball Arrow</string>
<key>Equip Data</key><dict><key>Type</key><string>None</string></dict>
<key>Thrown Data</key><dict>
<key>Accuracy</key><string>60</string><key>Chance to Break</key><string>50</string>
<key>Damage</key><dict><key>Min</key><string>1</string><key>Max</key><string>4</string></dict>
<key>Static Impact Data</key><dict><key>Effect Name</key><string>Explode</string>
<key>Area of Effect</key><string>3x3</string></dict>
</dict>
<key>Stack Size</key><dict><key>Min</key><string>3</string><key>Max</key><string>3</string></dict>
</dict></plist>)";

void setUpOnce() {
    registerEffectsFactories();
    registerActionsFactories();
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    engine::Director::getInstance().mainLoop(0.0f);
    getGameSettings()->noAnimationToggled = true;
}

Monster* placeMonster(VTLMap* map, const char* name, MapPoint cell, _team team) {
    Monster* monster = Monster::create();
    monster->setName(name);
    monster->setMaxHealth(30.0f);
    monster->setHealth(30.0f);
    monster->setMaxEnergy(10.0f);
    monster->setEnergy(10.0f);
    monster->setOriginalTeam(team);
    monster->setRangedDamageMin(1);
    monster->setRangedDamageMax(6);
    monster->setRangedCritPercent(20);
    monster->setRangedCritMultiplier(2);
    map->addChild(monster);
    monster->setMapPoint(cell);
    monster->setPosition(VTLMap::centerOfPoint(cell));
    map->addActor(monster);
    ActorController::create(monster)->registerForMessages();
    return monster;
}

SuperItem* thrownItem() {
    auto* definition = dynamic_cast<engine::Dictionary*>(
        engine::PropertyList::readData(kThrownItem, sizeof(kThrownItem) - 1));
    return SuperItem::create(definition, false);
}

TurnActionModel* modelFromText(std::string_view text, int targetingType) {
    TurnActionModel* model = makeTurnActionModel("RangedAttack", 1, targetingType, TurnActionPhaseAction, 0);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        model->addParam(std::string(text.substr(start, end - start)).c_str());
        start = end + 1;
    }
    return model;
}

void runShot(std::uint8_t choice, std::string_view text) {
    VTLMap* map = VTLMap::createForLoading();
    map->setMapSize(kSide, kSide);
    engine::Director::getInstance().getRunningScene()->addChild(map);
    map->getTileAtPoint(kTargetCell + MapPoint(0, 1))->setTraversable(false);
    Monster* shooter = placeMonster(map, "Archer", kShooterCell, TeamMonsters);
    shooter->setIsBoss((choice & 0x20) != 0);
    shooter->setMarksman((choice & 0x40) != 0 ? 1.0f : 0.0f);
    placeMonster(map, "Bystander", kShooterCell + MapPoint(1, 0), TeamPlayers);
    Monster* target = placeMonster(map, "Target", kTargetCell, TeamPlayers);
    if ((choice & 0x80) != 0) {
        postBuffApplied(target, ProjectileReflectorController::createProjectileReflectorController(8));
        postBuffApplied(shooter, ProjectileReflectorController::createProjectileReflectorController(8));
    }
    SuperItem* item = thrownItem();
    shooter->getInventory()->addObject(item);
    engine::RefPtr<RangedAttack> shot =
        RangedAttack::create(shooter, modelFromText(text, choice % 5), (choice & 0x10) != 0 ? item : nullptr);
    shot->setTargetLocation(kTargetCell);
    shot->utilityOfExecution();
    shot->beginExecutionNoAnimation();
    for (int frame = 0; frame < kFrames; ++frame) {
        engine::Director::getInstance().mainLoop(0.1f);
    }
    VTLMessageRouter::sharedMessageController()->clear();
    VTLMap::destroySharedMap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        setUpOnce();
        return true;
    }();
    (void)ready;
    if (size == 0) {
        return 0;
    }
    srand48(static_cast<long>(size));
    runShot(data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
