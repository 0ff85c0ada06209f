/*
 * Keeps an actor's state and shows it on screen: stats with their limits, inventory, summons, the
 * saved record, sprite, blood, shadow, buff icons and health bar. Stats can also be reached by
 * name through one table of member function pointers. On loading, describe fills the fields first
 * and postLoadInit then builds the sprite from the restored file names; on saving, preSave has to
 * run before describe. Animations that play once return to idle, and idle does nothing at zero
 * health, which leaves a dead actor on its last frame.
 */
#include "svn/world/Actor.h"

#include <array>
#include <cstdint>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Hide.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/scene/Texture.h"
#include "svn/core/Random.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/BuffModel.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/meta/GameSettings.h"

namespace {

// How long the health bar shows after a change.
constexpr float kHealthBarSeconds = 1.0f;

// One stat under up to four spellings. Unused name places are null and are skipped by the search;
// the getter may be null too, for a stat that can only be set.
struct StatRow {
    std::array<const char*, 4> names;
    Actor::StatGetter getter;
    Actor::StatSetter setter;
};

// setHealth is overloaded, so the cast is needed to pick the one-argument form that fits
// StatSetter.
const Actor::StatSetter kPlainSetHealth = static_cast<Actor::StatSetter>(&Actor::setHealth);

// The by-name table, searched in order; the first row holding the exact name wins.
const std::array<StatRow, 26>& statRows() {
    static const std::array<StatRow, 26> rows{{
        {{"health", "Health"}, &Actor::getHealth, kPlainSetHealth},
        {{"maxHealth", "maxhealth"}, &Actor::getMaxHealth, &Actor::setMaxHealth},
        {{"energy", "Energy"}, &Actor::getEnergy, &Actor::setEnergy},
        {{"maxEnergy", "maxenergy"}, &Actor::getMaxEnergy, &Actor::setMaxEnergy},
        {{"armor", "Armor"}, &Actor::getArmor, &Actor::setArmor},
        {{"resistance", "Resistance", "Magic Resistance", "magicResist"},
         &Actor::getResistance,
         &Actor::setResistance},
        {{"accuracy", "Accuracy"}, &Actor::getAccuracy, &Actor::setAccuracy},
        {{"belly", "Belly"}, &Actor::getBelly, &Actor::setBelly},
        {{"maxbelly", "maxBelly"}, &Actor::getMaxBelly, &Actor::setMaxBelly},
        {{"strength", "Strength"}, &Actor::getStrength, &Actor::setStrength},
        {{"team", "Team"}, &Actor::getTeam, &Actor::setTeam},
        {{"heavyarms", "HeavyArms"}, &Actor::getHeavyArms, &Actor::setHeavyArms},
        {{"chanceToBlock", "chancetoblock"}, &Actor::getChanceToBlock, &Actor::setChanceToBlock},
        {{"marksman", "Marksman"}, &Actor::getMarksman, &Actor::setMarksman},
        {{"lives", "Lives"}, &Actor::getLives, &Actor::setLives},
        {{"immobilized", "Immobilized"}, &Actor::getImmobilized, &Actor::setImmobilized},
        {{"stunned", "Stunned"}, &Actor::getStunned, &Actor::setStunned},
        {{"maxBackstabCounter"}, nullptr, &Actor::setMaxBackstabCounter},
        {{"critBonus", "critbonus"}, &Actor::getCritBonus, &Actor::setCritBonus},
        {{"meleeBonus", "meleebonus"}, &Actor::getMeleeBonus, &Actor::setMeleeBonus},
        {{"meleeAttackCleaves", "meleeattackcleaves"},
         &Actor::getMeleeAttackCleaves,
         &Actor::setMeleeAttackCleaves},
        {{"ironStomach", "ironstomach"}, &Actor::getIronStomach, &Actor::setIronStomach},
        {{"onlyAffectingSelf", "onlyaffectingself"},
         &Actor::getOnlyAffectingSelf,
         &Actor::setOnlyAffectingSelf},
        {{"behaviour", "Behaviour", "Behavior", "behavior"}, &Actor::getBehaviourF, &Actor::setBehaviourF},
        {{"undead", "Undead"}, &Actor::getUndeadF, &Actor::setUndeadF},
        {{"skillCredits", "skillPoints"}, &Actor::getSkillPoints, &Actor::setSkillPoints},
    }};
    return rows;
}

const StatRow* rowForStat(const std::string& name) {
    for (const StatRow& row : statRows()) {
        for (const char* rowName : row.names) {
            if (rowName != nullptr && name == rowName) {
                return &row;
            }
        }
    }
    return nullptr;
}

// Turns a plain number into a behaviour; anything outside BehaviourMelee to BehaviourNone becomes
// BehaviourMelee, so the cast below only sees values in range.
_behaviour behaviourFromValue(int value) {
    if (value < BehaviourMelee || value > BehaviourNone) {
        return BehaviourMelee;
    }
    return static_cast<_behaviour>(value);
}

}  // namespace

