/*
 * Builds a whole level in the constructor, then polls input once a frame until the title is asked
 * for or a newer scene takes over. The work leans on shared state: the map left by the previous
 * scene decides which level comes next, the settings hold the run record and the chosen classes,
 * and the message router links the controllers made here. Receivers are therefore registered only
 * after the router is cleared, and the opening message is posted last. Leaving for the title saves
 * the run and gives up the shared map, so the next build looks for a save instead of advancing a
 * level.
 */
#include "svn/loop/GameScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/time/Director.h"
#include "svn/core/GameArtPool.h"
#include "svn/core/Random.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/HudLayer.h"
#include "svn/interface/MaskNode.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/loop/AgentActionsController.h"
#include "svn/loop/MonsterController.h"
#include "svn/loop/PlayerController.h"
#include "svn/loop/TurnController.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/TitleScene.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLMapArchiver.h"

namespace {

// Only players present on the map use up a number: with just a Wizard and a Bruiser, the Wizard
// gets controller 1 and the Bruiser controller 2.
constexpr PlayerClass kClassOrder[] = {PlayerClassCrusader, PlayerClassWizard, PlayerClassScoundrel,
                                       PlayerClassBruiser};

struct TutorialPatron {
    MapPoint cell;
    _VTLDirection facing;
};

const TutorialPatron kTutorialBandits[] = {
    {MapPoint(7, 10), DirectionRight},
    {MapPoint(13, 12), DirectionDown},
    {MapPoint(14, 13), DirectionUp},
};

void post(_messageType type) {
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(type));
}

// The message carries the monster as its actor, so its cell is set before this call. The direction
// has to be set afterwards, because spawning changes it.
void announceSpawn(Monster* monster) {
    VTLMessage* spawned = VTLMessage::create(MessageTypeAgentSpawned);
    spawned->setObjectForArg(monster, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(spawned);
}

// The newest game scene: an older one polls no more once it is built.
engine::WeakRef<GameScene>& newestScene() {
    // A weak reference, so remembering the newest scene does not keep it alive; it reads as null
    // once that scene is gone.
    static engine::WeakRef<GameScene> scene;
    return scene;
}

}  // namespace

GameScene::GameScene(engine::Array* players) {
    init();
    handOverFromPreviousScene();
    initializeGameArtPool();
    initItemDict();
    // Nothing of the previous scene receives messages any more.
    VTLMessageRouter::sharedMessageController()->clear();
    // The tutorial ignores the arriving players and leaves the run record in the settings
    // unwritten.
    if (getGameSettings()->inTutorial) {
        initTutorial();
        return;
    }
    buildLevel(players);
}

void GameScene::handOverFromPreviousScene() {
    if (GameScene* previous = newestScene().get()) {
        previous->stopPolling();
    }
    newestScene() = this;
}

// Covers three starts: players arriving from a finished level, a saved run to restore, and a new
// game at world 1, level 1. The shared map must still be the finished level's when players arrive,
// since the next level number is worked out from it.
void GameScene::buildLevel(engine::Array* players) {
    GameSettings* settings = getGameSettings();
    int level = 1;
    int world = 1;
    if (VTLMap* left = VTLMap::getSharedMap()) {
        level = left->getLevelNum() + 1;
        world = left->getWorldNum();
        // Leaving level 4 of world 1 gives level 5, which is past the last, so the next is level 1
        // of world 2. The world number has no upper limit here.
        if (level > kLevelsPerWorld) {
            level = 1;
            ++world;
        }
        // The level and world have been read out by now; the old map must not be used after this.
        VTLMap::destroySharedMap();
        VTLMap::deleteMapFile();
    }
    settings->currentRun.world = world;
    settings->currentRun.level = level;

    VTLMap* map = VTLMapArchiver::loadMap();
    const bool resumed = map != nullptr;
    if (resumed) {
        // The run record names the level that was restored, not the one a new game would start on.
        settings->currentRun.world = map->getWorldNum();
        settings->currentRun.level = map->getLevelNum();
    } else {
        // The layout is generated before the map is created, because create is given only the
        // level and world and not the layout's name.
        VTLMap::generateRandomMap(layoutFor(world, level));
        map = VTLMap::create(level, world);
    }
    // Holds the map until the build ends, whatever the calls below do with their own references.
    engine::RefPtr<VTLMap> keep(map);
    if (players != nullptr) {
        placeArrivingPlayers(players);
        map->addMonsters();
    } else if (!resumed) {
        // A restored map skips this branch: its players and monsters are taken as the map already
        // holds them, and adding more would double them.
        initPlayers();
        map->addMonsters();
    }
    map->setScale(kLevelScale);
    addChild(map);

    // Starting buffs go only to a new game's first level. A run resumed at world 1, level 1 does
    // not receive them a second time.
    const int numberOfPlayers = createPlayerControllers(!resumed && level == 1 && world == 1);
    createMonsterControllers();
    createControllers(numberOfPlayers);
    map->centerOnPlayers();
    moveMaskOverlayToScene();
    // On a restored level the stairs are set as crumbled at once; on a new one they crumble after
    // a delay of one second, as an action run by the map itself.
    if (resumed) {
        map->setStairsCrumbled();
    } else {
        map->runAction(
            engine::Sequence::createWithTwoActions(engine::DelayTime::create(kStairsCrumbleDelay),
                                                   engine::CallFunc::create(map, &VTLMap::crumbleStairs)));
    }
    setMusic();
    // Posted after all the controllers above are registered, so that none of them misses the
    // start.
    post(MessageTypeGameBegan);
}

