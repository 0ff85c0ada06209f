#pragma once

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Scene.h"
#include "svn/loop/GameInputLayer.h"

// The scene of one level. Building it drops every receiver and waiting message of the previous scene
// from the bus and binds the players to the controllers through a new input layer; while it runs it
// polls the controllers every frame, until the title is asked for. The caller autoreleases it and
// hands it to the director.
class GameScene : public engine::Scene {
public:
    // The players that go on to this level, or none.
    explicit GameScene(engine::Array* players);

    // Schedules the per-frame poll.
    void onEnter() override;
    // The input layer's poll; a request for the title stops the polling.
    void updateControllers(float dt);
    // Makes a new input layer, binds the players in the class order Crusader, Wizard, Scoundrel,
    // Bruiser to controllers 1, 2, and so on, adds the layer and registers its controller. Answers
    // the number of players bound.
    int createPlayerControllers(engine::Array* players);

    GameInputLayer* getInputLayer() const { return inputLayer_.get(); }

private:
    engine::RefPtr<GameInputLayer> inputLayer_;
};
