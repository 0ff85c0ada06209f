/*
 * Measures what a Player costs to set up, to take through ended actions, to save as archive text
 * and to restore from it. Each benchmark first calls prepare(), because the resource root, the
 * registered types and the item dictionary are shared by the whole process. Saving and restoring
 * both start from loadedPlayer(), and the restore reads text that ArchiveWriter has just produced.
 * The loops drain the shared autorelease pool themselves, which keeps one iteration's leftovers
 * out of the next one's time.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/PassiveStatSkills.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/Skill.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Player.h"

namespace {

// The four-class file and the item files of the tests' players, settings of the benchmark's own.
void prepare() {
    // The lambda runs on the first call alone; the library may enter a benchmark function several
    // times while it settles the iteration count, and later calls return at once.
    static const bool prepared = [] {
        const std::string source = __FILE__;
        engine::FileUtils& files = engine::FileUtils::getInstance();
        // Cuts the source path at its last /bench/, so /a/bench/players_bench.cpp gives
        // /a/tests/fixtures/players whatever the working directory.
        files.setResourceRoot(source.substr(0, source.rfind("/bench/")) + "/tests/fixtures/players");
        std::string writable = (std::filesystem::temp_directory_path() / "vtl-players-bench-XXXXXX").string();
        if (mkdtemp(writable.data()) != nullptr) {
            files.setWritablePath(writable);
        }
        getGameSettings()->difficulty = 1;
        getGameSettings()->inTutorial = false;
        registerCoreSerializeableTypes();
        registerLoopSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerItemsSerializeableTypes();
        Player::registerSerializeableType();
        registerPassiveStatSkills();
        ArchiveWriter::setEchoToStandardOutput(false);
        initItemDict();
        return true;
    }();
    (void)prepared;
}

// The argument is the PlayerClass value itself. Destruction is timed along with set-up, since the
// reference is dropped and the pool drained inside the loop.
void BM_SetUpPlayer(benchmark::State& state) {
    prepare();
    const auto playerClass = static_cast<PlayerClass>(state.range(0));
    for (auto _ : state) {
        engine::RefPtr<Player> player = Player::create();
        player->initWithPlayerClass(playerClass);
        benchmark::DoNotOptimize(player.get());
        player = nullptr;
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetLabel(stringForPlayerClass(playerClass));
}
BENCHMARK(BM_SetUpPlayer)
    ->Arg(PlayerClassBruiser)
    ->Arg(PlayerClassCrusader)
    ->Arg(PlayerClassScoundrel)
    ->Arg(PlayerClassWizard)
    ->Unit(benchmark::kMicrosecond);

// A Wizard carrying what its set-up gives it, its controllers rebuilt and registered, ending its actions.
// It is kept fed, so that every stretch of ends regenerates alike.
void BM_ActionEnds(benchmark::State& state) {
    prepare();
    const int ends = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The router is shared by the process, so it is cleared before the player is built and
        // again after the run, to keep one iteration's state from reaching the next.
        VTLMessageRouter::sharedMessageController()->clear();
        engine::RefPtr<Player> player = Player::create();
        player->initWithPlayerClass(PlayerClassWizard);
        engine::RefPtr<ActorController> controller = ActorController::create(player.get());
        controller->registerForMessages();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
        for (int end = 0; end < ends; ++end) {
            VTLMessage* message = VTLMessage::create(MessageTypeActorActionEnded);
            message->setObjectForArg(player.get(), MessageArgActor);
            VTLMessageRouter::sharedMessageController()->addMessage(message);
            player->setBelly(100.0f);
            // Drains after every 64th end to bound how many messages wait in the pool. With 1000
            // ends that is 15 drains covering 960, and the drain after the loop, still timed,
            // takes the last 40.
            if (end % 64 == 63) {
                engine::AutoreleasePool::getInstance().drain();
            }
        }
        engine::AutoreleasePool::getInstance().drain();
        state.PauseTiming();
        // The controller was made from a bare player pointer, so it is let go first.
        controller = nullptr;
        player = nullptr;
        VTLMessageRouter::sharedMessageController()->clear();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.SetComplexityN(ends);
}
BENCHMARK(BM_ActionEnds)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// 16 carried items, 5 worn, 9 skills and 20 buff models.
Player* loadedPlayer() {
    // The player comes back as a bare pointer; both callers put it in a RefPtr before they drain
    // the pool.
    Player* player = Player::create();
    player->initWithPlayerClass(PlayerClassWizard);
    for (const char* name : {"Gold Ring", "Silver Ring", "Kite Shield"}) {
        player->changeEquipItem(itemWithName(name, false), ItemSlotAutomatic, true);
    }
    const char* carried[] = {"Sword",        "Short Sword",   "Great Sword", "Battle Staff", "Dagger",
                             "Chain Mail",   "Leather Armor", "Light Plate", "Copper Ring",  "Health Potion",
                             "Roasted Food", "Heal Meal",     "Sleepy Dart", "Rotten Food"};
    for (const char* name : carried) {
        player->getInventory()->addObject(itemWithName(name, false));
    }
    for (const char* name : {"Teleport", "Purify", "Confuse", "Crystal Ball", "Amafyst"}) {
        player->getSkills()->addObject(Skill::createSkill(player, name, 1, 3, nullptr,
                                                          TurnActionModel::buildPlayerSkillTaM(name), "",
                                                          SkillSlotStat1, false));
    }
    // Tops the list up instead of adding a fixed number: with 2 models present it adds 18, whose
    // third arguments run from 7 to 24, and with 20 or more it adds none.
    for (int buff = static_cast<int>(player->getBuffModels()->count()); buff < 20; ++buff) {
        player->getBuffModels()->addObject(StatBuffModel::createStatBuffModel(
            "armor", 1.0f, 5 + buff, StackTypeStack, 1, "buffs_armor.png"));
    }
    return player;
}

const ArchivePolicy& playerPolicy() {
    static const ArchivePolicy policy(40, {5,  6,  12, 14, 22, 23, 25, 27, 28, 29, 30, 35, 37, 39,
                                           42, 45, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 61, 63});
    return policy;
}

void BM_SavePlayer(benchmark::State& state) {
    prepare();
    engine::RefPtr<Player> player = loadedPlayer();
    engine::AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        ArchiveWriter writer;
        benchmark::DoNotOptimize(writer.buildArchiveText(player.get()));
        engine::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_SavePlayer)->Unit(benchmark::kMicrosecond);

void BM_RestorePlayer(benchmark::State& state) {
    prepare();
    std::string text;
    {
        // The block ends the life of this reference and its writer, so just the text is carried
        // into the timed loop.
        engine::RefPtr<Player> player = loadedPlayer();
        ArchiveWriter writer;
        text = writer.buildArchiveText(player.get());
    }
    engine::AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        engine::RefPtr<engine::Ref> root = restoreObjectFromArchiveText(text, playerPolicy());
        auto* player = dynamic_cast<Player*>(root.get());
        // A null root and a root of another type both end here; the library requires leaving the
        // loop after SkipWithError.
        if (player == nullptr) {
            state.SkipWithError("the saved player did not restore");
            break;
        }
        player->postLoadInit();
        // The bare player pointer only borrows from root and must not be used past this line.
        root = nullptr;
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_RestorePlayer)->Unit(benchmark::kMicrosecond);

}  // namespace
