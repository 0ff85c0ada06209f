// Restores a boss fight from outside bytes: a boss's script record (the Genie's 20, the Dark Pope's 8 or
// Satan's 47, with the monsters it lists), then, after a line "--", the record of its arena's tile (21
// or 9). The boss's arena is built from the test fixtures as level 4 of its world, the record replaces
// the boss's script before any controller exists, the tile joins the level, and every actor's controller
// is built through the restore path, as a loaded run does. Ten ticks of the boss, ten turn ends and 60
// frames follow, with a player past each arena's trigger, before the level is torn down.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/BuffModel.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/TileAgent.h"
#include "svn/world/VTLMap.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// One boss fight. scriptType is the number the boss's script record is restored under, and a
// tileType of 0 means the arena has no tile record, which makes addRestoredTile return at once.
struct Arena {
    int scriptType;
    int tileType;
    int world;
    const char* layout;
    const char* boss;
    MapPoint playerCell;
};

// restoreScript tries these rows in order, and the first whose policy yields a buff model decides
// the layout, world, boss name and player cell for the whole input.
const Arena kArenas[] = {
    {20, 21, 1, "GenieBossLevel.map", "Genie", MapPoint(23, 19)},
    {8, 9, 2, "DarkPope.map", "Dark Pope", MapPoint(15, 23)},
    {47, 0, 3, "SatanBossLevel.map", "Satan", MapPoint(23, 33)},
};

// What the monsters' side of the game does for the scripts: a spawned monster joins the level with a
// controller, a decayed corpse leaves it, and every turn end lets the tile agents act.
class MonsterSide : public VTLController {
public:
    static MonsterSide* create() {
        auto* side = new MonsterSide();
        side->autorelease();
        return side;
    }
    void initializeDefaultRegistry() override {
        addMessageTypeToRegistry(MessageTypeAgentSpawned);
        addMessageTypeToRegistry(MessageTypeActorDecayed);
        addMessageTypeToRegistry(MessageTypeTurnEnded);
    }
    // A turn end is posted with no actor, so monster is null there. The two other branches need
    // one and do nothing when the argument is missing or is not a Monster.
    void updateWithMessage(VTLMessage* message) override {
        VTLMap* map = VTLMap::getSharedMap();
        auto* monster = dynamic_cast<Monster*>(message->objectForArg(MessageArgActor));
        if (map == nullptr) {
            return;
        }
        if (message->getType() == MessageTypeAgentSpawned && monster != nullptr) {
            map->spawnNewMonster(monster);
            ActorController* controller = ActorController::create(monster);
            controller->registerForMessages();
            // The vector keeps a reference, so the new controller lives as long as this object
            // does and not just until the autorelease pool lets go of it.
            controllers.emplace_back(controller);
        } else if (message->getType() == MessageTypeActorDecayed && monster != nullptr) {
            monster->removeFromParentAndCleanup(true);
        } else if (message->getType() == MessageTypeTurnEnded) {
            map->updateTileAgents();
        }
    }

    std::vector<engine::RefPtr<ActorController>> controllers;
};

// A fixture that cannot be read gives an empty string, not an error.
std::string fixtureText(const std::string& name) {
    return engine::FileUtils::getInstance()
        .getFileData(std::string(VTL_FIXTURES_DIR "/bosses/") + name)
        .value_or(std::string());
}