// Gives null for an unknown name and also for maxBackstabCounter, which has no getter, so callers
// have to check before calling through it.
Actor::StatGetter Actor::getterForStat(const std::string& name) {
    const StatRow* row = rowForStat(name);
    return row != nullptr ? row->getter : nullptr;
}

// The result is never null, as each row has a setter and an unknown name gets setEnergy. An
// unknown name therefore can't be told from energy here; getterForStat gives null for it.
Actor::StatSetter Actor::setterForStat(const std::string& name) {
    const StatRow* row = rowForStat(name);
    return row != nullptr ? row->setter : &Actor::setEnergy;
}

// The arrays exist from the start, so the loops over them need no null check. The main sprite
// isn't made here, because it depends on file names that arrive later through setSprite or a
// record.
Actor::Actor()
    : summons_(engine::Array::create()),
      buffModels_(engine::Array::create()),
      turnActionModels_(engine::Array::create()),
      inventory_(engine::Array::create()),
      fist_(itemWithName("Fist", false)),
      moveModel_(makeMoveTurnActionModel()),
      passModel_(makePassTurnActionModel()),
      buffIcons_(engine::Array::create()) {
    createBloodSprite();
}

Actor::~Actor() = default;

void Actor::setFistItem(SuperItem* fist) {
    fist_ = fist;
}

// --- Setters with rules ---

void Actor::setHealth(float health) {
    setHealth(health, false);
}

void Actor::setHealth(float health, bool showBar) {
    const float oldHealth = health_;
    // Only the upper end is capped. A negative value is kept as it is, so code asking whether the
    // actor is dead should test for zero or less.
    health_ = health > maxHealth_ ? maxHealth_ : health;
    // A remainder below one point counts as none: 0.4 becomes 0. The early return also means that
    // a drop to zero doesn't start the health bar.
    if (health_ >= 0.0f && health_ < 1.0f) {
        health_ = 0.0f;
        return;
    }
    if (health_ != oldHealth && showBar) {
        healthBarTimer_ = kHealthBarSeconds;
    }
}

// Skips both the cap and the rounding down to zero. The surplus lasts until the next setHealth or
// setMaxHealth, which cut it back to the maximum.
void Actor::setHealthWithOverheal(float health) {
    health_ = health;
}

void Actor::setMaxHealth(float maxHealth) {
    if (maxHealth > maxHealth_) {
        // A raise is also given as health: 30 of 40 with a new maximum of 50 becomes 40 of 50.
        // This has to happen before maxHealth_ is overwritten, since the difference needs the old
        // value.
        health_ += maxHealth - maxHealth_;
    }
    maxHealth_ = maxHealth;
    if (health_ > maxHealth_) {
        health_ = maxHealth_;
    }
}

void Actor::setEnergy(float energy) {
    energy_ = energy > maxEnergy_ ? maxEnergy_ : energy;
    if (energy_ < 0.0f) {
        energy_ = 0.0f;
    }
}

