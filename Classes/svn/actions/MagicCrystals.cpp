/*
 * Plans a strike on five cells in one go, then plays it out crystal by crystal. commonSetup draws
 * the cells into slots_, and a slot's index also picks its sprites in crystals_ and dust_. On the
 * animated path castFinished queues the falls and each landing calls crystalImpacted, which hands
 * the next filled slot to strikeSlot; the other path calls strikeSlot directly. impacts_ counts
 * empty slots during setup and filled ones as they strike, so reaching kSlots marks the last blow
 * and ends the turn.
 */
#include "svn/actions/MagicCrystals.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/time/Director.h"
#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kCrystalZ = 100;
constexpr int kDustZ = 2;
constexpr float kDropInterval = 0.3f;
constexpr float kFadeInSeconds = 0.2f;
constexpr float kFallSeconds = 0.4f;
constexpr float kFadeOutSeconds = 0.4f;
constexpr unsigned kFlashes = 5;
constexpr float kBuriedSeconds = 0.5f;
constexpr float kBuryFadeSeconds = 0.3f;
constexpr float kDamagePerLevel = 10.0f;
constexpr float kTriple = 3.0f;

}  // namespace

MagicCrystals::MagicCrystals()
    : flashes_(VTLAnimationLoader::animationSetWithName("effects-fairy", "effects-fairy")),
      puffs_(VTLAnimationLoader::animationSetWithName("dust", "dust")) {}

MagicCrystals* MagicCrystals::create(Actor* actor, TurnActionModel* model) {
    MagicCrystals* crystals = createAction<MagicCrystals>(actor, model);
    crystals->setPrimaryMask(TileMask::createRangedTileMask());
    return crystals;
}

float MagicCrystals::utilityOfExecution() {
    Actor* actor = getActor();
    return actor != nullptr && actor->getEnergy() >= static_cast<float>(getEnergyCost()) ? 1.0f : 0.0f;
}

// Called once a cell is known to take a crystal, so a cast that drops none makes no sprites. Both
// lists are filled for all slots at once, because a later setup may fill slots that this one
// leaves empty.
void MagicCrystals::initSprites() {
    VTLMap* map = VTLMap::getSharedMap();
    if (!crystals_.empty() || map == nullptr) {
        return;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        engine::Sprite* crystal = createEffectSprite("effects-fairy.png", "effects-fairy_29.png");
        map->addChild(crystal, kCrystalZ);
        crystals_.emplace_back(crystal);
        engine::Sprite* dust = createEffectSprite("dust.png", "dust_01.png");
        map->addChild(dust, kDustZ);
        dust_.emplace_back(dust);
    }
}

// Relies on a map and an actor being there, which both execution methods test before they call
// commonSetup.
bool MagicCrystals::takesCrystal(MapPoint cell) const {
    VTLMap* map = VTLMap::getSharedMap();
    const bool floorOrActor =
        map->getTileAtPoint(cell)->getTraversable() || map->actorAtPoint(cell) != nullptr;
    return floorOrActor && cell != getActor()->getMapPoint();
}

// The cells are drawn in a random order; each draws its triple-damage flag as it is drawn. When none
// takes a crystal nothing will fall to end the action, so it ends here.
void MagicCrystals::commonSetup() {
    Actor* actor = getActor();
    window_ = engine::Director::getInstance().getWinSizeInPixels();
    // Both counters go back to zero before the slots are drawn, because the loop below already
    // counts the empty ones.
    impacts_ = 0;
    nextToStrike_ = 0;
    const MapPoint target = getTargetLocation();
    actor->setDirection(dominantDirectionToPoint(actor->getMapPoint(), target));
    actor->setEnergy(actor->getEnergy() - static_cast<float>(getEnergyCost()));
    std::vector<MapPoint> candidates = {target, target + MapPoint(-1, 0), target + MapPoint(1, 0),
                                        target + MapPoint(0, 1), target + MapPoint(0, -1)};
    // At level 2 the chance is 10 + 5 x 2 = 20 percent, so the check below is given 80; a lower
    // threshold passes more often.
    const int tripleChance = 10 + 5 * getModel()->level;
    bool anyCrystal = false;
    for (Slot& slot : slots_) {
        // Picking and then erasing keeps a cell from being drawn twice. The highest index shrinks
        // from 4 to 0 over the five slots, so the last draw still finds one cell.
        const auto picked = candidates.begin() + randomInt(0, static_cast<int>(candidates.size()) - 1);
        const MapPoint cell = *picked;
        candidates.erase(picked);
        if (!takesCrystal(cell)) {
            // The (0, 0) marker makes the later loops pass over this slot. Counting it here lets
            // impacts_ still reach five: with two empty slots, the three strikes take it from 2 to
            // 5.
            slot = Slot{MapPoint(0, 0), false};
            ++impacts_;
            postActionStepFinished();
            continue;
        }
        slot = Slot{cell, d100Check(100 - tripleChance)};
        anyCrystal = true;
        initSprites();
        engine::Sprite* crystal = crystals_[static_cast<std::size_t>(&slot - slots_.data())].get();
        // The FadeOut of an earlier cast leaves the sprite at opacity 0, and the unanimated path
        // has no FadeIn to bring it back.
        crystal->setOpacity(255);
        // castFinished's MoveBy and the subtraction in beginExecutionNoAnimation take off this
        // same half window height, which is what lands the crystal on the centre of the cell.
        crystal->setPosition(VTLMap::centerOfPoint(cell) + engine::Vec2(0.0f, window_.height / 2.0f));
    }
    if (!anyCrystal) {
        announceActorTurnEnded();
    }
}

