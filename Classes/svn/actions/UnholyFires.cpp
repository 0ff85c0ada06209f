/*
 * Rains fire on random cells of a pattern around the caster. commonSetup picks half of the
 * pattern's cells and sets fireballs_, which then serves as countdown, sprite index and end marker
 * for nextFireball. The animated path spaces the calls out with a chain of delays, while the quick
 * path makes them all in one go after a short wait. Both make as many calls as there are picked
 * cells, and the last call only closes the countdown.
 */
#include "svn/actions/UnholyFires.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kFireZ = 200;
constexpr float kDimSeconds = 0.3f;
constexpr float kHoldPerFireball = 0.1f;
constexpr float kQuickHold = 0.4f;
constexpr float kClearSeconds = 0.4f;
constexpr float kQuickStart = 0.1f;
constexpr float kHellfireDamage = 20.0f;
constexpr int kMonsterChanceOf = 4;
constexpr int kMonsterLuckyDraw = 3;

}  // namespace

UnholyFires::UnholyFires()
    : pattern_(TileMask::createUnholyFiresTileMask()),
      animations_(VTLAnimationLoader::animationSetWithName("fire-explosion", "fire-explosion")) {
    // One hidden sprite for each cell of the starting pattern. The vector's references keep them
    // alive while they have no parent yet.
    for (int cell = 0; cell < pattern_->getNumContainedOffsets(); ++cell) {
        engine::Sprite* fire = engine::Sprite::create("fire-explosion.png");
        fire->setVisible(false);
        fires_.emplace_back(fire);
    }
}

UnholyFires* UnholyFires::create(Actor* actor, TurnActionModel* model) {
    return createAction<UnholyFires>(actor, model);
}

float UnholyFires::utilityOfExecution() {
    if (dynamic_cast<Player*>(getActor()) != nullptr) {
        return 1.0f;
    }
    // Both bounds can be drawn, so a monster gets one winning value out of the five from 0 to 4.
    // Asking again draws again.
    return randomInt(0, kMonsterChanceOf) == kMonsterLuckyDraw ? 1.0f : 0.0f;
}

// Each pick starts at a random cell and steps one way round the pattern past the cells already taken.
void UnholyFires::commonSetup() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (dynamic_cast<Player*>(actor) != nullptr) {
        pattern_ = TileMask::createRangedTileMask();
    }
    // The sprites are added together, so the first one's parent tells for the whole set whether
    // they are already on the map.
    if (fires_.front()->getParent() == nullptr) {
        for (const engine::RefPtr<engine::Sprite>& fire : fires_) {
            map->addChild(fire.get(), kFireZ);
        }
    }
    const std::vector<MapPoint>& offsets = pattern_->getContainedOffsets();
    const int cells = static_cast<int>(offsets.size());
    // Half, rounded down: nine cells give four fireballs and three expected responses, because the
    // last call strikes nothing.
    fireballs_ = static_cast<int>(static_cast<float>(cells) * 0.5f);
    getModel()->numResponses = fireballs_ - 1;
    std::vector<bool> taken(offsets.size(), false);
    // A finished cast leaves one unused cell behind, which must not get into the next one.
    picked_.clear();
    for (int pick = 0; pick < fireballs_; ++pick) {
        int index = randomInt(0, cells - 1);
        const int step = randomInt(1, 2) == 1 ? 1 : -1;
        // At most half of the cells are ever taken, so the walk always finds a free one.
        while (taken[static_cast<std::size_t>(index)]) {
            // Adding the count keeps the sum from going negative: with nine cells, a step of -1
            // from 0 gives 8.
            index = (index + step + cells) % cells;
        }
        taken[static_cast<std::size_t>(index)] = true;
        // Stored as map cells, not offsets, so the targets stay put even if the caster moves
        // before they are struck.
        picked_.push_back(actor->getMapPoint() + offsets[static_cast<std::size_t>(index)]);
    }
}

void UnholyFires::beginExecution() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr) {
        return;
    }
    commonSetup();
    // The dimming holds longer for a bigger rain: four fireballs hold it for 0.4 seconds.
    map->dramaticMoment(kDimSeconds, static_cast<float>(fireballs_) * kHoldPerFireball, kClearSeconds);
    VTLAnimationSet* own = actor->getAnimationSet();
    // Casters whose animation set has a "cast-down" use the common cast; others play "unholyflame"
    // to its end before the first fireball is scheduled.
    if (own != nullptr && own->getAnimation("cast-down") != nullptr) {
        cast(actor, this, &UnholyFires::runFireballs, 0.5f);
        return;
    }
    const float flame = actor->playAnimation("unholyflame", false);
    actor->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(flame), engine::CallFunc::create(this, &UnholyFires::runFireballs)));
}

void UnholyFires::beginExecutionNoAnimation() {
    VTLMap* map = VTLMap::getSharedMap();
    if (getActor() == nullptr || map == nullptr) {
        return;
    }
    commonSetup();
    map->dramaticMoment(kDimSeconds, kQuickHold, kClearSeconds);
    delay(kQuickStart, this, &UnholyFires::runAllFireballs);
}

// As many calls as picked cells: each but the last strikes one.
void UnholyFires::runFireballs() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    engine::FiniteTimeAction* rain = nullptr;
    for (int fireball = 0; fireball < fireballs_; ++fireball) {
        engine::FiniteTimeAction* one = engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(kSecondsBetweenFireballs),
            engine::CallFunc::create(this, &UnholyFires::nextFireball));
        // Each new pair is put behind the chain so far, so the delays add up and the third call
        // comes after three intervals. Running the pairs separately would make them all fire
        // together.
        rain = rain == nullptr ? one : engine::Sequence::createWithTwoActions(rain, one);
    }
    if (rain != nullptr) {
        actor->runAction(rain);
    }
}

void UnholyFires::runAllFireballs() {
    // The loop needs its own counter because nextFireball lowers fireballs_ on each call; testing
    // a rising index against the member would stop about halfway.
    for (int fireball = fireballs_; fireball > 0; --fireball) {
        nextFireball();
    }
}

void UnholyFires::nextFireball() {
    Actor* actor = getActor();
    // The first test keeps an extra call from taking the counter below zero. Starting at four, the
    // calls leave 3, 2 and 1 and strike with those sprites; the fourth reaches 0 and returns.
    if (fireballs_ <= 0 || --fireballs_ == 0) {
        return;
    }
    const MapPoint cell = picked_.back();
    picked_.pop_back();
    playEffectOnceAt(fires_[static_cast<std::size_t>(fireballs_)].get(), VTLMap::centerOfPoint(cell),
                     animations_.get(), "unholy-fire");
    playSoundEffect("skill-holyfire.wav");
    if (actor == nullptr) {
        // Without a caster there is no attack to build, but the step is still reported because
        // numResponses counted this fireball.
        postActionStepFinished();
    } else {
        strikeCellOrReport(cell, this, [actor](Actor* victim) {
            return AttackInfo::create(actor->getMapPoint(), AttackRangeRanged, kHellfireDamage, 100, false,
                                      false, DmgTypeFire, DirectionDown, "", MapPoint(-1, -1),
                                      "Hellfire seared " + victim->getName(), nullptr);
        });
    }
    // One left means that this was the last strike, so the turn ends here and not in the empty
    // call that follows.
    if (fireballs_ == 1) {
        announceActorTurnEnded();
    }
}