void Actor::setMaxEnergy(float maxEnergy) {
    if (maxEnergy > maxEnergy_) {
        // As with health, a raise fills by the same amount: 5 of 10 with a new maximum of 15
        // becomes 10 of 15.
        energy_ += maxEnergy - maxEnergy_;
    }
    maxEnergy_ = maxEnergy < 0.0f ? 0.0f : maxEnergy;
}

void Actor::setBelly(float belly) {
    belly_ = belly > maxBelly_ ? maxBelly_ : belly;
}

void Actor::setMaxBelly(float maxBelly) {
    const float oldMax = maxBelly_;
    // The new maximum is stored first because setBelly caps against it: 60 of 100 raised to 120
    // gives 80, and a full 100 can reach 120. Lowering the maximum leaves belly_ alone until the
    // next setBelly.
    maxBelly_ = maxBelly;
    if (maxBelly > oldMax) {
        setBelly(belly_ + (maxBelly - oldMax));
    }
}

void Actor::setOriginalTeam(_team team) {
    originalTeam_ = team;
    team_ = team;
}

// Takes a float so that it fits the by-name table. The fraction is cut off, so 2.9 counts as 2,
// before the range check.
void Actor::setBehaviourF(float behaviour) {
    behaviour_ = behaviourFromValue(static_cast<int>(behaviour));
}

// The actor's own armour plus that of the shield and armour item; a missing piece adds nothing.
float Actor::getTotalArmor() const {
    float total = armor_;
    if (SuperItem* shield = getShield()) {
        total += static_cast<float>(shield->getArmor());
    }
    if (SuperItem* armorItem = getArmorItem()) {
        total += static_cast<float>(armorItem->getArmor());
    }
    return total;
}

float Actor::getTotalResistance() const {
    float total = magRes_;
    if (SuperItem* shield = getShield()) {
        total += static_cast<float>(shield->getMagicResistance());
    }
    if (SuperItem* armorItem = getArmorItem()) {
        total += static_cast<float>(armorItem->getMagicResistance());
    }
    return total;
}

bool Actor::rollBlock() const {
    SuperItem* shield = getShield();
    // Callers are expected to roll only for an actor with a shield. Where the assertion doesn't
    // stop the program, a missing shield counts as a chance of 0.
    VTL_ASSERT(shield != nullptr);
    const int shieldChance = shield != nullptr ? shield->getChanceToBlock() : 0;
    // The check is given what remains of 100: an own chance of 10 and a shield chance of 25 pass
    // 65.
    return d100Check(100 - (chanceToBlock_ + shieldChance));
}

void Actor::addSummon(Actor* summon) {
    if (summon == nullptr) {
        return;
    }
    // Links both ways: the summon learns its summoner, and the array here keeps the summon alive.
    summon->setSummoner(this);
    summons_->addObject(summon);
}

// --- Inventory ---

SuperItem* Actor::findStackableMatch(SuperItem* item) const {
    // Only the incoming item is asked whether it stacks; the carried one is matched by its name
    // without the count, so stacks of different sizes still meet. The first match wins.
    if (!item->isStackable()) {
        return nullptr;
    }
    for (engine::Ref* entry : *inventory_) {
        auto* carried = static_cast<SuperItem*>(entry);
        if (carried->getDisplayNameWithoutCount() == item->getDisplayNameWithoutCount()) {
            return carried;
        }
    }
    return nullptr;
}

bool Actor::canAddItemToInventory(SuperItem* item) const {
    if (item == nullptr) {
        return false;
    }
    // Gold and items that join a stack take up no new entry, so they fit even when the inventory
    // is full.
    if (item->getDisplayNameWithoutCount() == "Gold" || findStackableMatch(item) != nullptr) {
        return true;
    }
    return static_cast<int>(inventory_->count()) < maxInvSize_;
}

