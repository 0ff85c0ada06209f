#pragma once

#include <span>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLMessageTypes.h"

class Monster;
class VTLAnimationSet;

// What the three boss scripts do to the shared level, the music and the bus. Without a level the
// level's part is skipped and the messages still go out, so a scene that has lost its level still
// lets the turn engine go.

// The first, or the last, monster of the level's list whose name is exactly `name`; none without one.
Monster* firstMonsterNamed(const std::string& name);
Monster* lastMonsterNamed(const std::string& name);
// The first monster whose name holds `part`.
Monster* firstMonsterNamedLike(const std::string& part);

// The fight's track, looping or once, at the level's music volume of 0.1; the level remembers it, so
// that the level's own music plays it too.
void playBossMusic(const char* track, bool loop);
void stopBossMusic();

// A message with nothing in it (53, 54, 62, 63).
void postBossMessage(_messageType type);
// A spoken line of a scene (64).
void postCutsceneText(const char* text);

// The camera leaves the players and glides to the point, in the level's own points.
void lookAt(const engine::Vec2& point);
// The camera follows the players again.
void followPlayers();

// A scene a save must not cut short begins or ends (see VTLMap::sceneBegan).
void bossSceneBegan();
void bossSceneEnded();

// Passable or not, the cells given.
void setCellsTraversable(std::span<const MapPoint> cells, bool traversable);
void openDoor(MapPoint cell);
void closeDoor(MapPoint cell);

// Shows the cached frame; a missing one leaves the sprite as it is, with a log line once.
void showFrame(engine::Sprite* sprite, const char* frameName);
// Moves the node within its parent to that draw order; nothing without a parent.
void reorderWithinParent(engine::Node* node, int zOrder);
// Plays the set's animation once on the sprite and hides it afterwards (at once when the set lacks it).
void playOnceAndHide(engine::Sprite* sprite, VTLAnimationSet* set, const char* animation);
// "fireball_orange" of the explosion set, once, then hidden; with the large blast's sound.
void burstExplosion(engine::Sprite* explosion);
