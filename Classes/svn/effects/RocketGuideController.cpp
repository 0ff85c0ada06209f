/*
 * Builds a controller around one new rocket or from saved models, and in the second case first
 * sorts out the rockets that do not fit the current level. Once running, it removes itself when
 * all players have exited and leaves every other message to the base.
 */
#include "svn/effects/RocketGuideController.h"

#include "engine/base/Log.h"
#include "svn/core/VTLMessage.h"
#include "svn/world/VTLMap.h"

namespace {

// The saved rockets whose start and end cells are both on the current level.
engine::Array* rocketsOnTheLevel(engine::Array* models) {
    engine::Array* kept = engine::Array::create();
    // No saved models gives an empty array, not null.
    if (models == nullptr) {
        return kept;
    }
    VTLMap* map = VTLMap::getSharedMap();
    for (engine::Ref* entry : *models) {
        auto* rocket = dynamic_cast<RocketGuideModel*>(entry);
        // Without a map no rocket can pass this test, so all saved rockets are dropped.
        if (rocket != nullptr && map != nullptr && map->isPointOnMap(rocket->getStartPoint()) &&
            map->isPointOnMap(rocket->getEndPoint())) {
            kept->addObject(entry);
        } else if (rocket != nullptr) {
            engine::log(
                "RocketGuide: a saved rocket from (%d, %d) to (%d, %d) is not on the level; it is dropped",
                rocket->getStartPoint().x, rocket->getStartPoint().y, rocket->getEndPoint().x,
                rocket->getEndPoint().y);
        } else {
            // Entries that are not rockets are kept unchecked, as they have no cells to test.
            kept->addObject(entry);
        }
    }
    return kept;
}

}  // namespace

RocketGuideController* RocketGuideController::createRocketGuideController(MapPoint start, MapPoint end) {
    auto* controller = new RocketGuideController();
    controller->initWithInitialModel(RocketGuideModel::createRocketGuideModel(start, end));
    controller->autorelease();
    return controller;
}

RocketGuideController* RocketGuideController::createRocketGuideController(Actor* actor,
                                                                          engine::Array* models) {
    auto* controller = new RocketGuideController();
    controller->initWithActor(actor, rocketsOnTheLevel(models));
    controller->autorelease();
    return controller;
}

void RocketGuideController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeAllPlayersExited);
}

void RocketGuideController::updateWithMessage(VTLMessage* message) {
    if (message->getType() == MessageTypeAllPlayersExited) {
        // The message is not passed to the base afterwards, so nothing here uses the controller
        // once it has removed itself.
        removeSelf();
        return;
    }
    BuffController::updateWithMessage(message);
}
