/*
 * Ends its actor's life when the buff is taken off; the countdown itself is left to the base
 * model.
 */
#include "svn/effects/LifeSpanModel.h"

#include "engine/actions/FadeOut.h"
#include "svn/core/MessagePosting.h"
#include "svn/world/Actor.h"

namespace {

constexpr float kFadeSeconds = 1.0f;

}  // namespace

LifeSpanModel* LifeSpanModel::createLifeSpanModel(int turns) {
    auto* model = new LifeSpanModel();
    model->initBuffModel("Life Span", StackTypeReplace, turns, 1, "");
    model->autorelease();
    return model;
}

void LifeSpanModel::unapplyToActor(Actor* actor) {
    if (actor == nullptr || !(actor->getHealth() > 0.0f)) {
        return;
    }
    // The fade is only for show, so an actor without a sprite still dies.
    if (engine::Sprite* sprite = actor->getSprite()) {
        sprite->runAction(engine::FadeOut::create(kFadeSeconds));
    }
    // Health must reach 0 before the next call, which reports only a dead actor.
    actor->setHealth(0.0f);
    postActorDiedIfDead(actor);
}
