/*
 * Builds a monster from its cached definition and covers its damage and loot rolls, its death, its
 * rescaling for multiplayer and its saved record. A monster created by name is filled by the
 * definition reader, while a restored one gets its state through describe. Death runs as one
 * chain: the actor's own effects, the loot, the effects picked by name, then the optional blast,
 * which holds the turn engine until releaseTurn runs. Rescaling is relative, so the damage, the
 * health and the stored factor must change together.
 */
#include "svn/world/Monster.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/actions/Animate.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "engine/data/String.h"
#include "engine/scene/Sprite.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/ArchiveText.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/DefinitionText.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemDropping.h"
#include "svn/items/SuperItem.h"
#include "svn/world/MonsterDefinitionReader.h"
#include "svn/world/MonsterDefinitions.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kBlastDamage = 20;
constexpr int kBlastAccuracy = 100;
// Orders the blast among the level's children, whereas kDeathExplosionZ orders a burst among the
// monster's own children.
constexpr int kBlastZ = 200;
constexpr int kDeathExplosionZ = 1;
constexpr float kBlastHoldSeconds = 1.0f;

bool nameContains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The whole part of a float, held to the int range; NaN gives 0.
int truncatedToInt(float value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // The bound is 2 to the power 31 because a float cannot hold INT32_MAX exactly; this value and
    // anything above it does not fit an int.
    if (value >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int>(value);
}

// A colour part taken into 0 … 255, counting round from the top for negative values (-1 is 255).
std::uint8_t colourPart(int value) {
    // The inner remainder keeps the sign, so 256 is added and the remainder taken again: -1 gives
    // 255, and 300 gives 44, then 300, then 44.
    return static_cast<std::uint8_t>(((value % 256) + 256) % 256);
}

// A burst of the "fireball_orange" animation of a set, shown once and then hidden.
void runBurst(engine::Sprite* sprite, const char* prefix, const char* monsterName) {
    VTLAnimationSet* set = VTLAnimationLoader::animationSetWithName(prefix, "explosions");
    engine::Animation* burst = set != nullptr ? set->getAnimation("fireball_orange") : nullptr;
    if (burst == nullptr) {
        // Keyed by the prefix, so a blast that starts nine bursts reports a missing animation
        // once. The sprite is hidden at once, as it would be at the end of the burst.
        engine::logOnce(std::string("monster-burst:") + prefix,
                        "Monster %s: the explosions set (%s) has no fireball_orange", monsterName, prefix);
        sprite->setVisible(false);
        return;
    }
    sprite->runAction(
        engine::Sequence::create(engine::Animate::create(burst), engine::Hide::create(), nullptr));
}

std::string abilityKey(std::size_t index) {
    return "ability" + std::to_string(index);
}

}  // namespace

Monster* Monster::create() {
    auto* monster = new Monster();
    monster->autorelease();
    return monster;
}

Monster* Monster::createMonsterWithName(const std::string& name) {
    Monster* monster = create();
    monster->initWithName(name);
    return monster;
}

void Monster::initWithName(const std::string& name) {
    MonsterDefinitionReader(*this, monsterDefinitionNamed(name)).read();
}

// --- Definition texts ---

std::string Monster::stringForBuff(engine::Dictionary* buff) {
    engine::Dictionary* effect = dictionaryForKey(buff, "Buff");
    // A chance of 25, the name "Slow" and the parameters 3 and 2 give "25|Slow|3|2". The separator
    // is written even when a part is missing, so the parts after it keep their positions.
    std::string text = textForKey(buff, "Chance to Apply") + "|" + textForKey(effect, "Name");
    auto* parameters = effect != nullptr ? effect->objectForKeyAs<engine::Array>("Parameters") : nullptr;
    if (parameters != nullptr) {
        for (engine::Ref* parameter : *parameters) {
            auto* parameterText = engine::refAs<engine::String>(parameter);
            text += "|";
            // A parameter that is not a string becomes empty text instead of being skipped, which
            // keeps the later ones in their places.
            text += parameterText != nullptr ? parameterText->getString() : "";
        }
    }
    return text;
}

