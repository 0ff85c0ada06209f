// Plays the tutorial level headless from bytes: each byte is a controller report on pad 1, a typed
// character, a run of frames, or one of the messages the script listens to (a death, a skill bought,
// an item equipped, a level gained). The script's step must never go down, and every responder left
// on the Wizard's input stack must still have its menu node.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextInput.h"
#include "engine/time/Director.h"
#include "svn/actions/ActionsFactories.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/PassiveStatSkills.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameInputLayer.h"
#include "svn/loop/GameScene.h"
#include "svn/loop/LoopFactories.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/loop/MenuInputResponder.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MetaFactories.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/meta/TutorialBuffModel.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// Bounds the time one input can take. A byte costs at most 64 frames plus the one that follows it,
// so 256 bytes stay within 256 * 65 = 16640 frames.
constexpr std::size_t kMostBytes = 256;
constexpr char kTyped[] = "wasdqevcrzxf1234";

void prepare() {
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerItemsSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerMetaSerializeableTypes();
    registerWorldSerializeableTypes();
    registerPassiveStatSkills();
    registerEffectsFactories();
    registerActionsFactories();
    registerLoopFactories();
    registerMetaFactories();
    ArchiveWriter::setEchoToStandardOutput(false);
    // Finds the fixtures from the path this source was compiled under, going up from the file to
    // fuzz/ and then to the folder above it. The source tree must therefore still be in place when
    // the fuzzer runs.
    const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot((source / "tests" / "fixtures" / "flow").string());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantrels-tutorial-fuzz";
    std::filesystem::create_directories(folder);
    files.setWritablePath(folder.string());
}

// Searches the player's buffs by type and returns the first tutorial script, or null when there is
// none. The caller then plays on without the step check.
TutorialBuffModel* scriptOf(Player* wizard) {
    for (engine::Ref* model : *wizard->getBuffModels()) {
        if (auto* script = dynamic_cast<TutorialBuffModel*>(model)) {
            return script;
        }
    }
    return nullptr;
}

// The six bits stand for the four face buttons and D-pad down and up, in the entry's order; the
// rest are reported as released. 5 presses face up and face right, and 0 lets go of everything.
void report(std::uint8_t bits) {
    Java_com_cindral_VTL_VantrelsOuya_updateController(
        nullptr, nullptr, 1, (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
        (bits & 16) != 0, (bits & 32) != 0, false, false, false, false, false, false, false, 0);
}

void postWith(_messageType type, engine::Ref* object, _messageArg slot) {
    VTLMessage* message = VTLMessage::create(type);
    message->setObjectForArg(object, slot);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// The remainder by 4 picks the message, and the same number also picks the monster or item it
// carries. Just the message is posted: a reported death does not kill the monster here.
void postScriptMessage(std::uint8_t choice) {
    VTLMap* map = VTLMap::getSharedMap();
    switch (choice % 4) {
        case 0:
            // Without this check an empty level would divide by zero in the index below. With
            // three monsters, choice 8 names the one at index 8 % 3 = 2.
            if (map != nullptr && map->getNumMonsters() > 0) {
                postWith(MessageTypeActorDied,
                         map->getMonsters()->objectAtIndex(choice % map->getNumMonsters()), MessageArgActor);
            }
            break;
        case 1:
            postWith(MessageTypeSkillPurchased, engine::String::create("Teleport"), MessageArgText);
            break;
        case 2:
            // The choices that get here leave 2 or 6 when divided by 8, so 2 equips the dagger and
            // 6 the wand.
            postWith(MessageTypeItemEquipped, itemWithName(choice % 8 < 4 ? "Dagger" : "Oak Wand", true),
                     MessageArgItem);
            break;
        default:
            VTLMessageRouter::sharedMessageController()->addMessage(
                VTLMessage::create(MessageTypePlayerLeveledUp));
            break;
    }
}

// Looks through the input stack at index 0. Responders that are not menus have no node to check
// and are passed over.
bool respondersHaveTheirNodes(const GameScene* scene) {
    for (VTLInputResponder* responder : scene->getInputLayer()->getResponders(0)) {
        auto* menu = dynamic_cast<MenuInputResponder*>(responder);
        if (menu != nullptr && menu->getMenuNode() == nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    GameSettings* settings = getGameSettings();
    // The settings are global and play may change them, so both are written again for each input,
    // before the scene is made.
    settings->inTutorial = true;
    settings->pcMap = {PlayerClassWizard, NoPlayerClass, NoPlayerClass, NoPlayerClass};
    engine::Director& director = engine::Director::getInstance();
    {
        auto* scene = new GameScene(nullptr);
        scene->autorelease();
        // Keeps the scene alive even if the director replaces it. Its address then cannot be taken
        // by a new scene, and the comparison with the running scene below stays meaningful.
        engine::RefPtr<GameScene> held(scene);
        director.runWithScene(scene);
        // The first frame runs before the map, the player and the script are looked up.
        director.mainLoop(kFrame);
        VTLMap* map = VTLMap::getSharedMap();
        engine::RefPtr<Player> wizard(map != nullptr ? map->getPlayer(PlayerClassWizard) : nullptr);
        // If the map, the wizard or the script is missing, the bytes are still played and the
        // responders still checked; just the step check falls away.
        TutorialBuffModel* script = wizard ? scriptOf(wizard.get()) : nullptr;
        int step = script != nullptr ? script->getStep() : 0;
        for (std::size_t index = 0; index < size && index < kMostBytes; ++index) {
            const std::uint8_t byte = data[index];
            const std::uint8_t value = byte & 0x3f;
            // The top two bits pick the action and the low six are its value: 0x85 is action 2
            // with value 5, which runs 6 frames here and one more after the switch.
            switch (byte >> 6) {
                case 0:
                    report(value);
                    break;
                case 1: {
                    // The - 1 leaves out the string's terminator, so 16 characters remain: value
                    // 18 gives index 2, an 's'.
                    const char typed = kTyped[value % (sizeof(kTyped) - 1)];
                    engine::TextInputHook::getInstance().insertText(&typed, 1);
                    break;
                }
                case 2:
                    for (int frame = 0; frame <= value; ++frame) {
                        director.mainLoop(kFrame);
                    }
                    break;
                default:
                    postScriptMessage(value);
                    break;
            }
            // A frame follows whatever the byte did, so that the checks below see the game after
            // it had a chance to react.
            director.mainLoop(kFrame);
            // Once the level is gone or another scene runs, the rules about this script and this
            // input stack no longer apply, so the remaining bytes are dropped.
            if (VTLMap::getSharedMap() == nullptr || director.getRunningScene() != scene) {
                break;
            }
            if (script != nullptr) {
                // Staying on the same step is fine; going back stops the process, so the fuzzer
                // keeps the input.
                if (script->getStep() < step) {
                    __builtin_trap();
                }
                step = script->getStep();
            }
            if (!respondersHaveTheirNodes(scene)) {
                __builtin_trap();
            }
        }
    }
    // The block above has ended, so its references to the scene and the wizard are released before
    // this teardown. The message router is shared, and a message left in it would reach the next
    // input's level.
    VTLMessageRouter::sharedMessageController()->clear();
    director.end();
    VTLMap::destroySharedMap();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