void GameScene::placeArrivingPlayers(engine::Array* players) {
    std::array<Player*, VTLMap::kPlayerSlots> slots{};
    for (engine::Ref* entry : *players) {
        auto* player = engine::refAs<Player>(entry);
        if (player == nullptr) {
            continue;
        }
        // 255 is fully opaque, so a sprite that was faded on the last level is visible again on
        // this one.
        if (engine::Sprite* sprite = player->getSprite()) {
            sprite->setOpacity(255);
        }
        // The class picks the slot, not the order of arrival; if two entries shared a class, the
        // later would replace the earlier.
        slots[static_cast<std::size_t>(VTLMap::slotForClass(player->getPlayerClass()))] = player;
    }
    VTLMap::getSharedMap()->addPlayersToNewMap(slots);
}

void GameScene::initPlayers() {
    GameSettings* settings = getGameSettings();
    // Only the first slot is checked, so a Crusader is added there even when a later slot holds a
    // class.
    if (settings->pcMap[0] == NoPlayerClass) {
        settings->pcMap[0] = PlayerClassCrusader;
    }
    std::array<Player*, VTLMap::kPlayerSlots> slots{};
    for (int slot = 0; slot < GameSettings::kControllerSlots; ++slot) {
        const PlayerClass playerClass = settings->pcMap[static_cast<std::size_t>(slot)];
        if (playerClass == NoPlayerClass) {
            continue;
        }
        Player* player = Player::create();
        player->initWithPlayerClass(playerClass);
        // The settings slot sets the starting cell, one step further along the diagonal each time:
        // slot 0 starts at (10, 12) and slot 2 at (12, 14). The map slot below depends on the
        // class instead.
        player->setMapPoint(MapPointMake(10 + slot, 12 + slot));
        player->setDirection(DirectionLeft);
        slots[static_cast<std::size_t>(VTLMap::slotForClass(playerClass))] = player;
    }
    VTLMap::getSharedMap()->addPlayersToNewMap(slots);
}

void GameScene::moveMaskOverlayToScene() {
    VTLMap* map = VTLMap::getSharedMap();
    // The reference keeps the mask alive between leaving its old parent and joining the scene.
    engine::RefPtr<MaskNode> mask(map->getMaskOverlay());
    if (!mask) {
        return;
    }
    if (mask->getParent() != nullptr) {
        // Cleanup is off because the mask is being moved, not discarded.
        mask->removeFromParentAndCleanup(false);
    }
    // At this depth the mask lies above the map and above the HUD, which sits at 1.
    addChild(mask.get(), kMaskZ);
}

