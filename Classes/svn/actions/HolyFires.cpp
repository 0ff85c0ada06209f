#include "svn/actions/HolyFires.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLDirection.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kFireZ = 1;
constexpr int kFireAboveCaster = 10;
constexpr float kDamagePerNeighbour = 5.0f;
constexpr _VTLDirection kFireballOrder[] = {DirectionUp, DirectionRight, DirectionDown, DirectionLeft};

}  // namespace

HolyFires::HolyFires()
    : animations_(VTLAnimationLoader::animationSetWithName("fire-explosion", "fire-explosion")) {
    for (engine::RefPtr<engine::Sprite>& fire : fires_) {
        fire = engine::Sprite::create("fire-explosion.png");
        if (engine::Texture* texture = fire->getTexture()) {
            texture->setAliasTexParameters();
        }
        fire->setVisible(false);
    }
}

HolyFires* HolyFires::create(Actor* actor, TurnActionModel* model) {
    return createAction<HolyFires>(actor, model);
}

float HolyFires::utilityOfExecution() {
    Actor* actor = getActor();
    return actor != nullptr && actor->getEnergy() >= static_cast<float>(getEnergyCost()) ? 1.0f : 0.0f;
}

void HolyFires::setupFireballsForExecution() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    actor->setEnergy(actor->getEnergy() - static_cast<float>(getEnergyCost()));
    fireballIndex_ = 0;
    neighbours_ = 0;
    for (std::size_t index = 0; index < fires_.size(); ++index) {
        const MapPoint cell = mapPointInDirection(actor->getMapPoint(), kFireballOrder[index]);
        if (map->actorAtPoint(cell) != nullptr) {
            ++neighbours_;
        }
        engine::Sprite* fire = fires_[index].get();
        if (fire->getParent() == nullptr) {
            map->addChild(fire, kFireZ);
        }
        fire->setPosition(VTLMap::centerOfPoint(cell));
        map->reorderChild(fire, actor->getZOrder() + kFireAboveCaster);
    }
}

void HolyFires::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    setupFireballsForExecution();
    cast(actor, this, &HolyFires::castFinished, 0.5f);
}

void HolyFires::beginExecutionNoAnimation() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    setupFireballsForExecution();
    for (std::size_t fireball = 0; fireball < fires_.size(); ++fireball) {
        nextFireball();
    }
}

// Four times a fireball, then a wait.
void HolyFires::castFinished() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    engine::FiniteTimeAction* fireballs = nullptr;
    for (std::size_t fireball = 0; fireball < fires_.size(); ++fireball) {
        engine::FiniteTimeAction* one =
            engine::Sequence::createWithTwoActions(engine::CallFunc::create(this, &HolyFires::nextFireball),
                                                   engine::DelayTime::create(kSecondsBetweenFireballs));
        fireballs = fireballs == nullptr ? one : engine::Sequence::createWithTwoActions(fireballs, one);
    }
    actor->runAction(fireballs);
}

void HolyFires::nextFireball() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr || fireballIndex_ >= static_cast<int>(fires_.size())) {
        return;
    }
    const _VTLDirection direction = kFireballOrder[fireballIndex_];
    const MapPoint cell = mapPointInDirection(actor->getMapPoint(), direction);
    playSoundEffect("skill-holyfire.wav");
    if (map->getTileAtPoint(cell)->getTraversable() || map->actorAtPoint(cell) != nullptr) {
        playEffectOnce(fires_[static_cast<std::size_t>(fireballIndex_)].get(), animations_.get(),
                       "holy-fire");
    }
    const float damage =
        static_cast<float>(neighbours_) * kDamagePerNeighbour * static_cast<float>(getModel()->level + 1);
    strikeCellOrReport(cell, this, [actor, damage, direction](Actor*) {
        return AttackInfo::create(actor->getMapPoint(), AttackRangeMelee, damage, 100, false, false,
                                  DmgTypeGodly, oppositeDirection(direction), "", MapPoint(0, 0),
                                  "Holy Fires blasted", nullptr);
    });
    if (++fireballIndex_ == static_cast<int>(fires_.size())) {
        postActionStepFinished();
        announceActorTurnEnded();
    }
}
