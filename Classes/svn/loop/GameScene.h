#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "engine/scene/Scene.h"
#include "svn/loop/GameInputLayer.h"

class Monster;
class Player;

// The scene of one level. Building it drops every receiver and waiting message of the previous scene,
// builds the next level (or the one just left is restored from the run save, or the tutorial is set
// up), and creates and registers, in this order, the player controllers, the input layer, the monster
// controllers, the monsters' action chooser, the HUD and the turn engine (the tutorial registers the
// HUD and the turn engine before the monsters). While it runs it polls the controllers every frame and
// plays the level's music; asked for the title it saves the run, the only moment a run is saved.
//
// The caller autoreleases it and hands it to the director. Once a newer game scene is built, or the
// score scene is on its way, this one polls no more: nothing it reads may reach the next scene's
// controllers before the swap.
class GameScene : public engine::Scene {
public:
    static constexpr int kLevelsPerWorld = 4;
    static constexpr float kLevelScale = 2.0f;
    static constexpr int kMaskZ = 100000;
    static constexpr int kHudZ = 1;
    static constexpr float kStairsCrumbleDelay = 1.0f;
    static constexpr float kMusicVolume = 0.1f;

    // The players that go on to this level, or none from the title.
    explicit GameScene(engine::Array* players);

    // Schedules the per-frame poll.
    void onEnter() override;
    // The input layer's poll; a request for the title stops the polling and returns to the title. While
    // the level runs a scene that a save would cut short, the request waits, the polling going on, and
    // is honoured on the first frame after the last such scene ends.
    void updateControllers(float dt);
    // The level stops being polled for good.
    void stopPolling();
    bool isPolling() const { return polling_; }

    void initTutorial();
    void addTutorialMonsters();
    // One new player per class stored in the settings' four slots (a Crusader when the first holds
    // none), placed by the level.
    void initPlayers();
    // Binds the level's players in the class order Crusader, Wizard, Scoundrel, Bruiser to controllers
    // 1, 2, and so on through a new input layer, each with a registered player controller, then adds the
    // layer and registers its controller. Answers the number of players.
    int createPlayerControllers(bool firstLevelOfNewGame);
    // A registered monster controller for every monster of the level, then the monsters' registered
    // action chooser.
    void createMonsterControllers();
    // The HUD, then the turn engine, each registered.
    void createControllers(int numberOfPlayers);
    // While a player lives: saves the settings and, outside the tutorial, the run, then shows the title.
    void returnToTitle();
    // The track a boss's set-up chose for the level, or else the level's own, looping at 0.1.
    void setMusic();

    // The level's track: by the tutorial flag, the world and the level.
    static const char* musicFor(bool tutorial, int world, int level);
    // The boss arena of level 4 of the world; empty (a random layout) for levels 1 to 3.
    static const char* layoutFor(int world, int level);

    GameInputLayer* getInputLayer() const { return inputLayer_.get(); }
    Monster* getTutorialGuide() const { return tutorialGuide_.get(); }

private:
    void buildLevel(engine::Array* players);
    // The players arriving from the last level go into their class slots of the new one.
    void placeArrivingPlayers(engine::Array* players);
    void moveMaskOverlayToScene();
    void handOverFromPreviousScene();

    engine::RefPtr<GameInputLayer> inputLayer_;
    bool titleRequestPending_ = false;
    engine::RefPtr<Monster> tutorialGuide_;
    bool polling_ = true;
};