float Monster::regenAmountForStat(engine::Dictionary* regen) {
    return parseArchiveFloat(textForKey(regen, "Amount"));
}

int Monster::regenCounterForStat(engine::Dictionary* regen) {
    return intForKey(regen, "Turns");
}

// --- Rolls ---

float Monster::rollMeleeDamage() {
    // Both ends can be drawn. The range is read through the virtual getters, so a subclass that
    // overrides them changes this roll as well.
    return static_cast<float>(randomInt(getMeleeDamageMin(), getMeleeDamageMax()));
}

float Monster::rollRangedDamage() {
    return static_cast<float>(randomInt(getRangedDamageMin(), getRangedDamageMax()));
}

bool Monster::rollMeleeCrit() const {
    // d100Check takes the threshold to beat, not the chance: a crit chance of 30 is passed as 70.
    return d100Check(100 - getMeleeCritChance());
}

bool Monster::rollForItemDrop() const {
    return d100Check(100 - chanceToDropItem_);
}

SuperItem* Monster::dropItem() {
    if (itemDrops_.empty()) {
        return nullptr;
    }
    // Summed in 64 bits, so large chances cannot overflow and turn the test below around.
    long long chances = 0;
    for (const ItemDropData& drop : itemDrops_) {
        chances += drop.chanceToDrop;
    }
    // Needed before the walk: a table without a positive chance would keep it going round without
    // end.
    if (chances <= 0) {
        return nullptr;
    }
    // The start is drawn over 0 … n, both ends included, so that the draw n wraps round to the first.
    const int count = static_cast<int>(itemDrops_.size());
    // With three entries the draws 0, 1, 2 and 3 start at entries 0, 1, 2 and 0, so the first
    // entry is the start in two cases of four.
    int index = randomInt(0, count) % count;
    // Some entry has a positive chance, so every pass round the table can end the walk.
    while (!d100Check(100 - itemDrops_[static_cast<std::size_t>(index)].chanceToDrop)) {
        index = (index + 1) % count;
    }
    return itemWithName(itemDrops_[static_cast<std::size_t>(index)].itemName.c_str(), false);
}

// --- Death ---

void Monster::playDeathEffects() {
    if (hasPlayedDeathEffects()) {
        return;
    }
    // Taken before the actor's effects put on the death pose; afterwards the name would no longer
    // tell whether an Acolyte died while casting.
    const std::string animationBeforeDeath = getCurrentAnimationName();
    Actor::playDeathEffects();
    // Two stages: the monster's own chance decides whether there is loot at all, then the table
    // picks the item. The item can still be null, for instance when the table is empty.
    if (rollForItemDrop()) {
        if (SuperItem* item = dropItem()) {
            dropItemOnMap(item, getMapPoint());
        }
    }
    playNamedDeathEffects(animationBeforeDeath);
    if (explodesOnDeath_) {
        explodeOnDeath();
    }
}

void Monster::playNamedDeathEffects(const std::string& animationBeforeDeath) {
    const std::string& name = getName();
    // The first match wins and case counts: "Robot" does not contain "Bot", so both are tested. An
    // Acolyte that was not casting falls through to the later tests.
    if (nameContains(name, "Robot") || nameContains(name, "Bot") || nameContains(name, "Head") ||
        nameContains(name, "Mini Satan")) {
        monsterDeathExplosion();
    } else if (nameContains(name, "Acolyte") && nameContains(animationBeforeDeath, "cast")) {
        playAnimation("explode-right", false);
        playSoundEffect("explode-small.wav");
    } else if (nameContains(name, "Flour")) {
        playSoundEffect("Flour_Death.wav");
    } else if (nameContains(name, "Succubus") || nameContains(name, "Vandella")) {
        playSoundEffect("Succubus_Death.wav");
    }
}

void Monster::monsterDeathExplosion() {
    playSoundEffect("explode-large.wav");
    engine::Sprite* burst = engine::Sprite::create("explosions.png");
    // Added to the monster and not to the level, so the burst moves with the monster and needs no
    // cell position.
    addChild(burst, kDeathExplosionZ);
    runBurst(burst, "explosions", getName().c_str());
}

