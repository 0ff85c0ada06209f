#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/LootTables.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/world/VTLMap.h"
#include "svn/world/WorldSerializeableTypes.h"

// The resources of whole levels for the game scene's tests and the scenario (tests/fixtures/flow): a
// random layout with its stairs and shop, the boss arenas and the tutorial, the world templates, a
// monster table per world for Normal (a harmless "Bandit" on level 1, a killing "Ogre" on level 2),
// monster and class definitions, items and loot, an animation set per actor, and every level's music.
// The frames the animation sets and the dressing name are made up in the sprite-frame cache, since the
// fixtures ship no sheets.
namespace flow_test {

inline void addFrames(const std::string& prefix, int count, const std::string& pattern = "%s_%02d.png") {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    engine::Texture* texture =
        engine::Texture::createWithSize(prefix + "-frames.png", engine::Size(32.0f * count, 32));
    for (int index = 1; index <= count; ++index) {
        char name[96];
        std::snprintf(name, sizeof(name), pattern.c_str(), prefix.c_str(), index);
        cache.addSpriteFrame(engine::SpriteFrame::create(
                                 texture, engine::Rect(32.0f * static_cast<float>(index - 1), 0, 32, 32)),
                             name);
    }
}

inline void addFlowFrames() {
    for (const char* prefix :
         {"Crusader-Robes", "Crusader-Chain", "Wizard-Robes", "Bruiser-Robes", "Scoundrel-Leather", "Bandit",
          "Ogre", "Necromancer", "Tourist-Robes", "Tourist-Leather", "map-overhangs"}) {
        addFrames(prefix, 23);
    }
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    engine::Texture* pictures = engine::Texture::createWithSize("flow-pictures.png", engine::Size(360, 40));
    const char* names[] = {"door_01.png",
                           "door_02.png",
                           "treasure-chest_01.png",
                           "treasure-chest_02.png",
                           "stair-overhangs_01.png",
                           "stair-overhangs_02.png",
                           "stair-overhangs_03.png",
                           "door-overhang-bandithole.png",
                           "bruiser-death-crater.png"};
    for (int index = 0; index < 9; ++index) {
        cache.addSpriteFrame(
            engine::SpriteFrame::create(pictures, engine::Rect(40.0f * static_cast<float>(index), 0, 40, 40)),
            names[index]);
    }
}

// Every saved type the run save holds, known to the object factory.
inline void registerRunTypes() {
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerItemsSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerMetaSerializeableTypes();
    registerWorldSerializeableTypes();
}

inline std::string writtenPath(const std::string& name) {
    return engine::FileUtils::getInstance().getWritablePath() + name;
}

inline void removeWritten(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove(writtenPath(name), ignored);
}

// The flow resources, fresh settings and catalogue, no run save, written layout or settings file, a clean
// bus, no scene, and every sound asked for kept in `audio`.
inline void openFlowResources(engine::RecordingAudioDevice& audio) {
    registerRunTypes();
    ArchiveWriter::setEchoToStandardOutput(false);
    VTLMessageRouter::sharedMessageController()->clear();
    engine::Director::getInstance().end();
    VTLMap::destroySharedMap();
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/flow");
    for (const std::string& name :
         {std::string(VTLMap::kRunSaveFile), std::string(VTLMap::kLayoutFile),
          std::string(VTLMap::kRunSaveFile) + ".bad", std::string(kGameSettingsFileName)}) {
        removeWritten(name);
    }
    resetGameSettings();
    resetItemDict();
    resetLootTables();
    addFlowFrames();
    GameSettings* settings = getGameSettings();
    settings->inTutorial = false;
    settings->noAnimationToggled = false;
    settings->difficulty = 1;
    settings->pcMap = {PlayerClassCrusader, NoPlayerClass, NoPlayerClass, NoPlayerClass};
    audio.clearCalls();
    engine::AudioEngine::getInstance().setDevice(&audio);
}

inline void closeFlowResources() {
    engine::AudioEngine::getInstance().setDevice(nullptr);
    VTLMessageRouter::sharedMessageController()->clear();
    engine::Director::getInstance().end();
    VTLMap::destroySharedMap();
    getGameSettings()->inTutorial = false;
    resetItemDict();
    resetLootTables();
    engine::AutoreleasePool::getInstance().drain();
    resetGameSettings();
}

}  // namespace flow_test