// Doesn't look at maxInvSize_ itself, so callers that care about the limit ask
// canAddItemToInventory first. Only the last path keeps the item object; for gold and stacks just
// its count is taken over.
void Actor::addItemToInventory(SuperItem* item) {
    if (item == nullptr) {
        return;
    }
    if (item->getDisplayNameWithoutCount() == "Gold") {
        gold_ += item->getCount();
        return;
    }
    if (SuperItem* carried = findStackableMatch(item)) {
        carried->setCount(carried->getCount() + item->getCount());
        return;
    }
    inventory_->addObject(item);
}

// --- Record ---

void Actor::describe(RecordArchive& archive) {
    // The same calls serve reading and writing, so a new field needs adding in one place only. The
    // quoted names identify the fields in the record, and changing one cuts it off from records
    // already saved.
    Placeable::describe(archive);
    describeStats(archive);
    describeRelations(archive);
    describeItemsAndCounters(archive);
}

void Actor::describeStats(RecordArchive& archive) {
    archive.field("animationFilename", animationFilename_);
    archive.field("imageFilename", imageFilename_);
    archive.field("animationPrefix", animationPrefix_);
    archive.field("health", health_);
    archive.field("maxHealth", maxHealth_);
    archive.field("energy", energy_);
    archive.field("maxEnergy", maxEnergy_);
    archive.field("hpRegenAmt", hpRegenAmt_);
    archive.field("hpRegenCounter", hpRegenCounter_);
    archive.field("epRegenAmt", epRegenAmt_);
    archive.field("epRegenCounter", epRegenCounter_, savedAsFloat);
    archive.field("strength", strength_);
    archive.field("accuracy", accuracy_);
    archive.field("armor", armor_);
    archive.field("magRes", magRes_);
    archive.field("godRes", godRes_);
    archive.field("fRes", fRes_);
    archive.field("onlyAffectingSelf", onlyAffectingSelf_);
    archive.field("flying", flying_);
    archive.field("hasFlyingEvasionBonus", hasFlyingEvasionBonus_);
    archive.field("bleeds", bleeds_);
    archive.field("undead", undead_);
    archive.field("playerCanTarget", playerCanTarget_);
    archive.field("direction", direction_, within(DirectionUp, DirectionNone, DirectionDown));
    archive.field("name", name_);
    archive.field("skillPoints", skillPoints_);
}

void Actor::describeRelations(RecordArchive& archive) {
    archive.field("tamLoader", turnActionModels_, holding<TurnActionModel>);
    // The target itself isn't part of the record. Reading drops the old one, and what remains of
    // it is targetPoint_, which preSave filled in.
    if (archive.isReading()) {
        target_.reset();
    }
    // (-1, -1) stands for no target, the same value preSave stores when there is none.
    archive.field("targetPoint", targetPoint_, whenMissing(MapPointMake(-1, -1)));
    archive.field("pointOfInterest", pointOfInterest_);
    archive.field("behaviour", behaviour_, within(BehaviourMelee, BehaviourNone, BehaviourMelee));
    archive.field("team", team_);
    archive.field("originalTeam", originalTeam_);
    archive.field("buffs", buffModels_, holding<BuffModel>);
    archive.field("inv", inventory_, holding<SuperItem>);
}

