/*
 * Lets a god hand heal the Crusader or smite a foe. A tick with counts left uses one up, brings
 * the sprites to the current level and, if health and chance allow, goes on to `heal` or `smite`.
 * Both remember the target weakly, set the hand's anchor and call `lowerHand`, which holds the
 * turn engine, plays the descent and runs `applyHealing` or `applyDamage` at the touch-down. A
 * separate delay gives the turns back, so each hold is paired with one release.
 */
#include "svn/effects/FaithModel.h"

#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/time/Director.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/RecordArchive.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectSprites.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kFreshCombatCounter = 2;
constexpr int kHandChance = 94;
constexpr int kHealChance = 50;
constexpr int kHandZ = 200;
constexpr int kSpotlightZ = 1;
constexpr int kParticlesZ = 2;
constexpr float kHandFadeSeconds = 0.05f;
constexpr unsigned kSpotlightHolds = 19;
constexpr float kParticlesWaitSeconds = 1.0f;
constexpr float kSmiteDamage = 100.0f;
constexpr int kSmiteAccuracy = 100;
constexpr engine::Vec2 kHealOffset(0.0f, 12.0f);
constexpr engine::Vec2 kSmiteOffset(-20.0f, 20.0f);
constexpr engine::Vec2 kHealAnchor(0.2f, 0.0f);
constexpr engine::Vec2 kSmiteAnchor(0.12f, 0.05f);
// The point of the hand's finger in its picture.
constexpr float kFingerX = 92.0f;

// Stands in for an animation that could not be made, so that Sequence and Repeat get a real action
// at that place and the closing Hide still comes.
engine::FiniteTimeAction* orNothing(engine::FiniteTimeAction* action) {
    return action != nullptr ? action : engine::DelayTime::create(0.0f);
}

}  // namespace

// `animations_` must stay declared before the sprites in the class: members are initialized in
// that order, and the spotlight and the particles take their first frame from it.
FaithModel::FaithModel()
    : animations_(VTLAnimationLoader::animationSetWithName("effects-crusader", "effects-crusader")),
      godHand_(engine::Sprite::create("GodHand.png")),
      spotlight_(spriteShowingFirstFrame("effects-crusader.png", animations_.get(), "spotlight-show")),
      healParticles_(spriteShowingFirstFrame("effects-crusader.png", animations_.get(), "heal-particles")) {
    const float width = godHand_->getContentSize().width;
    // An anchor is a fraction of the picture's size, so a picture 184 wide would give 92 / 184 =
    // 0.5; a width of 0 must not be divided by. `heal` and `smite` set their own anchors before
    // the hand is lowered.
    godHand_->setAnchorPoint(engine::Vec2(width > 0.0f ? kFingerX / width : 0.0f, 0.0f));
    spotlight_->setVisible(false);
    healParticles_->setVisible(false);
}