// If no cell takes a crystal, commonSetup has already ended the turn; the cast is still started,
// and castFinished then finds nothing to drop.
void MagicCrystals::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    cast(actor, this, &MagicCrystals::castFinished, 0.5f);
}

void MagicCrystals::castFinished() {
    int falling = 0;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].cell == MapPoint(0, 0)) {
            continue;
        }
        ++falling;
        engine::Sprite* crystal = crystals_[slot].get();
        // Only filled slots are counted, so an empty one leaves no gap in the rhythm. The first
        // crystal waits 0.3 s and the second 0.6 s; after 0.2 s of fade-in and 0.4 s of fall they
        // land at 0.9 s and 1.2 s.
        const float wait = kDropInterval * static_cast<float>(falling);
        crystal->runAction(engine::Sequence::create(
            engine::DelayTime::create(wait), engine::Show::create(), engine::FadeIn::create(kFadeInSeconds),
            engine::EaseSineIn::create(
                engine::MoveBy::create(kFallSeconds, engine::Vec2(0.0f, -window_.height / 2.0f))),
            engine::CallFunc::create(this, &MagicCrystals::crystalImpacted),
            engine::FadeOut::create(kFadeOutSeconds), engine::Hide::create()));
        // Runs beside the fall with the same wait, so the flashing starts as the crystal appears.
        // A missing animation costs only the flashing, since the strike hangs on the other
        // sequence.
        if (engine::Animation* flash =
                flashes_->getAnimation(slots_[slot].tripleDamage ? "flash-red" : "flash-pink")) {
            crystal->runAction(engine::Sequence::createWithTwoActions(
                engine::DelayTime::create(wait),
                engine::Repeat::create(engine::Animate::create(flash), kFlashes)));
        }
    }
}

// The crystals land in slot order.
void MagicCrystals::crystalImpacted() {
    // The callback carries no slot number, so the next filled slot is found here. That is right
    // only while the crystals share one fall time and start in slot order; a different timing for
    // one of them would strike the wrong cell.
    while (nextToStrike_ < slots_.size() && slots_[nextToStrike_].cell == MapPoint(0, 0)) {
        ++nextToStrike_;
    }
    if (nextToStrike_ < slots_.size()) {
        strikeSlot(nextToStrike_++);
    }
}

void MagicCrystals::strikeSlot(std::size_t slot) {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    const Slot& struck = slots_[slot];
    playSoundEffect("skill-magiccrystals.wav");
    ++impacts_;
    if (map != nullptr) {
        playEffectOnceAt(dust_[slot].get(),
                         engine::Vec2(static_cast<float>(struck.cell.x * tileSize()),
                                      static_cast<float>(struck.cell.y * tileSize())),
                         puffs_.get(), map->getWorldNum() == 1 ? "poof-bandithole" : "poof-dungeon");
    }
    // The victim is looked up at the moment of impact, so an actor who has left since the cells
    // were drawn is missed and one who has stepped in is hit.
    Actor* victim = actorOnCell(struck.cell);
    if (actor != nullptr && victim != nullptr && victim->getPlayerCanTarget()) {
        // At level 2 a plain hit does 10 x 2 = 20 and a triple one 60.
        const float damage =
            kDamagePerLevel * static_cast<float>(getModel()->level) * (struck.tripleDamage ? kTriple : 1.0f);
        postAttackConnected(
            victim,
            AttackInfo::create(actor->getMapPoint(), AttackRangeMelee, damage, 100, struck.tripleDamage,
                               false, DmgTypeMagic, DirectionUp, "", MapPoint(-1, -1),
                               "Crystal cludged " + victim->getName(), nullptr),
            this);
    } else {
        postActionStepFinished();
    }
    // Tested after the report above, so the last cell's report goes out before the end of the
    // turn.
    if (impacts_ == kSlots) {
        announceActorTurnEnded();
    }
}

// The strikes all happen within this call and the last one ends the turn; the sprites, put
// straight onto their cells, fade out afterwards without holding anything up.
void MagicCrystals::beginExecutionNoAnimation() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].cell == MapPoint(0, 0)) {
            continue;
        }
        engine::Sprite* crystal = crystals_[slot].get();
        crystal->setPosition(crystal->getPosition() - engine::Vec2(0.0f, window_.height / 2.0f));
        engine::Animation* bury =
            flashes_->getAnimation(slots_[slot].tripleDamage ? "bury-red" : "bury-pink");
        engine::FiniteTimeAction* fade = engine::FadeOut::create(kBuryFadeSeconds);
        crystal->runAction(engine::Sequence::create(
            engine::Show::create(), engine::DelayTime::create(kBuriedSeconds),
            bury != nullptr ? engine::Spawn::createWithTwoActions(fade, engine::Animate::create(bury)) : fade,
            engine::Hide::create()));
        strikeSlot(slot);
    }
    actor->idle();
}