// "weapon", "armorItem" and "shield" of an actor are always empty, and an empty object writes nothing.
void Actor::describeItemsAndCounters(RecordArchive& archive) {
    archive.field("maxInvSize", maxInvSize_);
    archive.field("gold", gold_);
    archive.field("xpValue", xpValue_);
    archive.computed(
        "fist", [this] { return fist_; },
        [this](const engine::RefPtr<SuperItem>& fist) {
            // A record without a fist leaves the one from the constructor in place, so reading
            // never clears fist_.
            if (fist) {
                fist_ = fist;
            }
        });
    archive.field("meleeAttackCleaves", meleeAttackCleaves_);
    archive.field("ironStomach", ironStomach_);
    archive.field("belly", belly_);
    archive.field("maxBelly", maxBelly_);
    archive.field("level", level_, savedAsFloat);
    archive.field("heavyArms", heavyArms_, savedAsFloat);
    archive.field("marksman", marksman_);
    archive.field("chanceToBlock", chanceToBlock_);
    // Read through restoreSummons rather than straight into the array, so that each summon gets
    // its summoner set again.
    archive.computed(
        "summons", [this] { return summons_; },
        [this](const engine::RefPtr<engine::Array>& summons) { restoreSummons(summons); }, holding<Actor>);
    archive.field("numLives", numLives_);
    archive.field("backstabCounter", backstabCounter_);
    archive.field("maxBackstabCounter", maxBackstabCounter_);
    archive.field("immobilized", immobilized_);
    archive.field("stunned", stunned_);
    archive.field("critBonus", critBonus_);
    archive.field("meleeBonus", meleeBonus_);
    archive.field("hasBeenPickpocketed", hasBeenPickpocketed_);
    archive.field("hasShadow", hasShadow_);
    archive.field("isBoss", isBoss_);
}

void Actor::restoreSummons(const engine::RefPtr<engine::Array>& summons) {
    // Emptied first, so that reading replaces the list instead of adding to it.
    summons_->removeAllObjects();
    for (engine::Ref* entry : *summons) {
        auto* summon = static_cast<Actor*>(entry);
        // The array retains its entries, so an actor listed in its own summons would hold a
        // reference to itself and not be released.
        if (summon == this) {
            engine::log("Actor: a record naming itself as its own summon is skipped");
            continue;
        }
        addSummon(summon);
    }
}

void Actor::preSave() {
    Actor* target = target_.get();
    // Turns the live target into a map position, which can be written to the record. Without this
    // step the record would carry the position from an earlier save.
    targetPoint_ = target != nullptr ? target->getMapPoint() : MapPointMake(-1, -1);
    for (engine::Ref* entry : *inventory_) {
        static_cast<SuperItem*>(entry)->preSave();
    }
}

void Actor::postLoadInit() {
    for (engine::Ref* entry : *inventory_) {
        static_cast<SuperItem*>(entry)->postLoadInit();
    }
    if (fist_) {
        fist_->postLoadInit();
    }
    // Needs the image and animation names that describe has read. idle comes after it because it
    // plays on the new sprite, in the restored direction and only with health left.
    initializeSprite();
    idle();
}

// --- Presentation ---

namespace {

// The bar shows for one second after a change, and this is the part of it spent fading.
constexpr float kHealthBarFadeSeconds = 0.5f;
constexpr float kHealthBarWidth = 20.0f;
constexpr float kHealthBarHeight = 6.0f;
constexpr int kSpriteZ = 0;
constexpr int kBloodZ = 1;
constexpr int kIconZ = 10;

// Left-facing animations are the right-facing ones flipped: "idle-left" gives "idle-right" with
// mirrored set to true. Other names come back unchanged with mirrored false.
std::string rightFacingName(const std::string& name, bool& mirrored) {
    const std::size_t left = name.find("-left");
    mirrored = left != std::string::npos;
    if (!mirrored) {
        return name;
    }
    std::string replaced = name;
    replaced.replace(left, 5, "-right");
    return replaced;
}

engine::Color4F barColour(int r, int g, int b, float opacity) {
    return engine::Color4F{r / 255.0f, g / 255.0f, b / 255.0f, opacity};
}

}  // namespace

// The blood sprite is a child of the actor, not of the main sprite, so it outlasts a change of
// sprite and the clearing of children in playDeathEffects. It stays hidden until runBloodAnimation
// shows it.
void Actor::createBloodSprite() {
    bloodSprite_ = engine::Sprite::create("blood.png");
    bloodSprite_->setVisible(false);
    addChild(bloodSprite_.get(), kBloodZ);
    bloodAnimationSet_ = VTLAnimationLoader::animationSetWithName("blood", "blood");
}