FaithModel* FaithModel::createFaithModel() {
    auto* model = new FaithModel();
    model->initBuffModel("Faith", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void FaithModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    // Of the model's own state only the counter is saved. The constructor makes the sprites anew,
    // and a hand on its way down is not taken up again after loading.
    archive.field("combatCounter", combatCounter_);
}

std::string FaithModel::displayDescription() {
    return "If He is pleased with your Work in Battle, your pal THE ALMIGHTY GOD will Smite your foes or "
           "Heal you.";
}

std::string FaithModel::displayIconName() {
    return "buffs-faith-large.png";
}

void FaithModel::resetCombatCounter() {
    // Set, not added: two blows between action ends still leave 2.
    combatCounter_ = kFreshCombatCounter;
}

// The draws come in a fixed order, and only once the counter and the health allow a hand: the hand's
// chance, the start of the foe scan, then the choice between healing and smiting.
void FaithModel::tickForActor(Actor* actor) {
    if (combatCounter_ <= 0 || actor == nullptr) {
        return;
    }
    // The count is used up before the other checks, so a healthy Crusader spends it too. After a
    // blow the counter goes 2, 1, 0 over two ticks, and the third returns above.
    --combatCounter_;
    VTLMap* map = VTLMap::getSharedMap();
    followLevel(map);
    // Exactly half the health is low enough: with a maximum of 45 the limit is 22.5, so 22 lets
    // the hand come and 23 does not.
    if (map == nullptr || actor->getHealth() > actor->getMaxHealth() / 2.0f || !d100Check(kHandChance)) {
        return;
    }
    Actor* foe = findFoe(actor);
    const bool wounded = actor->getHealth() < actor->getMaxHealth();
    // Drawn even when no foe was found, so the number of draws at this point does not depend on
    // the scan's result. Without a foe a wounded Crusader is healed whatever the draw says; with
    // one, the draw decides between healing him and smiting.
    const bool healChance = d100Check(kHealChance);
    GameSettings* settings = map->getSettings();
    const bool fastPlay = settings != nullptr && settings->noAnimationToggled;
    if (wounded && (healChance || foe == nullptr)) {
        heal(actor, fastPlay);
    } else if (foe != nullptr) {
        smite(foe, fastPlay);
    }
}

// The sprites belong to the level the Crusader is on: a hand left on an old level comes along.
void FaithModel::followLevel(VTLMap* map) {
    // The hand's parent speaks for all three sprites, which are added and removed together. With
    // no map they are taken off the old level and stay parentless, kept alive by the model's
    // references.
    if (godHand_->getParent() != nullptr && godHand_->getParent() != map) {
        godHand_->removeFromParent();
        spotlight_->removeFromParent();
        healParticles_->removeFromParent();
    }
    if (godHand_->getParent() == nullptr && map != nullptr) {
        map->addChild(godHand_.get(), kHandZ);
        map->addChild(spotlight_.get(), kSpotlightZ);
        map->addChild(healParticles_.get(), kParticlesZ);
        godHand_->setVisible(false);
    }
}

// The ranged mask is walked from a drawn start, wrapping around; the first living foe that is no boss
// is the one.
Actor* FaithModel::findFoe(Actor* crusader) const {
    VTLMap* map = VTLMap::getSharedMap();
    TileMask* mask = TileMask::createRangedTileMask();
    const std::vector<MapPoint>& offsets = mask->getContainedOffsets();
    const int count = static_cast<int>(offsets.size());
    if (map == nullptr || count == 0) {
        return nullptr;
    }
    // With 8 offsets and a start of 6 the walk goes 6, 7, 0, 1 and on to 5, so each offset is
    // tried once and the same direction is not preferred every time.
    const int start = randomInt(0, count - 1);
    for (int step = 0; step < count; ++step) {
        Actor* other = map->actorAtPoint(crusader->getMapPoint() +
                                         offsets[static_cast<std::size_t>((start + step) % count)]);
        // The team test also rules out the Crusader himself, should the mask contain his own cell.
        if (other != nullptr && other->getTeam() != crusader->getTeam() && !other->getIsBoss() &&
            other->getHealth() > 0.0f) {
            return other;
        }
    }
    return nullptr;
}

void FaithModel::heal(Actor* crusader, bool fastPlay) {
    target_ = crusader;
    godHand_->setAnchorPoint(kHealAnchor);
    const engine::Vec2 at = crusader->getPosition() + kHealOffset;
    spotlight_->setPosition(at);
    if (!fastPlay) {
        showHealingLights(crusader, at);
    }
    // Fast play shortens the hand's way and leaves out the lights, but the hand still comes and
    // the healing still happens at its touch-down.
    lowerHand(at, fastPlay ? HandTimings{0.2f, 0.05f, 0.2f} : HandTimings{1.0f, 1.0f, 0.5f},
              &FaithModel::applyHealing);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->dramaticMoment(0.4f, 1.0f, 0.4f);
    }
}

void FaithModel::showHealingLights(Actor* crusader, engine::Vec2 at) {
    healParticles_->setPosition(at);
    if (engine::Node* parent = healParticles_->getParent()) {
        parent->reorderChild(healParticles_.get(), crusader->getZOrder() + 1);
    }
    VTLAnimationSet* set = animations_.get();
    // The spotlight and the particles run side by side. The particles wait 1 second, which brings
    // them in about when the hand lands: 0.05 seconds of fading in plus 1 second of descent in the
    // full timings.
    spotlight_->runAction(engine::Sequence::create(
        engine::Show::create(), orNothing(animateOnce(set, "spotlight-show")),
        engine::Repeat::create(orNothing(animateOnce(set, "spotlight-hold")), kSpotlightHolds),
        orNothing(animateOnce(set, "spotlight-fade")), engine::Hide::create()));
    healParticles_->runAction(
        engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(kParticlesWaitSeconds),
                                 orNothing(animateOnce(set, "heal-particles")), engine::Hide::create()));
}

