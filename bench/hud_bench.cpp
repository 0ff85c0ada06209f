// HUD costs: turn ends reaching a four-player HUD whose players each stand on an item, a player's five
// menus opened and closed over and over with a full pack, gear, skills and effects, and one frame of a
// four-player HUD with a menu of each kind open, drawn into the recording renderer.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/time/Director.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/BuffModel.h"
#include "svn/interface/HudLayer.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/Skill.h"
#include "svn/loop/GameInputLayer.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

using engine::RefPtr;

// The step for both the settling frames and the timed ones.
constexpr float kFrame = 1.0f / 30.0f;
// The order fixes each player's place: the Crusader gets controller 1 and column 4, the Wizard 2
// and 7, the Scoundrel 3 and 10, the Bruiser 4 and 13.
constexpr PlayerClass kClasses[] = {PlayerClassCrusader, PlayerClassWizard, PlayerClassScoundrel,
                                    PlayerClassBruiser};

// An effect with an icon for the stats menu's list.
class IconBuff : public BuffModel {
public:
    // The index becomes part of the name, so the twenty effects in the list have different names.
    // The result is autoreleased and needs an owner before the next drain.
    static IconBuff* create(int index) {
        auto* buff = new IconBuff();
        buff->initBuffModel(("Effect " + std::to_string(index)).c_str(), StackTypeStack, -1, 1,
                            "buffs_armor.png");
        buff->autorelease();
        return buff;
    }
    int getSerializeableType() const override { return 0; }
};

