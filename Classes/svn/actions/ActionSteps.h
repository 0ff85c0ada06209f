#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"

class Actor;
class AttackInfo;
class TurnAction;
class VTLAnimationSet;

// Steps that many skills share.

// The blow of `action` at a cell: the actor standing there receives the record `makeRecord(actor)`
// builds (25) and reports through its controller; an empty cell reports itself at once (17). Gives the
// struck actor, or none.
template <typename MakeRecord>
Actor* strikeCellOrReport(MapPoint cell, TurnAction* action, MakeRecord makeRecord);

// Posts the blow to the victim or, without one, the step report.
void postBlowOrReport(Actor* victim, AttackInfo* record, TurnAction* action);
// The actor on the cell of the current level, or none.
Actor* actorOnCell(MapPoint cell);

template <typename MakeRecord>
Actor* strikeCellOrReport(MapPoint cell, TurnAction* action, MakeRecord makeRecord) {
    Actor* victim = actorOnCell(cell);
    postBlowOrReport(victim, victim != nullptr ? makeRecord(victim) : nullptr, action);
    return victim;
}

// A hidden sprite of the picture file showing the named sheet frame (the picture alone when the frame
// cache lacks it, with one log line).
engine::Sprite* createEffectSprite(const std::string& file, const std::string& frameName);
// Shows the named sheet frame; a frame the cache lacks leaves the sprite as it is, with one log line.
void showSheetFrame(engine::Sprite* sprite, const std::string& frameName);
// The effect sprite's step: shows, plays the animation of the set once and hides. A set without the
// animation shows nothing.
void playEffectOnce(engine::Sprite* sprite, VTLAnimationSet* animations, const std::string& name);
// The same, first placed at the point.
void playEffectOnceAt(engine::Sprite* sprite, const engine::Vec2& position, VTLAnimationSet* animations,
                      const std::string& name);
