#pragma once

#include "engine/data/Array.h"

class Actor;

// The one factory shape of the permanent effects that a player carries from its creation: given an
// actor, a controller restored from that actor and its saved models (nothing applied again); given
// none, a controller holding one fresh model, to be put onto an actor by message 21.
template <typename Controller, typename MakeFreshModel>
Controller* createRestoredOrFreshController(Actor* actor, engine::Array* models,
                                            MakeFreshModel makeFreshModel) {
    auto* controller = new Controller();
    if (actor != nullptr) {
        controller->initWithActor(actor, models);
    } else {
        controller->initWithInitialModel(makeFreshModel());
    }
    controller->autorelease();
    return controller;
}
