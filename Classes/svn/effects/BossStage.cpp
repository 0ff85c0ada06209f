/*
 * Gathers the steps a boss fight is staged with: finding monsters, music, messages, camera, doors,
 * passable cells and sprite effects. Functions that touch the level fetch the shared map anew on
 * each call and do nothing to it when there is none, so callers need no check of their own.
 * Messages go through the shared router instead and do not depend on the map. Missing frames and
 * animations are logged and passed over.
 */
#include "svn/effects/BossStage.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/scene/SpriteFrameCache.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kLevelMusicVolume = 0.1f;

// Walks the level's monsters in list order and hands each name to the test. With `last` false it
// stops at the first match; with `last` true it goes on, so a later match replaces an earlier one.
template <typename Matches>
Monster* monsterWhere(Matches matches, bool last) {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return nullptr;
    }
    Monster* found = nullptr;
    for (engine::Ref* entry : *map->getMonsters()) {
        auto* monster = dynamic_cast<Monster*>(entry);
        // The cast gives null for an entry that is no Monster, and such an entry is skipped.
        if (monster != nullptr && matches(monster->getName())) {
            found = monster;
            if (!last) {
                break;
            }
        }
    }
    return found;
}

}  // namespace

Monster* firstMonsterNamed(const std::string& name) {
    return monsterWhere([&name](const std::string& candidate) { return candidate == name; }, false);
}

Monster* lastMonsterNamed(const std::string& name) {
    return monsterWhere([&name](const std::string& candidate) { return candidate == name; }, true);
}

// Matches a part of the name anywhere and respects case; an empty part is found in every name, so
// it would give the first monster.
Monster* firstMonsterNamedLike(const std::string& part) {
    return monsterWhere(
        [&part](const std::string& candidate) { return candidate.find(part) != std::string::npos; }, false);
}

void playBossMusic(const char* track, bool loop) {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.playBackgroundMusic(track, loop);
    audio.setBackgroundMusicVolume(kLevelMusicVolume);
    // The track starts with or without a level; only the remembering of it needs one.
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->setLevelMusic(track);
    }
}

void stopBossMusic() {
    engine::AudioEngine::getInstance().stopBackgroundMusic();
}

void postBossMessage(_messageType type) {
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(type));
}

void postCutsceneText(const char* text) {
    VTLMessage* message = VTLMessage::create(MessageTypeCutsceneTextRequested);
    message->setObjectForArg(engine::String::create(text), MessageArgText);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

void lookAt(const engine::Vec2& point) {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->setFocusPoint(point);
        // Setting the point is not enough: tracking has to be off as well, and it stays off until
        // followPlayers turns it on again.
        map->setTrackDefFocusPoint(false);
    }
}

void followPlayers() {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->setTrackDefFocusPoint(true);
    }
}

void bossSceneBegan() {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->sceneBegan();
    }
}

void bossSceneEnded() {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->sceneEnded();
    }
}

void setCellsTraversable(std::span<const MapPoint> cells, bool traversable) {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return;
    }
    for (MapPoint cell : cells) {
        // Cells off the grid are skipped before their tile is asked for, so a list may reach past
        // the map's edge.
        if (map->isOnGrid(cell)) {
            map->getTileAtPoint(cell)->setTraversable(traversable);
        }
    }
}

void openDoor(MapPoint cell) {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->openDoorAtLocation(cell);
    }
}

void closeDoor(MapPoint cell) {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->closeDoorAtLocation(cell);
    }
}

void showFrame(engine::Sprite* sprite, const char* frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().spriteFrameByName(frameName);
    if (frame == nullptr) {
        // The frame's name is part of the key, so each missing frame gets a log line of its own,
        // once.
        engine::logOnce(std::string("boss-frame:") + frameName, "Boss: no sprite frame %s to show",
                        frameName);
        return;
    }
    sprite->setDisplayFrame(frame);
}

void reorderWithinParent(engine::Node* node, int zOrder) {
    if (engine::Node* parent = node->getParent()) {
        parent->reorderChild(node, zOrder);
    }
}

// Hiding is the second action of a sequence, so it waits for the last frame. Without a set or the
// animation the sprite is hidden at once, and the scene does not keep a frozen picture.
void playOnceAndHide(engine::Sprite* sprite, VTLAnimationSet* set, const char* animation) {
    engine::Animation* played = set != nullptr ? set->getAnimation(animation) : nullptr;
    if (played == nullptr) {
        engine::logOnce(std::string("boss-animation:") + animation, "Boss: no animation %s to play",
                        animation);
        sprite->setVisible(false);
        return;
    }
    sprite->runAction(
        engine::Sequence::createWithTwoActions(engine::Animate::create(played), engine::Hide::create()));
}

void burstExplosion(engine::Sprite* explosion) {
    // A previous burst ended by hiding the sprite, so it must be made visible before the animation
    // can be seen again.
    explosion->setVisible(true);
    playOnceAndHide(explosion, VTLAnimationLoader::animationSetWithName("explosion", "explosions"),
                    "fireball_orange");
    playSoundEffect("explode-large.wav");
}