int GameScene::createPlayerControllers(bool firstLevelOfNewGame) {
    // A second call replaces the input layer, so two layers never poll for the same scene.
    if (inputLayer_) {
        inputLayer_->removeFromParentAndCleanup(true);
    }
    inputLayer_ = GameInputLayer::create();
    VTLMap* map = VTLMap::getSharedMap();
    int numberOfPlayers = 0;
    for (PlayerClass playerClass : kClassOrder) {
        Player* player = map != nullptr ? map->getPlayer(playerClass) : nullptr;
        if (player == nullptr) {
            continue;
        }
        player->idle();
        // Counted before it is used, so controller numbers start at 1 and have no gaps.
        ++numberOfPlayers;
        inputLayer_->mapPlayerToController(player, static_cast<unsigned>(numberOfPlayers));
        PlayerController* controller = PlayerController::create(player);
        controller->setControllerNumber(numberOfPlayers);
        if (firstLevelOfNewGame) {
            controller->loadStartingBuffs();
        }
        controller->registerForMessages();
    }
    addChild(inputLayer_);
    inputLayer_->registerForMessages();
    return numberOfPlayers;
}

// Each monster controller also goes into the array handed to the action chooser, so the chooser
// knows exactly the monsters present at this moment. Without a map it gets an empty array.
void GameScene::createMonsterControllers() {
    VTLMap* map = VTLMap::getSharedMap();
    engine::Array* agents = engine::Array::create();
    if (map != nullptr) {
        for (engine::Ref* entry : *map->getMonsters()) {
            // The unchecked cast relies on the map's monster array holding nothing but monsters.
            MonsterController* controller = MonsterController::create(static_cast<Monster*>(entry));
            controller->registerForMessages();
            agents->addObject(controller);
        }
    }
    AgentActionsController::createWithAgents(agents)->registerForMessages();
}

// The number must be the one createPlayerControllers returned, since the turn engine is built with
// it. The HUD object receives messages, while the node it supplies is what joins the scene.
void GameScene::createControllers(int numberOfPlayers) {
    VTLMap* map = VTLMap::getSharedMap();
    HudLayer* hud = HudLayer::create(map != nullptr ? map->getPlayers() : HudLayer::PlayerSlots{});
    addChild(hud->getHud(), kHudZ);
    hud->registerForMessages();
    TurnController::create(numberOfPlayers)->registerForMessages();
}

void GameScene::initTutorial() {
    VTLMap* map = VTLMap::create(1, 1);
    engine::RefPtr<VTLMap> keep(map);
    map->setScale(kLevelScale);
    Player* wizard = Player::create();
    wizard->initWithPlayerClass(PlayerClassWizard);
    wizard->setMapPoint(MapPointMake(10, 12));
    wizard->setDirection(DirectionLeft);
    map->addPlayersToNewMap({wizard, nullptr, nullptr, nullptr});
    map->addMonsters();
    addChild(map);
    const int numberOfPlayers = createPlayerControllers(true);
    createControllers(numberOfPlayers);
    createMonsterControllers();
    map->centerOnPlayers();
    moveMaskOverlayToScene();
    // These monsters are made after createMonsterControllers has run, so they get no controller
    // from it; they are made known by spawn messages, which need the receivers to be registered
    // already.
    addTutorialMonsters();
    setMusic();
    post(MessageTypeGameBegan);
}

// The guide's strength, team and cell are set before its spawn is announced and its direction
// after, for the same reason as with the bandits. Only the guide is kept by the scene, for
// getTutorialGuide.
void GameScene::addTutorialMonsters() {
    Monster* guide = Monster::createMonsterWithName("Necromancer");
    guide->setArmor(100.0f);
    guide->setResistance(100.0f);
    guide->setGodlyResistance(100.0f);
    guide->setIsBoss(true);
    guide->setTeam(5.0f);
    guide->setStunned(1.0f);
    guide->setMapPoint(MapPointMake(7, 14));
    announceSpawn(guide);
    guide->setDirection(DirectionDown);
    guide->idle();
    tutorialGuide_ = guide;
    for (const TutorialPatron& patron : kTutorialBandits) {
        Monster* bandit = Monster::createMonsterWithName("Bandit");
        bandit->setMapPoint(patron.cell);
        // An even draw between two looks; the same name fills all three sprite arguments, so a
        // bandit never mixes them.
        const char* looks = randomInt(1, 2) == 1 ? "Tourist-Robes" : "Tourist-Leather";
        bandit->setSprite(looks, looks, looks);
        bandit->setStunned(1.0f);
        announceSpawn(bandit);
        // Spawning turns a monster a random way; the patrons face the way they sit.
        bandit->setDirection(patron.facing);
        bandit->idle();
    }
}

