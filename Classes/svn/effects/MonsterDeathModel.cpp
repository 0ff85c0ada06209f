/*
 * Decides on each tick whether a corpse can leave the level, and asks for its removal by message
 * instead of removing it itself.
 */
#include "svn/effects/MonsterDeathModel.h"

#include "svn/core/VTLLevel.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/world/Actor.h"

MonsterDeathModel* MonsterDeathModel::createMonsterDeathModel() {
    auto* model = new MonsterDeathModel();
    model->initBuffModel("monsterDeath", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void MonsterDeathModel::tickForActor(Actor* actor) {
    VTLLevel* level = VTLLevel::getCurrentLevel();
    if (actor == nullptr || level == nullptr || actor->getParent() == nullptr) {
        return;
    }
    const std::optional<MapPoint> players = level->getAveragedPlayerMapPoint();
    // Without an averaged player cell the corpse stays. A distance of 11 keeps it, 12 lets it go.
    if (!players || cheapDistanceBetweenPoints(actor->getMapPoint(), *players) < kDecayDistance) {
        return;
    }
    VTLMessage* message = VTLMessage::create(MessageTypeActorDecayed);
    message->setObjectForArg(actor, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
    // The model starts with duration -1 and has no countdown to end it, so it is ended here, which
    // keeps the decay message from being posted again.
    setDuration(0);
}
