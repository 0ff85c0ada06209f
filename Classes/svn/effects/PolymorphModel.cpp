/*
 * Swaps an actor's image and animations and later puts the old ones back. `applyToActor` has to
 * run first, since it notes the old look that `unapplyToActor` restores; both looks are saved with
 * the model, so a restored one still knows what to return to. On the way out the sprite in use
 * moves from the actor to the map to play "morph-out", and `unapplyFinished` removes it when that
 * ends.
 */
#include "svn/effects/PolymorphModel.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "svn/core/RecordArchive.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/EffectSprites.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

namespace {

// The animation sets are looked up by bare names under the resource root only.
VTLAnimationSet* lookOf(const std::string& prefix, const std::string& file) {
    return VTLAnimationLoader::animationSetWithName(prefix, file);
}

}  // namespace

PolymorphModel* PolymorphModel::createPolymorphModel(int turns, const std::string& image,
                                                     const std::string& animationPrefix,
                                                     const std::string& animationFile) {
    auto* model = new PolymorphModel();
    model->initBuffModel("Polymorph", StackTypeReplace, turns, 1, "");
    model->newImage_ = image;
    model->newAnimationPrefix_ = animationPrefix;
    model->newAnimationFile_ = animationFile;
    model->autorelease();
    return model;
}

void PolymorphModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("newSpriteName", newImage_);
    archive.field("oldSpriteName", oldImage_);
    archive.field("newSpriteAnimPrefix", newAnimationPrefix_);
    archive.field("oldSpriteAnimPrefix", oldAnimationPrefix_);
    archive.field("newSpriteAnimFile", newAnimationFile_);
    archive.field("oldSpriteAnimFile", oldAnimationFile_);
}

void PolymorphModel::applyToActor(Actor* actor) {
    if (actor == nullptr) {
        return;
    }
    // The old look must be read before `setSprite` replaces it; otherwise the actor would be given
    // the new look again at the end.
    oldAnimationFile_ = actor->getAnimationFilename();
    oldAnimationPrefix_ = actor->getAnimationPrefix();
    oldImage_ = actor->getImageFilename();
    actor->setSprite(newImage_, newAnimationPrefix_, newAnimationFile_);
    VTLAnimationSet* look = lookOf(newAnimationPrefix_, newAnimationFile_);
    if (look != nullptr && look->getAnimation("morph-in") != nullptr) {
        // Played without loop, the animation leaves the actor idle when it ends.
        actor->playAnimation("morph-in", false);
    } else {
        actor->idle();
    }
    BuffModel::applyToActor(actor);
}

void PolymorphModel::unapplyToActor(Actor* actor) {
    if (actor == nullptr) {
        BuffModel::unapplyToActor(actor);
        return;
    }
    // The look and its sprite are fetched before `setSprite` below changes them. The RefPtr keeps
    // the sprite alive once the actor lets go of it, and stays null when there is no "morph-out"
    // to play.
    VTLAnimationSet* look = lookOf(actor->getAnimationPrefix(), actor->getAnimationFilename());
    engine::Animation* morphOut = look != nullptr ? look->getAnimation("morph-out") : nullptr;
    engine::RefPtr<engine::Sprite> leaving = morphOut != nullptr ? actor->getSprite() : nullptr;
    actor->setSprite(oldImage_, oldAnimationPrefix_, oldAnimationFile_);
    actor->idle();
    VTLMap* map = VTLMap::getSharedMap();
    if (leaving && map != nullptr) {
        leavingSprite_ = leaving;
        // The sprite's position is relative to the actor, so the two are added to find its place
        // on the map: an actor at (100, 50) with its sprite at (0, 8) gives (100, 58).
        const engine::Vec2 at = actor->getPosition() + leaving->getPosition();
        leaving->removeFromParent();
        map->addChild(leaving.get(), actor->getZOrder() + 1);
        leaving->setPosition(at);
        // An animation still running from the sprite's time on the actor would otherwise change
        // its frames during "morph-out".
        leaving->stopAllActions();
        leaving->runAction(engine::Sequence::createWithTwoActions(
            animateOnce(look, "morph-out"),
            engine::CallFunc::create(this, &PolymorphModel::unapplyFinished)));
    }
    BuffModel::unapplyToActor(actor);
}

void PolymorphModel::unapplyFinished() {
    // Clearing the pointer makes a second call do nothing.
    if (leavingSprite_) {
        leavingSprite_->removeFromParent();
        leavingSprite_ = nullptr;
    }
}