void FaithModel::smite(Actor* foe, bool fastPlay) {
    target_ = foe;
    godHand_->setAnchorPoint(kSmiteAnchor);
    playSoundEffect("BoulderCrash.wav");
    lowerHand(foe->getPosition() + kSmiteOffset,
              fastPlay ? HandTimings{0.2f, 0.05f, 0.2f} : HandTimings{0.2f, 0.2f, 0.75f},
              &FaithModel::applyDamage);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->dramaticMoment(0.2f, 1.4f, 0.4f);
    }
}

// The hand comes from half a window above the spot. The touch-down holds the model only weakly, so a
// hand left running on a level that goes keeps nothing alive; the release of the turn engine comes on
// time whatever happens at the touch-down.
void FaithModel::lowerHand(engine::Vec2 spot, HandTimings timings, void (FaithModel::*touchDown)()) {
    // With a window 768 pixels high the hand starts 384 above the spot, moves down by that much
    // and later up again by the same amount.
    const engine::Vec2 up(0.0f, engine::Director::getInstance().getWinSizeInPixels().height / 2.0f);
    godHand_->setVisible(true);
    godHand_->setPosition(spot + up);
    engine::WeakRef<FaithModel> self(this);
    godHand_->runAction(engine::Sequence::create(
        engine::FadeIn::create(kHandFadeSeconds),
        engine::MoveBy::create(timings.descent, engine::Vec2(0.0f, -up.y)),
        engine::CallFunc::create([self, touchDown]() {
            if (FaithModel* model = self.get()) {
                (model->*touchDown)();
            }
        }),
        engine::DelayTime::create(timings.pause), engine::MoveBy::create(timings.ascent, up),
        engine::FadeOut::create(kHandFadeSeconds)));
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(MessageTypeHoldTurns));
    // The two fades are not in this sum. A full healing releases the turns after 1.0 + 1.0 + 0.5 =
    // 2.5 seconds, while the hand's sequence lasts 2.6, so play resumes as the hand fades out.
    delay(timings.descent + timings.pause + timings.ascent, this, &FaithModel::doneGodHanding);
}

void FaithModel::applyHealing() {
    Actor* target = target_.get();
    if (target == nullptr) {
        return;
    }
    // Worked out at the touch-down, so health changed during the descent is counted. The gain is a
    // whole number, matching the log text: 20.5 of 50 gives 29 and leaves 49.5.
    const int gain = static_cast<int>(std::trunc(target->getMaxHealth() - target->getHealth()));
    target->setHealth(target->getHealth() + static_cast<float>(gain));
    playSoundEffect("skill-godheal.wav");
    postLogText(("The Lord did bless upon the Crusader " + std::to_string(gain) + " health").c_str());
}

// The smite comes from nowhere: nobody stands on its source cell, so the target's last attacker
// becomes none.
void FaithModel::applyDamage() {
    Actor* target = target_.get();
    if (target == nullptr) {
        return;
    }
    if (engine::Sprite* sprite = target->getSprite()) {
        sprite->setOpacity(255);
    }
    playSoundEffect("skill-godattack.wav");
    AttackInfo* info = AttackInfo::create(MapPoint(-1, -1), AttackRangeRanged, kSmiteDamage, kSmiteAccuracy,
                                          true, false, DmgTypeGodly, DirectionUp, "", MapPoint(-1, -1),
                                          "And the Lord did smote the " + target->getName(), nullptr);
    // No health is taken off here: the blow goes out as a connected attack with the foe as its
    // target.
    postAttackConnected(target, info, nullptr);
}

void FaithModel::doneGodHanding() {
    // This answers the hold posted in `lowerHand` and does not look at the target, so the turns
    // come back even if the target is gone by then.
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(MessageTypeReleaseTurns));
}
