/*
 * Carries out the small steps that skills share: finding a cell's actor, delivering a blow and
 * playing a one-shot effect. A blow without a victim or record still posts a step report, so a
 * turn that counts reports can go on. Effect sprites start hidden and are shown only while their
 * animation plays; a missing frame or animation is logged and skipped.
 */
#include "svn/actions/ActionSteps.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"
#include "svn/world/VTLMap.h"

// Exactly one of the two posts happens per call, which lets callers count one report per blow.
void postBlowOrReport(Actor* victim, AttackInfo* record, TurnAction* action) {
    if (victim != nullptr && record != nullptr) {
        postAttackConnected(victim, record, action);
    } else {
        postActionStepFinished();
    }
}

Actor* actorOnCell(MapPoint cell) {
    VTLMap* map = VTLMap::getSharedMap();
    // Without a current map the cell counts as empty.
    return map != nullptr ? map->actorAtPoint(cell) : nullptr;
}

engine::Sprite* createEffectSprite(const std::string& file, const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    showSheetFrame(sprite, frameName);
    // Stays hidden until playEffectOnce runs its Show step.
    sprite->setVisible(false);
    return sprite;
}

void showSheetFrame(engine::Sprite* sprite, const std::string& frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().spriteFrameByName(frameName);
    if (frame == nullptr) {
        engine::logOnce("effect-frame:" + frameName, "No sprite frame %s for an effect", frameName.c_str());
        return;
    }
    sprite->setDisplayFrame(frame);
}

void playEffectOnce(engine::Sprite* sprite, VTLAnimationSet* animations, const std::string& name) {
    // A null set and a set lacking the name are handled alike.
    engine::Animation* animation = animations != nullptr ? animations->getAnimation(name) : nullptr;
    if (sprite == nullptr || animation == nullptr) {
        engine::logOnce("effect-animation:" + name, "No effect animation %s", name.c_str());
        return;
    }
    sprite->runAction(engine::Sequence::create(engine::Show::create(), engine::Animate::create(animation),
                                               engine::Hide::create()));
}

void playEffectOnceAt(engine::Sprite* sprite, const engine::Vec2& position, VTLAnimationSet* animations,
                      const std::string& name) {
    // The null test only guards the move; playEffectOnce logs and ignores a null sprite itself.
    if (sprite != nullptr) {
        sprite->setPosition(position);
    }
    playEffectOnce(sprite, animations, name);
}