// A running scene with a 30 x 30 level, the four classes on it, each on a sword, bound to controllers
// and shown by one HUD, with the HUD fixtures as resource root.
class Stage {
public:
    // The steps build on each other: the resource root is set before the sheets are loaded by bare
    // name, the scene runs before the map is added to it, and the players are on the map before
    // the HUD is made from the map's player list.
    Stage() {
        // Finds the fixtures from this source's own path: "/work/game/bench/hud_bench.cpp" is cut
        // at the last "/bench/" to "/work/game", and "/tests/fixtures/hud" is added. The path
        // handed to the compiler must therefore contain "/bench/", and the sources must still be
        // there at run time.
        const std::string source = __FILE__;
        engine::FileUtils::getInstance().setResourceRoot(source.substr(0, source.rfind("/bench/")) +
                                                         "/tests/fixtures/hud");
        for (const char* sheet : {"radial-icons.plist", "items.plist", "equip-slots.plist",
                                  "skill-icons-wizard.plist", "skill-lights.plist", "buffs.plist"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
        getGameSettings()->inTutorial = false;
        VTLMessageRouter::sharedMessageController()->clear();
        director().runWithScene(engine::Scene::create());
        // The director gets the address of a member, so the destructor has to take it back before
        // the stage's memory goes.
        director().setRenderer(&renderer);
        director().mainLoop(0.0f);
        map = VTLMap::createForLoading();
        map->setMapSize(30, 30);
        director().getRunningScene()->addChild(map.get());
        input = GameInputLayer::create();
        int column = 4;
        unsigned controller = 0;
        for (PlayerClass playerClass : kClasses) {
            Player* player = Player::create();
            player->initWithPlayerClass(playerClass, nullptr);
            player->setMapPoint(MapPoint{column, 5});
            map->setPlayer(player);
            map->addItem(itemWithName("Sword", true), MapPoint{column, 5});
            // The increment comes first, so controller numbers run from 1 to 4 and not from 0.
            input->mapPlayerToController(player, ++controller);
            column += 3;
        }
        input->registerForMessages();
        hud = HudLayer::create(map->getPlayers());
        hud->registerForMessages();
        director().getRunningScene()->addChild(hud->getHud());
        // Clears away the setup's temporary objects; what is needed later is held by the map, the
        // scene or the stage's references.
        engine::AutoreleasePool::getInstance().drain();
    }
    // The router is emptied before the HUD and input that listen to it are dropped. The renderer
    // is withdrawn from the director before it ends, since the renderer itself is destroyed only
    // after this body has run.
    ~Stage() {
        VTLMessageRouter::sharedMessageController()->clear();
        hud = nullptr;
        input = nullptr;
        map = nullptr;
        VTLMap::destroySharedMap();
        director().setRenderer(nullptr);
        director().end();
        engine::AutoreleasePool::getInstance().drain();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    static engine::Director& director() { return engine::Director::getInstance(); }
    Player* player(PlayerClass playerClass) const { return map->getPlayer(playerClass); }

    engine::RecordingRenderer renderer;
    // The destructor's body sets these three to null by hand. Left to themselves they would be
    // released after the body, too late for destroySharedMap() and the final drain.
    RefPtr<VTLMap> map;
    RefPtr<GameInputLayer> input;
    RefPtr<HudLayer> hud;
};

// The player may be null, as for a turn's end, which belongs to no single player.
void post(_messageType type, Player* player) {
    VTLMessage* message = VTLMessage::create(type);
    message->setObjectForArg(player, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// Sixteen items carried, five worn, nine skills and twenty effects.
void equipFully(Player* wizard) {
    // Each item goes into the pack first and is then put on with the slot chosen automatically;
    // the Copper Ring is listed twice because two are worn.
    for (const char* name : {"Cloth Robes", "Sword", "Kite Shield", "Copper Ring", "Copper Ring"}) {
        SuperItem* item = itemWithName(name, true);
        wizard->getInventory()->addObject(item);
        wizard->changeEquipItem(item, ItemSlotAutomatic, true);
    }
    // Emptied after the five are put on, so that the pack ends with exactly the sixteen items
    // added below.
    wizard->getInventory()->removeAllObjects();
    // Even counts give a sword and odd ones a potion, eight of each.
    for (int count = 0; count < 16; ++count) {
        wizard->getInventory()->addObject(itemWithName(count % 2 == 0 ? "Sword" : "Health Potion", true));
    }
    wizard->getSkills()->removeAllObjects();
    const char* names[] = {"Teleport",     "Fairy Blessing", "Purify",  "Health Up", "Confuse",
                           "Crystal Ball", "Wand Mastery",   "Amafyst", "Energy Up"};
    // Slots count from 1 and the names from 0, so slot 1 takes "Teleport" and slot 9 "Energy Up".
    // A new name needs a slot to go with it.
    for (int slot = 1; slot <= 9; ++slot) {
        auto* model = new TurnActionModel(names[slot - 1]);
        model->autorelease();
        model->level = 1;
        wizard->getSkills()->addObject(Skill::createSkill(wizard, names[slot - 1], 1, 3, nullptr, model,
                                                          "text", static_cast<_skillSlot>(slot), false));
    }
    // Drops the effects already on the wizard, whatever their source, so the list has exactly
    // twenty.
    wizard->getBuffModels()->removeAllObjects();
    for (int index = 0; index < 20; ++index) {
        wizard->getBuffModels()->addObject(IconBuff::create(index));
    }
}

void BM_TurnEndsToAFourPlayerHud(benchmark::State& state) {
    const int turns = static_cast<int>(state.range(0));
    Stage stage;
    for (auto _ : state) {
        // The messages of a whole iteration wait in the pool until the drain below, so the time
        // covers both their delivery and their release.
        for (int turn = 0; turn < turns; ++turn) {
            post(MessageTypeTurnEnded, nullptr);
        }
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetComplexityN(turns);
}
BENCHMARK(BM_TurnEndsToAFourPlayerHud)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_OpeningAndClosingFiveMenus(benchmark::State& state) {
    const int openings = static_cast<int>(state.range(0));
    Stage stage;
    Player* wizard = stage.player(PlayerClassWizard);
    equipFully(wizard);
    // The stage built its HUD before the wizard was equipped, so a new one is made from the full
    // state. Clearing the router drops the input layer as well, which is why it registers again
    // before the new HUD does.
    stage.hud = nullptr;
    VTLMessageRouter::sharedMessageController()->clear();
    stage.input->registerForMessages();
    stage.hud = HudLayer::create(stage.map->getPlayers());
    stage.hud->registerForMessages();
    // The menus are reached by HUD slot, so the wizard's slot is asked for rather than assumed
    // from the class order.
    const int slot = stage.hud->indexForPlayer(wizard);
    MenuResponder* menus[] = {stage.hud->getInventoryMenu(slot), stage.hud->getRadial(slot),
                              stage.hud->getSkillsMenu(slot), stage.hud->getStatsMenu(slot),
                              stage.hud->getSettingsMenu(slot)};
    // Runs parallel to the menus above: entry n has to be the request that opens menu n, as the
    // loop pairs them by index.
    const _messageType requests[] = {MessageTypeInventoryRequested, MessageTypeRadialRequested,
                                     MessageTypeSkillsMenuRequested, MessageTypeStatsMenuRequested,
                                     MessageTypeSettingsMenuRequested};
    for (auto _ : state) {
        for (int opening = 0; opening < openings; ++opening) {
            for (std::size_t menu = 0; menu < std::size(menus); ++menu) {
                // Opening goes through the router like a player's request, while the button press
                // is handed straight to the menu without a controller poll.
                post(requests[menu], wizard);
                menus[menu]->buttonPressed(OuyaButtonA);
            }
        }
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetComplexityN(openings);
}
BENCHMARK(BM_OpeningAndClosingFiveMenus)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_FrameOfAFourPlayerHudWithEveryMenuOpen(benchmark::State& state) {
    Stage stage;
    for (PlayerClass playerClass : kClasses) {
        Player* player = stage.player(playerClass);
        // Two items each give the inventory and the other menus something to show.
        player->getInventory()->addObject(itemWithName("Sword", true));
        player->getInventory()->addObject(itemWithName("Health Potion", true));
    }
    HudLayer* hud = stage.hud.get();
    // The five kinds of player menu are spread over the four slots, so slot 0 has both its
    // inventory and its settings open.
    hud->getInventoryMenu(0)->open();
    hud->getRadial(1)->open();
    hud->getSkillsMenu(2)->open();
    hud->getStatsMenu(3)->open();
    hud->getSettingsMenu(0)->open();
    // The shop gets its stock before it is opened, so that there is an item to draw.
    stage.map->getShopItems()->addObject(itemWithName("Crown", true));
    hud->getShop()->open(stage.player(PlayerClassWizard));
    // Thirty frames are one second of game time, in which the opening menus can settle before the
    // timing starts.
    for (int settle = 0; settle < 30; ++settle) {
        Stage::director().mainLoop(kFrame);
    }
    for (auto _ : state) {
        Stage::director().mainLoop(kFrame);
        benchmark::DoNotOptimize(stage.renderer.size());
    }
    // Read after the loop, so it tells how much the renderer held after the last frame. A change
    // in this number explains a change in time.
    state.counters["draws"] = static_cast<double>(stage.renderer.size());
}
BENCHMARK(BM_FrameOfAFourPlayerHudWithEveryMenuOpen)->Unit(benchmark::kMillisecond);

}  // namespace