void Actor::initializeSprite() {
    engine::Sprite* old = getSprite();
    if (old != nullptr && old->getParent() != nullptr) {
        old->setVisible(false);
        old->removeFromParentAndCleanup(false);
    }
    // The stored action belongs to the old sprite. Kept, it would make playAnimation ask the new
    // sprite to stop an action it never ran.
    runningAnimation_ = nullptr;
    engine::Sprite* sprite = engine::Sprite::create(imageFilename_ + ".png");
    if (engine::Texture* texture = sprite->getTexture()) {
        // Turns off smoothing, so that scaled pixel art keeps hard edges.
        texture->setAliasTexParameters();
    }
    setSpriteNode(sprite);
    animationSet_ = VTLAnimationLoader::animationSetWithName(animationPrefix_, animationFilename_);
    // Needs animationSet_, so it follows the load. It comes before the size is read, so that the
    // position and the shadow are worked out with the idle frame in place.
    showFirstIdleFrame();
    addChild(sprite, kSpriteZ);
    // Lifts the sprite by a quarter of its height, 8 for one 32 high.
    sprite->setPosition(0.0f, sprite->getContentSize().height / 4.0f);
    buildShadow();
}

void Actor::showFirstIdleFrame() {
    engine::Animation* idleDown = animationNamed("idle-down");
    const engine::AnimationFrame* first = idleDown != nullptr ? idleDown->getFrame(0) : nullptr;
    if (first != nullptr && first->spriteFrame) {
        getSprite()->setDisplayFrame(first->spriteFrame.get());
    }
}

void Actor::buildShadow() {
    // The shadow hangs on the main sprite, so a new sprite needs a new shadow. The old one is
    // dropped even when hasShadow_ has since been turned off.
    shadowSprite_ = nullptr;
    if (!hasShadow_) {
        return;
    }
    engine::Sprite* sprite = getSprite();
    shadowSprite_ = engine::Sprite::create("shadow.png");
    const float width = sprite->getContentSize().width;
    shadowSprite_->setPosition(width / 2.0f, flying_ ? 0.0f : 15.0f);
    // A negative z order draws the shadow behind its parent sprite.
    sprite->addChild(shadowSprite_.get(), -1);
}

void Actor::setSprite(const std::string& imageFilename, const std::string& animationPrefix,
                      const std::string& animationFilename) {
    imageFilename_ = imageFilename;
    animationPrefix_ = animationPrefix;
    animationFilename_ = animationFilename;
    initializeSprite();
}

engine::Animation* Actor::animationNamed(const std::string& name) const {
    engine::Animation* animation = animationSet_ ? animationSet_->getAnimation(name) : nullptr;
    if (animation == nullptr) {
        const std::string set = animationFilename_ + "/" + animationPrefix_;
        // The key holds both set and name, so a missing animation is logged once and not on each
        // attempt to play it.
        engine::logOnce("actor-animation:" + set + ":" + name, "Actor %s: the animation set %s has no %s",
                        name_.c_str(), set.c_str(), name.c_str());
    }
    return animation;
}

// Returns the length in seconds so that a caller can wait for the animation, or 0 when nothing
// could be played.
float Actor::playAnimation(const std::string& name, bool loop) {
    bool mirrored = false;
    const std::string played = rightFacingName(name, mirrored);
    engine::Sprite* sprite = getSprite();
    engine::Animation* animation = sprite != nullptr ? animationNamed(played) : nullptr;
    if (animation == nullptr) {
        // Only a play-once request falls back to idle. idle itself plays a loop through this
        // method, so falling back for a missing loop would recurse without end.
        if (!loop) {
            idle();
        }
        return 0.0f;
    }
    sprite->setFlipX(mirrored);
    engine::ActionInterval* animate = engine::Animate::create(animation);
    engine::Action* action = nullptr;
    if (loop) {
        action = engine::RepeatForever::create(animate);
    } else {
        // The callback at the end brings the actor back to its idle loop. After a death animation
        // idle returns at once, and the last frame stays.
        action = engine::Sequence::create(animate, engine::CallFunc::create(this, &Actor::idle), nullptr);
    }
    // Stops just the previous animation and leaves other actions on the sprite running. It must
    // come before the pointer is overwritten, or two animations would set frames in turn.
    if (runningAnimation_) {
        sprite->stopAction(runningAnimation_.get());
    }
    runningAnimation_ = action;
    sprite->runAction(action);
    // Holds the name after mirroring, so "block-left" is remembered as "block-right".
    currentAnimationName_ = played;
    return animation->getDuration();
}