// The turn engine waits while the nine cells around the monster's origin (its own included) burst and
// every actor on them takes a blow, and goes on a second later.
void Monster::explodeOnDeath() {
    // Checked before the turns are held, so that this early return cannot leave the turn engine
    // waiting.
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        engine::log("Monster %s: no level to explode on", getName().c_str());
        return;
    }
    // Every hold needs its release: this one is answered by the delayed releaseTurn at the end. A
    // return added between the two would have to release the turns itself.
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(MessageTypeHoldTurns));
    const MapPoint origin = getMapPoint();
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const MapPoint cell = MapPointMake(origin.x + dx, origin.y + dy);
            engine::Sprite* burst = engine::Sprite::create("explosions.png");
            // The burst is placed before the cell is searched for an actor, so empty cells show it
            // too.
            burst->setPosition(VTLMap::centerOfPoint(cell));
            map->addChild(burst, kBlastZ);
            runBurst(burst, "explosion", getName().c_str());
            Actor* actor = map->actorAtPoint(cell);
            if (actor == nullptr) {
                continue;
            }
            engine::log("found actor");
            const std::string description = getName() + " exploded on " + actor->getName();
            // Each actor found gets its own attack info: 20 physical damage at accuracy 100, with
            // the monster's cell as the origin and not the cell that is hit.
            postAttackConnected(actor,
                                AttackInfo::create(origin, AttackRangeMelee, kBlastDamage, kBlastAccuracy,
                                                   false, false, DmgTypePhysical, DirectionNone, "",
                                                   MapPointMake(-1, -1), description, nullptr),
                                nullptr);
        }
    }
    // Scheduled once, after the loop, to match the single hold however many actors were hit.
    delay(kBlastHoldSeconds, this, &Monster::releaseTurn);
}

void Monster::releaseTurn() {
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(MessageTypeReleaseTurns));
}

// --- Balancing ---

void Monster::balanceForMultiplayer(float factor) {
    // A stored factor of 0 is taken as 1 to avoid dividing by zero. The scale is relative: going
    // from factor 2 to 3 multiplies by 1.5, not by 3.
    const float balancedFor = currentMultiplayerFactor_ == 0.0f ? 1.0f : currentMultiplayerFactor_;
    const float scale = factor / balancedFor;
    // Damage is kept in whole numbers, so the fraction is cut off: 5 at a scale of 1.5 becomes 7.
    // Oversized results are held to the int range.
    meleeDamageMin_ = truncatedToInt(static_cast<float>(meleeDamageMin_) * scale);
    meleeDamageMax_ = truncatedToInt(static_cast<float>(meleeDamageMax_) * scale);
    rangedDamageMin_ = truncatedToInt(static_cast<float>(rangedDamageMin_) * scale);
    rangedDamageMax_ = truncatedToInt(static_cast<float>(rangedDamageMax_) * scale);
    // Without a maximum there is no share of health to keep.
    if (getMaxHealth() > 0.0f) {
        // The share and the new maximum are worked out before setMaxHealth changes what they are
        // read from. Health 30 of 40 is a share of 0.75, and a scale of 2 makes it 60 of 80.
        const float share = getHealth() / getMaxHealth();
        const float maxHealth = getMaxHealth() * scale;
        setMaxHealth(maxHealth);
        setHealthWithOverheal(maxHealth * share);
    }
    // Stored last, as the base the next call scales from; without it a second call would apply the
    // whole factor again.
    currentMultiplayerFactor_ = factor;
}

// --- Looks ---

void Monster::setTint(int red, int green, int blue, int alpha) {
    // Only stores the values, unreduced; a sprite shows them once initializeSprite runs.
    tintR_ = red;
    tintG_ = green;
    tintB_ = blue;
    tintA_ = alpha;
}

