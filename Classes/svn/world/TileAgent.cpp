/*
 * Keeps the state that the kinds of cell effect share and runs their turn end. initTileAgent has
 * to fill the names before getSprite is first called, since the sprite and its idle animation are
 * built from them at that moment and then kept. turnEnded counts down before it ticks, and
 * describe moves the plain values to and from a record.
 */
#include "svn/world/TileAgent.h"

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"

TileAgent::~TileAgent() {
    // A looping sprite that never reached the level would otherwise be kept running for ever (its
    // action holds it); one on the level is stopped by the level, and one held by this agent alone
    // runs nothing.
    if (sprite_ && sprite_->getParent() == nullptr && sprite_->getReferenceCount() > 1) {
        sprite_->stopAllActions();
    }
}

void TileAgent::initTileAgent(const std::string& name, const std::string& spriteFile,
                              const std::string& animationFile, bool sitsAboveActors, _team team,
                              int duration, int level) {
    name_ = name;
    spriteFile_ = spriteFile;
    animationFile_ = animationFile;
    sitsAboveActors_ = sitsAboveActors;
    team_ = team;
    duration_ = duration;
    level_ = level;
}

// initSprite is virtual, so a kind's own version runs here; it has to leave sprite_ set, or the
// next call builds again.
engine::Sprite* TileAgent::getSprite() {
    if (!sprite_) {
        initSprite();
    }
    return sprite_.get();
}

void TileAgent::initSprite() {
    sprite_ = engine::Sprite::create(spriteFile_);
    animationSet_ = VTLAnimationLoader::animationSetWithName(animationFile_, animationFile_);
    engine::Animation* idle = animationSet_->getAnimation("idle-down");
    if (idle == nullptr) {
        engine::logOnce("tile-agent-idle:" + animationFile_,
                        "Tile agent %s: the animation set %s has no idle-down", name_.c_str(),
                        animationFile_.c_str());
        // The sprite stays in use as a still picture of the sprite file.
        return;
    }
    const engine::AnimationFrame* first = idle->getFrame(0);
    // The first frame is shown at once, instead of the whole sprite file, until the animation
    // takes its first step.
    if (first != nullptr && first->spriteFrame) {
        sprite_->setDisplayFrame(first->spriteFrame.get());
    }
    sprite_->runAction(engine::RepeatForever::create(engine::Animate::create(idle)));
}

void TileAgent::turnEnded(Actor* actor) {
    // A duration of 1 becomes 0 and still ticks this once; 0 and negative counts stay as they are.
    if (duration_ > 0) {
        --duration_;
    }
    tick(actor);
}

void TileAgent::postIndirectDamage(Actor* actor) {
    VTLMessage* message = VTLMessage::create(MessageTypeIndirectDamageApplied);
    message->setObjectForArg(actor, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

bool TileAgent::isEnemy(const Actor* actor) const {
    return static_cast<int>(actor->getTeam()) != team_;
}

void TileAgent::describe(RecordArchive& archive) {
    archive.field("name", name_);
    // Teams are open-ended (4 and above cannot be targeted), so any saved number is kept.
    archive.computed(
        "team", [this] { return static_cast<int>(team_); },
        [this](int team) { team_ = static_cast<_team>(team); });
    archive.field("level", level_);
    // Logged, not refused: the rest of the record is still read.
    if (archive.isReading() && !archive.hasKey("location")) {
        engine::log("Tile agent %s: the record has no cell; it lies at (0, 0)", name_.c_str());
    }
    archive.field("location", location_);
    archive.field("duration", duration_);
    archive.field("spriteName", spriteFile_);
    archive.field("spriteAnimFile", animationFile_);
    archive.field("agentSitsAboveActors", sitsAboveActors_);
}