void Actor::idle() {
    if (health_ <= 0.0f) {
        return;
    }
    playAnimation(appendDirectionToString("idle-", direction_), true);
}

void Actor::blockToDirection(_VTLDirection direction) {
    const bool animate =
        !getGameSettings()->noAnimationToggled && direction >= DirectionUp && direction <= DirectionLeft;
    // Set even when no animation plays, and before one starts, so that the idle loop following the
    // block faces the new way. DirectionNone lies outside the tested range and gets no block
    // animation.
    setDirection(direction);
    if (animate) {
        playAnimation(appendDirectionToString("block-", direction), false);
    }
}

void Actor::runBloodAnimation(const char* name) {
    engine::Animation* animation = bloodAnimationSet_ ? bloodAnimationSet_->getAnimation(name) : nullptr;
    if (animation == nullptr) {
        engine::logOnce(std::string("actor-blood:") + name, "Actor: the blood set has no %s", name);
        return;
    }
    // Showing and hiding are part of the sequence, so the sprite is visible only while the
    // animation runs.
    bloodSprite_->runAction(engine::Sequence::create(
        engine::Show::create(), engine::Animate::create(animation), engine::Hide::create(), nullptr));
}

void Actor::showBloodSpurt() {
    runBloodAnimation("spurt");
}

void Actor::showCriticalBloodSpurt() {
    runBloodAnimation("criticalspurt");
}

void Actor::playDeathEffects() {
    // The flag lets the effects run once per actor, however often this is called. Health should be
    // zero or below by then, as otherwise idle takes over when the death animation ends.
    if (deathEffectsPlayed_) {
        return;
    }
    deathEffectsPlayed_ = true;
    if (engine::Sprite* sprite = getSprite()) {
        // Removes what hangs on the main sprite, the shadow among it, which is why shadowSprite_
        // is cleared next. Blood and buff icons are children of the actor and stay.
        sprite->removeAllChildrenWithCleanup(true);
    }
    shadowSprite_ = nullptr;
    // An actor without a direction falls facing down, so that a direction is there to name the
    // animation.
    const _VTLDirection facing = direction_ == DirectionNone ? DirectionDown : direction_;
    playAnimation(appendDirectionToString("dead-", facing), false);
}

void Actor::addBuffIcon(engine::Sprite* icon) {
    if (icon == nullptr) {
        return;
    }
    // An icon added twice keeps its one place in the row.
    if (!buffIcons_->containsObject(icon)) {
        buffIcons_->addObject(icon);
    }
    if (icon->getParent() != nullptr) {
        // A node can have only one parent, so the icon is taken off the old one before it is added
        // here.
        icon->removeFromParentAndCleanup(true);
    }
    addChild(icon, kIconZ);
    refreshBuffIconPositions();
}

void Actor::removeBuffIcon(engine::Sprite* icon) {
    if (icon == nullptr || !buffIcons_->containsObject(icon)) {
        return;
    }
    // The parent and the array may hold the last references. This one keeps the icon alive until
    // it has left both.
    engine::RefPtr<engine::Sprite> keep(icon);
    removeChild(icon, true);
    buffIcons_->removeObject(icon);
    refreshBuffIconPositions();
}