// Runs once per process, before the first input. The type registrations must precede any restore,
// and the folder must exist before a layout is written into it. The scene started at the end is
// the one each input's map is added to, so it has to be running by then.
void prepare() {
    registerCoreSerializeableTypes();
    registerWorldSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerLoopSerializeableTypes();
    registerItemsSerializeableTypes();
    ArchiveWriter::setEchoToStandardOutput(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "vantrels-boss-restore-fuzz";
    std::filesystem::create_directories(folder);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setWritablePath(folder.string());
    files.setResourceRoot(VTL_FIXTURES_DIR "/bosses");
    initItemDict();
    GameSettings* settings = getGameSettings();
    settings->inTutorial = false;
    settings->difficulty = 1;
    engine::Director& director = engine::Director::getInstance();
    director.runWithScene(engine::Scene::create());
    director.mainLoop(0.0f);
}

// The monsters a script record may list come with everything a monster carries.
ArchivePolicy scriptPolicy(int type) {
    // 34, the number monsters are saved under, is in the list because a script may hold the
    // monsters it spawned.
    return ArchivePolicy(type, {2, 17, 26, 29, 30, 32, 34, 37, 45, 51, 54, 55, 58, 59});
}

// Restores the same text under each arena's policy until one gives a BuffModel. The arena is set
// only on success, so on a null result the caller's pointer is unchanged. The caller does not own
// the result and must take a reference to keep it.
BuffModel* restoreScript(std::string_view text, const Arena*& arena) {
    for (const Arena& candidate : kArenas) {
        engine::Ref* restored = restoreObjectFromArchiveText(text, scriptPolicy(candidate.scriptType));
        // The cast gives null both when nothing was restored and when the root is some other type,
        // so both cases move on to the next arena.
        if (auto* model = dynamic_cast<BuffModel*>(restored)) {
            arena = &candidate;
            return model;
        }
    }
    return nullptr;
}

Monster* firstNamed(VTLMap* map, const std::string& name) {
    for (engine::Ref* entry : *map->getMonsters()) {
        auto* monster = static_cast<Monster*>(entry);
        if (monster->getName() == name) {
            return monster;
        }
    }
    return nullptr;
}

// Drops every model with the script's own number, so the boss ends up with exactly one script, the
// restored one. Its other buff models stay.
void replaceScript(Monster* boss, BuffModel* script) {
    engine::Array* models = boss->getBuffModels();
    // Walks from the back because a removal shifts only the later entries, which were already
    // visited. With three models it visits 2, 1, 0; with none the test fails at once.
    for (std::size_t index = models->count(); index-- > 0;) {
        if (models->objectAtIndexAs<BuffModel>(index)->getSerializeableType() ==
            script->getSerializeableType()) {
            models->removeObjectAtIndex(index);
        }
    }
    models->addObject(script);
}

void addRestoredTile(VTLMap* map, std::string_view text, int tileType) {
    if (tileType == 0 || text.empty()) {
        return;
    }
    auto* agent =
        dynamic_cast<TileAgent*>(restoreObjectFromArchiveText(text, ArchivePolicy(tileType, {29, 30})));
    // The map point comes from the record and can hold any value, so an agent off the grid is
    // dropped before the map sees it.
    if (agent != nullptr && map->isOnGrid(agent->getMapPoint())) {
        map->addTileAgent(agent);
    }
}

void post(_messageType type, engine::Ref* actor = nullptr) {
    VTLMessage* message = VTLMessage::create(type);
    message->setObjectForArg(actor, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// Builds every controller first and registers them in a second pass, so none can hear a message
// while others are still missing. The locals keep the controllers and the monsters' side alive
// through all the frames.
void play(VTLMap* map, Monster* boss) {
    std::vector<engine::RefPtr<ActorController>> controllers;
    for (const engine::RefPtr<Player>& player : map->getPlayers()) {
        if (player) {
            controllers.emplace_back(ActorController::create(player.get()));
        }
    }
    for (engine::Ref* monster : *map->getMonsters()) {
        controllers.emplace_back(ActorController::create(static_cast<Monster*>(monster)));
    }
    for (const auto& controller : controllers) {
        controller->registerForMessages();
    }
    const engine::RefPtr<MonsterSide> side = MonsterSide::create();
    side->registerForMessages();
    // The boss may die and be taken off the level while messages still name it, so a reference is
    // held until the end.
    const engine::RefPtr<Monster> heldBoss(boss);
    for (int tick = 0; tick < 10; ++tick) {
        post(MessageTypeActorActionEnded, boss);
    }
    for (int turn = 0; turn < 10; ++turn) {
        post(MessageTypeTurnEnded);
    }
    // 60 frames of 1/30 s give two seconds for timed steps.
    for (int frame = 0; frame < 60; ++frame) {
        engine::Director::getInstance().mainLoop(kFrame);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // For "abc\n--\nxyz" split is 3: the script text is the first 4 characters, its newline
    // included, and the tile text starts at 7. Without the separator the whole input is the script
    // and the tile text is empty.
    const std::size_t split = input.find("\n--\n");
    const std::string_view scriptText =
        input.substr(0, split == std::string_view::npos ? input.size() : split + 1);
    const std::string_view tileText =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 4);
    const Arena* arena = nullptr;
    const engine::RefPtr<BuffModel> script = restoreScript(scriptText, arena);
    if (script && arena != nullptr) {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        // The layout has to be in the writable folder before VTLMap::create builds the level.
        files.writeFileAtomically(files.getWritablePath() + VTLMap::kLayoutFile, fixtureText(arena->layout));
        VTLMap* map = VTLMap::create(4, arena->world);
        engine::Director::getInstance().getRunningScene()->addChild(map);
        Player* player = Player::create();
        player->setPlayerClass(PlayerClassCrusader);
        player->setMapPoint(arena->playerCell);
        map->setPlayer(player);
        map->addMonsters();
        addRestoredTile(map, tileText, arena->tileType);
        // A level without the named boss is not played, but the teardown below still runs.
        if (Monster* boss = firstNamed(map, arena->boss)) {
            replaceScript(boss, script.get());
            play(map, boss);
        }
    }
    // Runs for every input, restored or not, so that no message or shared map reaches the next
    // one.
    VTLMessageRouter::sharedMessageController()->clear();
    VTLMap::destroySharedMap();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
