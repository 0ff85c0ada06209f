/*
 * Runs an aura that pacifies actors near its bearer, once when applied and again on each tick.
 * Each round walks the ranged mask around the bearer, rolls for the actors found and hands those
 * who fail to `pacify`. That posts a temporary team change, clears the target and shows a rising
 * peace symbol. The symbols are collected in the model, which removes them when it is destroyed.
 */
#include "svn/effects/MartyrinModel.h"

#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Sprite.h"
#include "svn/core/Random.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectSprites.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kPacifyRoll = 66;
constexpr float kPacifiedTeamRise = 4.0f;
constexpr int kPacifiedTurns = 3;
constexpr int kPeaceSymbolZ = 50;
constexpr engine::Vec2 kPeaceSymbolRise(0.0f, 20.0f);
constexpr float kPeaceSymbolFadeSeconds = 0.5f;

}  // namespace

MartyrinModel::MartyrinModel()
    : mask_(TileMask::createRangedTileMask()),
      peaceSymbols_(engine::Array::create()),
      animations_(VTLAnimationLoader::animationSetWithName("effects-crusader", "effects-crusader")) {}

// The peace symbols stay until the aura ends.
MartyrinModel::~MartyrinModel() {
    // A symbol that has finished its actions is faded out but still a child of the map, as nothing
    // in its sequence removes it. This list is what finds it again.
    for (engine::Ref* symbol : *peaceSymbols_) {
        static_cast<engine::Node*>(symbol)->removeFromParent();
    }
}

MartyrinModel* MartyrinModel::createMartyrinModel(int turns) {
    auto* model = new MartyrinModel();
    model->initBuffModel("Martyrin", StackTypeReplace, turns, 1, "");
    model->autorelease();
    return model;
}

void MartyrinModel::applyToActor(Actor* actor) {
    // The base applies the buff first; the extra round then makes the cast act at once instead of
    // waiting for the first tick.
    BuffModel::applyToActor(actor);
    martyr(actor);
}

void MartyrinModel::tickForActor(Actor* actor) {
    martyr(actor);
}

// Each actor in reach costs a roll, bosses too; allies and other players are not spared.
void MartyrinModel::martyr(Actor* actor) {
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr) {
        return;
    }
    for (const MapPoint& offset : mask_->getContainedOffsets()) {
        // Mask offsets are relative, so they are added to the bearer's current cell, and the aura
        // moves with him.
        Actor* other = map->actorAtPoint(actor->getMapPoint() + offset);
        // The order matters to the random sequence: an empty cell uses no roll, while a boss uses
        // one before being spared.
        if (other != nullptr && d100Check(kPacifyRoll) && !other->getIsBoss()) {
            pacify(other);
        }
    }
}

void MartyrinModel::pacify(Actor* other) {
    // The team change travels as an ordinary buff message, so it expires by its own 3-turn
    // duration and does not depend on the aura lasting. A team value of 2 is raised by 4 to 6.
    VTLMessage* message = VTLMessage::create(MessageTypeBuffModelApplied);
    message->setObjectForArg(StatBuffModel::createStatBuffModel("team", kPacifiedTeamRise, kPacifiedTurns,
                                                                StackTypeReplace, 1, "buffs_pacify.png"),
                             MessageArgBuff);
    message->setObjectForArg(other, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
    // Cleared directly, because the team buff alone would leave the actor with the target it had
    // already chosen.
    other->setTarget(nullptr);

    engine::Sprite* symbol = engine::Sprite::create("effects-crusader.png");
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->addChild(symbol, other->getZOrder() + kPeaceSymbolZ);
    }
    symbol->setPosition(other->getPosition());
    // The rise takes its length from the animation, so both finish together before the fade
    // starts.
    const float seconds = animationDuration(animations_.get(), "peace-symbol");
    engine::FiniteTimeAction* rise = engine::MoveBy::create(seconds, kPeaceSymbolRise);
    engine::FiniteTimeAction* animation = animateOnce(animations_.get(), "peace-symbol");
    symbol->runAction(engine::Sequence::createWithTwoActions(
        animation != nullptr
            ? static_cast<engine::FiniteTimeAction*>(engine::Spawn::createWithTwoActions(animation, rise))
            : rise,
        engine::FadeOut::create(kPeaceSymbolFadeSeconds)));
    peaceSymbols_->addObject(symbol);
}