void GameScene::onEnter() {
    engine::Scene::onEnter();
    // A scene told to stop before it was entered is still scheduled here; the polling_ test in
    // updateControllers is what keeps it idle.
    schedule(engine::scheduleSelector(&GameScene::updateControllers));
}

void GameScene::stopPolling() {
    // The flag also stops a poll already under way: updateControllers tests it again after the
    // input layer returns.
    polling_ = false;
    unschedule(engine::scheduleSelector(&GameScene::updateControllers));
}

void GameScene::updateControllers(float dt) {
    if (!polling_ || !inputLayer_) {
        return;
    }
    // Handling input may lead to this scene being replaced, so it holds itself until the function
    // ends.
    engine::RefPtr<GameScene> keepAlive(this);
    inputLayer_->updateControllers(dt);
    // The layer is asked first so that it is asked on every frame; with the operands swapped, a
    // pending request would skip the call.
    titleRequestPending_ = inputLayer_->wasTitleSceneRequested() || titleRequestPending_;
    VTLMap* map = VTLMap::getSharedMap();
    const bool sceneRunning = map != nullptr && map->getRunningScenes() > 0;
    // The poll above may have built a newer scene, which clears polling_; this scene must then not
    // put the title in its place.
    if (polling_ && titleRequestPending_ && !sceneRunning) {
        titleRequestPending_ = false;
        stopPolling();
        returnToTitle();
    }
}

// Without a living player, or without a map, nothing is saved and no scene is changed.
void GameScene::returnToTitle() {
    VTLMap* map = VTLMap::getSharedMap();
    const bool anyoneAlive = map != nullptr && std::any_of(map->getPlayers().begin(), map->getPlayers().end(),
                                                           [](const engine::RefPtr<Player>& player) {
                                                               return player && player->getHealth() > 0.0f;
                                                           });
    if (!anyoneAlive) {
        return;
    }
    engine::log("Saving game settings");
    saveGameSettings();
    engine::log("checking if tutorial game");
    if (!getGameSettings()->inTutorial) {
        engine::log("Saving map");
        // Saving comes before the shared map is destroyed. If that map stayed, the next buildLevel
        // would take it for a finished level and move on by one.
        VTLMapArchiver::saveMap();
        engine::log("Destroying shared map");
        VTLMap::destroySharedMap();
    }
    engine::log("Making Title Scene");
    auto* title = new TitleScene();
    title->autorelease();
    engine::log("Replacing Scene");
    engine::Director::getInstance().replaceScene(title);
    engine::log("Replaced Scene");
}

// Called after the monsters are added, because a boss's set-up may have named the level's track.
void GameScene::setMusic() {
    VTLMap* map = VTLMap::getSharedMap();
    const int world = map != nullptr ? map->getWorldNum() : 1;
    const int level = map != nullptr ? map->getLevelNum() : 1;
    const bool bossTrack = map != nullptr && !map->getLevelMusic().empty();
    const std::string track =
        bossTrack ? map->getLevelMusic() : std::string(musicFor(getGameSettings()->inTutorial, world, level));
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.playBackgroundMusic(track, true);
    audio.setBackgroundMusicVolume(kMusicVolume);
}

const char* GameScene::musicFor(bool tutorial, int world, int level) {
    if (tutorial) {
        return "BanditHole.mp3";
    }
    static const char* const kTracks[3][3] = {
        {"BanditHole.mp3", "BanditHole2.mp3", "GenieZone.mp3"},
        {"Dungeon.mp3", "VTL-Deeper down the dungeon deep (alt piano).mp3",
         "VTL-the calm before the pope.mp3"},
        {"hell.mp3", "Hell_90sDance.mp3", "SatansHideout.mp3"},
    };
    if (world < 1 || world > 3) {
        return "BanditHole.mp3";
    }
    // Levels 1 and 2 share the first column, level 3 takes the second and level 4 the third. World
    // 2, level 3 reads row 1, column 1, the "Deeper down" track.
    const int column = level >= 4 ? 2 : (level == 3 ? 1 : 0);
    return kTracks[world - 1][column];
}

const char* GameScene::layoutFor(int world, int level) {
    if (level != kLevelsPerWorld) {
        return "";
    }
    switch (world) {
        case 1:
            return "GenieBossLevel";
        case 2:
            return "DarkPope";
        // World 3 and every later world end in this arena.
        default:
            return "SatanBossLevel";
    }
}