void Actor::refreshBuffIconPositions() {
    if (buffIcons_->count() == 0) {
        return;
    }
    auto* last = static_cast<engine::Sprite*>(buffIcons_->objectAtIndex(buffIcons_->count() - 1));
    // The newest icon's width is the step for the whole row, so the spacing is even only for icons
    // of equal width.
    const float width = last->getContentSize().width;
    const float spriteHeight = getSprite() != nullptr ? getSprite()->getContentSize().height : 0.0f;
    // The first icon starts half a width left of the centre and the row grows to the right: at
    // width 16 the x values are -8, 8 and 24. With a sprite 32 high, y is 20 - 16 = 4.
    float x = -width / 2.0f;
    for (engine::Ref* entry : *buffIcons_) {
        static_cast<engine::Sprite*>(entry)->setPosition(x, 20.0f - spriteHeight / 2.0f);
        x += width;
    }
}

void Actor::onEnter() {
    Placeable::onEnter();
    // Updates run only while the actor is in a running scene, so the health bar timer stands still
    // outside it.
    scheduleUpdate();
}

void Actor::onExit() {
    Placeable::onExit();
    unscheduleUpdate();
}

void Actor::update(float dt) {
    // Stops at 0 when a frame is longer than the time left, so the timer doesn't go negative.
    healthBarTimer_ = healthBarTimer_ > dt ? healthBarTimer_ - dt : 0.0f;
}

float Actor::healthBarOpacity() const {
    if (healthBarTimer_ > kHealthBarFadeSeconds) {
        return 1.0f;
    }
    const float fraction = healthBarTimer_ / kHealthBarFadeSeconds;
    // Full for the first half second, then fading with the square of the time left: at 0.25
    // seconds the fraction is 0.5 and the opacity 0.25.
    return fraction * fraction;
}

void Actor::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    Placeable::draw(renderer, nodeToWindow);
    // The maximum is tested before the division, which keeps zero out of the divisor here and in
    // drawHealthBar. An actor with no health left shows no bar.
    if (healthBarTimer_ > 0.0f && maxHealth_ > 0.0f && health_ / maxHealth_ > 0.0f) {
        drawHealthBar(renderer, nodeToWindow);
    }
}

void Actor::drawHealthBar(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    // Health above the maximum would draw past the frame, so the ratio stops at 1.
    const float ratio = health_ / maxHealth_ > 1.0f ? 1.0f : health_ / maxHealth_;
    const float opacity = healthBarOpacity();
    const float bottom = (getSprite() != nullptr ? getSprite()->getContentSize().height : 0.0f) / 2.0f;
    const float left = -kHealthBarWidth / 2.0f;
    // The x where green ends and red begins: 15 of 20 health gives -10 + 0.75 * 20 = 5 on a bar
    // from -10 to 10.
    const float split = left + ratio * kHealthBarWidth;
    const engine::Vec2 lowerLeft(left, bottom);
    const engine::Vec2 upperRight(left + kHealthBarWidth, bottom + kHealthBarHeight);
    if (!healthBar_) {
        healthBar_ = engine::DrawNode::create();
    }
    // The node is reused from frame to frame, and without clearing it the new shapes would pile up
    // on the old ones.
    healthBar_->clear();
    healthBar_->drawSolidRect(lowerLeft, engine::Vec2(split, upperRight.y), barColour(32, 255, 64, opacity));
    // A full bar has no red part, so a rectangle of no width is not drawn.
    if (split < upperRight.x) {
        healthBar_->drawSolidRect(engine::Vec2(split, bottom), upperRight, barColour(255, 64, 32, opacity));
    }
    healthBar_->setLineWidth(3.0f);
    healthBar_->drawRect(lowerLeft, upperRight, barColour(0, 0, 0, opacity));
    // The bar isn't added as a child, so it has to be drawn by hand with the actor's own
    // transform.
    healthBar_->draw(renderer, nodeToWindow);
}
