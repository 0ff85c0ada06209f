/*
 * Creates the familiar's behaviour buff and, on each tick, drops a target whose health has reached
 * 0 and picks the point the familiar heads for.
 */
#include "svn/loop/FamiliarBehaviourModel.h"

#include "svn/core/MapPoint.h"
#include "svn/world/Actor.h"

FamiliarBehaviourModel* FamiliarBehaviourModel::createFamiliarBehaviourModel() {
    auto* model = new FamiliarBehaviourModel();
    model->initBuffModel("FamiliarBehaviour", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void FamiliarBehaviourModel::tickForActor(Actor* actor) {
    if (actor == nullptr) {
        return;
    }
    if (Actor* target = actor->getTarget(); target != nullptr && target->getHealth() <= 0.0f) {
        actor->setTarget(nullptr);
    }
    Actor* summoner = actor->getSummoner();
    // Strictly more than the leash: at distance 2 the familiar still wanders, at 3 it heads for
    // its summoner.
    const bool strayed = summoner != nullptr &&
                         cheapDistanceBetweenPoints(actor->getMapPoint(), summoner->getMapPoint()) > kLeash;
    actor->setPointOfInterest(strayed ? summoner->getMapPoint() : MapPointMake(0, 0));
}