void Monster::initializeSprite() {
    // Must come first, as the sprite fetched below is used without a null check.
    Actor::initializeSprite();
    engine::Sprite* sprite = getSprite();
    sprite->setColor(engine::Color3B{colourPart(tintR_), colourPart(tintG_), colourPart(tintB_)});
    sprite->setOpacity(colourPart(tintA_));
}

// --- Record ---

void Monster::describe(RecordArchive& archive) {
    // The same calls write and read the record, so a key that is renamed here is no longer found
    // in records saved under the old name.
    Actor::describe(archive);
    archive.field("ammoName", ammoName_);
    archive.field("explodesOnDeath", explodesOnDeath_);
    archive.field("isBeast", isBeast_);
    archive.field("intLevel", intLevel_, within(IntLevelSmart, IntLevelVegetable, IntLevelNormal));
    describeAttacks(archive);
    archive.field("itemDrops", itemDrops_);
    archive.field("chanceDropItem", chanceToDropItem_);
    describeTraits(archive);
    describeFactor(archive);
    archive.field("tintR", tintR_);
    archive.field("tintG", tintG_);
    archive.field("tintB", tintB_);
    archive.field("tintA", tintA_);
}

void Monster::describeAttacks(RecordArchive& archive) {
    // Shared by the melee and the ranged damage type, so both accept the same values.
    const auto anyDamageType = within(DmgTypePhysical, DmgTypeFire, DmgTypePhysical);
    archive.field("meleeDamageMin", meleeDamageMin_);
    archive.field("meleeDamageMax", meleeDamageMax_);
    archive.field("meleeCritMultiplier", meleeCritMultiplier_);
    archive.field("meleeCritChance", meleeCritChance_);
    archive.field("meleeDamageType", meleeDamageType_, anyDamageType);
    archive.field("meleeKnockbackRange", meleeKnockbackRange_);
    archive.field("meleeKnockbackChance", meleeKnockbackChance_);
    archive.field("meleeBackstab", meleeBackstab_);
    archive.field("meleeAttackCount", meleeAttackCount_);
    // The key is shorter than the member's name, as are the ranged keys below; the records depend
    // on the key's spelling.
    archive.field("delayBwMeleeAttacks", delayBetweenMeleeAttacks_);
    archive.field("rngDmgMin", rangedDamageMin_);
    archive.field("rngDmgMax", rangedDamageMax_);
    archive.field("rngCritPercent", rangedCritPercent_);
    archive.field("rngCritMultiplier", rangedCritMultiplier_);
    archive.field("rngDmgType", rangedDamageType_, anyDamageType);
}

// One text per trait, numbered from 0; reading stops at the first number the record lacks.
void Monster::describeTraits(RecordArchive& archive) {
    if (archive.isReading()) {
        // Cleared so that reading replaces the names already held. The blank entries added next
        // give the shared loop below something to read into.
        traitNames_.clear();
        for (std::size_t index = 0; archive.hasKey(abilityKey(index)); ++index) {
            traitNames_.emplace_back();
        }
    }
    for (std::size_t index = 0; index < traitNames_.size(); ++index) {
        archive.field(abilityKey(index), traitNames_[index]);
    }
}

void Monster::describeFactor(RecordArchive& archive) {
    archive.field("currentMultiplayerFactor", currentMultiplayerFactor_);
    // Writing stops here, so saving leaves the monster's live factor as it is.
    if (archive.isWriting()) {
        return;
    }
    // The read gives 0 for a missing key or NaN and holds an infinite value to the float range.
    const float factor = currentMultiplayerFactor_;
    // The strict upper bound also refuses an infinite factor, which arrives here as FLT_MAX.
    const bool usable = factor > 0.0f && factor < FLT_MAX;
    // A factor of 0 becomes 1 without a message, since a record that lacks the key reads the same
    // way; other unusable values are logged.
    if (!usable && factor != 0.0f) {
        engine::log("Monster: saved factor %f is no factor; balanced for 1", static_cast<double>(factor));
    }
    // Leaves a positive, finite factor for balanceForMultiplayer to divide by.
    currentMultiplayerFactor_ = usable ? factor : 1.0f;
}
