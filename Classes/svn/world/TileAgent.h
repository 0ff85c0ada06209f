#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/DescribedObject.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/world/Actor.h"

// An effect lying on one cell of the level for a number of turns: a sprite drawn on the map, a team, a
// level and the turns left (negative: for ever). The level owns the agents, draws their sprites, tells
// them when an actor's origin cell arrives on or leaves their cell, and runs their turn end; each kind
// only decides what happens to the actor.
class TileAgent : public engine::Ref, public DescribedObject {
public:
    ~TileAgent() override;

    void initTileAgent(const std::string& name, const std::string& spriteFile,
                       const std::string& animationFile, bool sitsAboveActors, _team team, int duration,
                       int level);
    void setInitialMapPoint(MapPoint point) { location_ = point; }

    const std::string& getName() const { return name_; }
    _team getTeam() const { return team_; }
    int getLevel() const { return level_; }
    int getDuration() const { return duration_; }
    MapPoint getMapPoint() const { return location_; }
    bool getSitsAboveActors() const { return sitsAboveActors_; }
    const std::string& getSpriteFile() const { return spriteFile_; }
    const std::string& getAnimationFile() const { return animationFile_; }
    // Built on the first request.
    engine::Sprite* getSprite();

    // One turn end: a positive count of turns goes down by one, then the kind ticks with the actor
    // standing on the cell, or none.
    void turnEnded(Actor* actor);

    virtual void tick(Actor* actor) = 0;
    virtual void actorEnteredTile(Actor* actor) = 0;
    virtual void acterExitedTile(Actor* actor) = 0;

protected:
    TileAgent() = default;

    // The sprite from the sprite file, looping "idle-down" of the animation set named by the animation
    // file (the name is the set's frame prefix too).
    virtual void initSprite();
    // Posts the indirect damage message (27) for the actor, which its controller answers with the
    // death check.
    static void postIndirectDamage(Actor* actor);
    // Whether the actor fights, for now, for another side than this agent.
    bool isEnemy(const Actor* actor) const;
    // "name", "team", "level", "location", "duration", "spriteName", "spriteAnimFile",
    // "agentSitsAboveActors". The sprite is not saved; it is built again when the level shows the agent.
    void describe(RecordArchive& archive) override;

private:
    std::string name_;
    int level_ = 0;
    int duration_ = 0;
    MapPoint location_;
    _team team_ = TeamNone;
    engine::RefPtr<engine::Sprite> sprite_;
    engine::RefPtr<VTLAnimationSet> animationSet_;
    std::string spriteFile_;
    std::string animationFile_;
    bool sitsAboveActors_ = false;
};
