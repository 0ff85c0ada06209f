#pragma once

#include "engine/base/RefPtr.h"
#include "svn/actions/Bite.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/DinoFormModel.h"

// The Dino Form's controller: it hands its player's controller the bite as the attack (59) whenever
// its graphics are set up, again when a game begins (66) so that a restored form bites on the new
// level, and takes the bite back (60) when it goes.
class DinoFormController : public BuffController {
public:
    DinoFormController();
    ~DinoFormController() override;

    // With an actor, restored from it and its saved models; without, holding one fresh model.
    static DinoFormController* createDinoFormController(Actor* actor = nullptr,
                                                        engine::Array* models = nullptr);

    // The base's 20, then 66.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
    // In place of an icon: a new bite, handed to the player's controller.
    void initializeGraphicsOnActor() override;
    void uninitializeGraphicsOnActor() override;

    Bite* getBite() const { return bite_.get(); }

private:
    engine::RefPtr<Bite> bite_;
};
