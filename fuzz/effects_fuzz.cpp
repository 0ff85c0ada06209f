// Feeds bytes as the text of a saved actor carrying buff models of the passive skills, Faith, the
// guards, the changes of look, the fire trail and the rocket. A restored actor is put on a small open
// level beside a foe, its controllers are built through the restore path, and it gets five action ends
// and a turn end, with a few frames after each so that timed steps run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/actions/ActionsFactories.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kSide = 12;
constexpr int kFramesAfterEachMessage = 8;
const MapPoint kActorCell(5, 5);
const MapPoint kFoeCell(6, 5);

// An actor saved under the monsters' number.
class FuzzActor : public Actor {
public:
    float rollMeleeDamage() override { return 3.0f; }
    float rollRangedDamage() override { return 3.0f; }
    int getSerializeableType() const override { return 34; }
};

void setUpOnce() {
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerItemsSerializeableTypes();
    registerEffectsFactories();
    registerActionsFactories();
    if (!ObjectFactory::getInstance().isRegistered(34)) {
        ObjectFactory::getInstance().registerEngineType<FuzzActor>(34, "FuzzActor");
    }
    ArchiveWriter::setEchoToStandardOutput(false);
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    engine::Director::getInstance().mainLoop(0.0f);
}

void place(VTLMap* map, Actor* actor, MapPoint cell) {
    map->addChild(actor);
    actor->setMapPoint(cell);
    actor->setPosition(VTLMap::centerOfPoint(cell));
    map->addActor(actor);
    ActorController::create(actor)->registerForMessages();
}

void post(_messageType type, Actor* actor) {
    VTLMessage* message = VTLMessage::create(type);
    message->setObjectForArg(actor, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
    for (int frame = 0; frame < kFramesAfterEachMessage; ++frame) {
        engine::Director::getInstance().mainLoop(0.1f);
    }
}

void play(Actor* actor) {
    VTLMap* map = VTLMap::createForLoading();
    map->setMapSize(kSide, kSide);
    engine::Director::getInstance().getRunningScene()->addChild(map);
    auto* foe = new FuzzActor();
    foe->autorelease();
    foe->setName("Rat");
    foe->setMaxHealth(20.0f);
    foe->setHealth(20.0f);
    foe->setOriginalTeam(TeamMonsters);
    place(map, foe, kFoeCell);
    place(map, actor, kActorCell);
    for (int end = 0; end < 5; ++end) {
        post(MessageTypeActorActionEnded, actor);
    }
    post(MessageTypeTurnEnded, nullptr);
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
    static const ArchivePolicy policy(
        34, {1, 3, 4, 11, 13, 15, 17, 29, 30, 31, 37, 39, 41, 43, 44, 46, 48, 51, 53, 54, 55, 58, 59, 62});
    srand48(static_cast<long>(size));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::RefPtr<engine::Ref> root = restoreObjectFromArchiveText(text, policy);
    if (auto* actor = dynamic_cast<Actor*>(root.get())) {
        play(actor);
    }
    root = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
