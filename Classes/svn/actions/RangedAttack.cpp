/*
 * Carries out a ranged turn action, from judging whether a shot is possible to handing out its
 * blows and ending the turn. The utility step comes first, because it picks the target cell, the
 * ammunition and the actors on the line that the launch then narrows down and pays for. With
 * animation, impacts arrive as timed callbacks on the flying node; without it, the same impact
 * code runs in a loop after a short wait. Both ways end by settling the item, pinning, exploding
 * and announcing the end of the turn. A running count of owed reports ties the shot to the turn
 * engine, so a shot that breaks off pays the rest. A reflected hit flies separately and leaves
 * that count alone.
 */
#include "svn/actions/RangedAttack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/actions/AttackInfo.h"
#include "svn/actions/Bearing.h"
#include "svn/core/LineTracing.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/StatBuffController.h"
#include "svn/items/ItemDropping.h"
#include "svn/items/ItemEffectBuffs.h"
#include "svn/items/SuperItem.h"
#include "svn/items/SuperItemEffect.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/items/WeaponProficiency.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/SmokeBombTileAgent.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

// Points per second, used when the projectile name matches no row of the table.
constexpr float kDefaultSpeed = 300.0f;
constexpr int kGroundTargeting = 1;
// Added to the accuracy of every blow of a shot that somebody on the line caught, so a base
// accuracy of 60 becomes 110.
constexpr int kInterceptionBonus = 50;
// d100Check(70): each actor on the line catches the projectile with 30 %.
constexpr int kInterceptionRoll = 70;
constexpr int kPiercingRoll = 50;
constexpr int kPinRoll = 50;
// By the same rule as the interception roll, d100Check(33) succeeds about 67 times in 100, and
// success here means that the shot is not taken.
constexpr int kMoveInsteadRoll = 33;
constexpr int kMarksmanAccuracy = 40;
// Not a hard limit: damage above it is replaced by a fresh roll around it, which can end slightly
// higher.
constexpr int kWandDamageCap = 30;
constexpr float kNoAnimationWait = 0.1f;
constexpr int kImpactSpriteZ = 500;
constexpr int kAboveShooterZ = 50;
constexpr float kYellowFireballDrop = 30.0f;
constexpr float kSpinSeconds = 0.8f;
constexpr float kQuoteSeconds = 0.5f;
constexpr int kQuoteZ = 3;
// Damage for a victim's whole body; explodeCell divides it by the number of cells the victim
// covers.
constexpr int kExplodeDamage = 20;
constexpr int kWeakExplosionDamage = 12;
constexpr int kReflectedDamage = 2;

// Stands for "no target" and also for "no point of interest". A cleared target gets replaced on
// the next evaluation only as long as the map does not count this cell as its own.
const MapPoint kNoTarget(0, 0);
const MapPoint kNoKnockback(-1, -1);
const engine::Vec2 kQuotePosition(18.0f, 42.0f);

// One kind of projectile. The name is matched exactly against the model's second parameter, and
// the other columns are copied into the action by setProjectile().
struct ProjectileRow {
    const char* name;
    // Also the key by which the sound methods and the launch tell projectiles apart, so a changed
    // value has to be changed in their comparisons too.
    const char* animation;
    // Empty means that no burst is shown on impact.
    const char* impact;
    const char* verb;
    float speed;
    // Shots of these projectiles never need ammunition.
    bool clearsAmmunition;
};

constexpr ProjectileRow kProjectiles[] = {
    {"Orange Fireball", "orange-fireball", "fireball_orange", "fireballed", 300.0f, true},
    {"Wand-Blast", "wand-blast", "blast_wand", "blasted", 250.0f, true},
    {"Purple Fireball", "soften-bolt", "fireball_purple", "bolted", 300.0f, true},
    {"Smoke Bomb", "smoke-bomb", "smoke_bomb", "bombed", 300.0f, false},
    {"Arrow", "arrow", "", "shot", 450.0f, false},
    {"Jib", "zombie-jib", "", "chucked organ at", 300.0f, false},
    {"Yellow Fireball", "yellow-fireball", "fireball_orange", "fireballed", 300.0f, true},
    {"Dodgeball", "dodgeball", "", "tagged", 300.0f, false},
};

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Every field between bars, empty ones included: "a||b|" gives "a", "", "b", "".
std::vector<std::string> fieldsBetweenBars(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        // The rest after the last bar is always pushed, even when empty, so the result holds at
        // least one field and callers may read the first without a check.
        const std::size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

// These are the areas that make one report per cell. A smoke bomb is left out because laying smoke
// reports nothing.
bool isExplosion(const std::string& areaName) {
    return areaName == "Explode" || areaName == "Weak Explosion";
}

float distanceBetween(const engine::Vec2& a, const engine::Vec2& b) {
    const engine::Vec2 offset = b - a;
    return std::sqrt(offset.x * offset.x + offset.y * offset.y);
}

// The picture's offset inside its actor. Added to a position of the actor it gives the point where
// the picture is seen; without an actor or sprite it is zero.
engine::Vec2 spriteOffsetOf(const Actor* actor) {
    const engine::Sprite* sprite = actor != nullptr ? actor->getSprite() : nullptr;
    return sprite != nullptr ? sprite->getPosition() : engine::Vec2();
}

engine::Sprite* aliasedSprite(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (engine::Texture* texture = sprite->getTexture()) {
        texture->setAliasTexParameters();
    }
    return sprite;
}

// Impact callbacks are actions of the flying node, so stopping its actions also cancels any that
// have not run yet. Null is accepted because a shot can break off before anything was launched.
void takeOffLevel(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->removeFromParentAndCleanup(true);
}

}  // namespace

// The array is created once and reused by each trace, which empties it again when done.
RangedAttack::RangedAttack() : speed_(kDefaultSpeed), tracedActors_(engine::Array::create()) {}

RangedAttack::~RangedAttack() = default;

RangedAttack* RangedAttack::create(Actor* actor, TurnActionModel* model) {
    return create(actor, model, nullptr);
}

// The set-up reads the actor and the model back through their getters, so it runs on the created
// action and not in the constructor.
RangedAttack* RangedAttack::create(Actor* actor, TurnActionModel* model, SuperItem* item) {
    RangedAttack* attack = createAction<RangedAttack>(actor, model);
    attack->setUpFromModel(item);
    return attack;
}

// A damaged save may hold fewer parameters than the shot reads: those missing read as empty.
void RangedAttack::setUpFromModel(SuperItem* item) {
    TurnActionModel* model = getModel();
    // Target and sprites are prepared before the model is checked, so an action without a model
    // still has them.
    setTargetLocation(kNoTarget);
    setUpSprites();
    if (model == nullptr) {
        return;
    }
    setPrimaryMask(model->targetingType == kGroundTargeting ? TileMask::createRangedTileMaskWithOrigin()
                                                            : TileMask::createRangedTileMask());
    // Layout: 0 animation prefix, 1 projectile, 2 weapon flag, 3 ammunition, 4 area effect, 5 area
    // mask, 6 marksman flag, and from 7 on one triggered buff each. Flags are on only for the
    // exact text "1", so a missing one reads as off.
    const std::vector<std::string>& params = model->params;
    const auto parameter = [&params](std::size_t index) {
        return index < params.size() ? params[index] : std::string();
    };
    animationPrefix_ = parameter(0);
    usesWeapon_ = parameter(2) == "1";
    ammunitionName_ = parameter(3);
    areaEffectName_ = parameter(4);
    areaMaskName_ = parameter(5);
    marksmanCapable_ = parameter(6) == "1";
    // Has to follow the reading of the ammunition name, because some projectiles clear it. A
    // "Wand-Blast" whose model still names ammunition ends up needing none.
    setProjectile(parameter(1));
    for (std::size_t index = 7; index < params.size(); ++index) {
        readTriggeredBuff(params[index]);
    }
    // A thrown item comes in here. When ammunition is named, findAmmunition() replaces it on each
    // evaluation.
    item_ = item;
    Actor* shooter = getActor();
    // Only this shooter gets a quote sprite; for others it stays null, which showBullyQuote()
    // takes as nothing to show.
    if (shooter != nullptr && shooter->getName() == "Bully") {
        quoteSprite_ = engine::Sprite::create("Bully_Quotes.png");
        quoteSprite_->setVisible(false);
        quoteSprite_->setPosition(kQuotePosition);
        shooter->addChild(quoteSprite_.get(), kQuoteZ);
    }
}

// The impact sprite stays hidden until a burst plays. The array collects the extra bursts made for
// explosion cells and reflections, which need a sprite each because several can play at once.
void RangedAttack::setUpSprites() {
    projectileSprite_ = aliasedSprite("projectiles.png");
    impactSprite_ = engine::Sprite::create("explosions.png");
    impactSprite_->setVisible(false);
    explosionSprites_ = engine::Array::create();
    projectileAnimations_ = VTLAnimationLoader::animationSetWithName("projectile", "projectiles");
    impactAnimations_ = VTLAnimationLoader::animationSetWithName("explosion", "explosions");
}

// An unknown name changes nothing: the own projectile then stays hidden for want of an animation,
// no burst plays, the default speed holds and chooseVerb() supplies the verb.
void RangedAttack::setProjectile(const std::string& name) {
    for (const ProjectileRow& row : kProjectiles) {
        if (name != row.name) {
            continue;
        }
        projectileAnimationName_ = row.animation;
        impactAnimationName_ = row.impact;
        verb_ = row.verb;
        speed_ = row.speed;
        if (row.clearsAmmunition) {
            ammunitionName_.clear();
        }
        return;
    }
}

// Trigger, chance, buff name, the buff's arguments, then duration and stack type. A text without a buff
// name is no buff; one that leaves out the duration or stack type, or names a buff no one builds, is a
// fault of the data and adds nothing: a blow could otherwise hand an empty buff to its target.
void RangedAttack::readTriggeredBuff(const std::string& parameter) {
    // For example "T|40|N|a|b|5|S" has trigger T, chance 40 and buff name N. The arguments are a,
    // b, 5 and S; the last two become duration 5 and stack type S, and a and b are handed to the
    // buff in that order.
    const std::vector<std::string> fields = fieldsBetweenBars(parameter);
    if (fields.size() < 3 || fields[2].empty()) {
        return;
    }
    const std::vector<std::string> arguments(fields.begin() + 3, fields.end());
    if (arguments.size() < 2) {
        VTL_ASSERT(false);
        return;
    }
    // energyCostFromText() serves here as the number parser for both the duration and the chance.
    const _buffTrigger trigger = buffTriggerForString(fields[0].c_str());
    engine::RefPtr<TriggeredBuff> buff = TriggeredBuff::create(
        fields[2], trigger, energyCostFromText(arguments[arguments.size() - 2].c_str()),
        stackTypeForString(arguments.back().c_str()), energyCostFromText(fields[1].c_str()));
    // Written as index + 2 so that the unsigned size is never reduced below zero; it leaves out
    // the trailing duration and stack type.
    for (std::size_t index = 0; index + 2 < arguments.size(); ++index) {
        buff->addArg(arguments[index]);
    }
    // A trial build, made so that a name nobody can build is found at set-up and not in the middle
    // of a blow.
    if (buff->buildBuff() == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    (trigger == BuffTriggerCrit ? critBuffs_ : connectBuffs_).push_back(buff);
}

// Without a model the shot counts as aimed at an actor.
bool RangedAttack::isGroundTargeted() const {
    return getModel() != nullptr && getModel()->targetingType == kGroundTargeting;
}

// Entries follow the line of fire and can be null when an actor has gone since the trace, so
// callers must check each one.
std::vector<Actor*> RangedAttack::getStruckActors() const {
    std::vector<Actor*> actors;
    for (const engine::WeakRef<Actor>& struck : struckActors_) {
        actors.push_back(struck.get());
    }
    return actors;
}

// --- Utility ---

float RangedAttack::utilityOfExecution() {
    // The result is 1 or 0, and the side effects matter as much: a result of 1 leaves the target
    // location, the ammunition item and the struck actors ready for attackSetup().
    Actor* shooter = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (shooter == nullptr || map == nullptr || getModel() == nullptr) {
        return 0.0f;
    }
    // Missing ammunition leaves the target location as it was, unlike the refusals below, which
    // clear it.
    if (!findAmmunition()) {
        return 0.0f;
    }
    if (shooter->getEnergy() < static_cast<float>(getEnergyCost())) {
        return refuse();
    }
    // A monster on its way somewhere mostly keeps walking; the target stays for later.
    if (shooter->getPointOfInterest() != kNoTarget && d100Check(kMoveInsteadRoll)) {
        return 0.0f;
    }
    Actor* target = shooter->getTarget();
    // A location already on the map is kept. Otherwise the shooter's current target supplies one,
    // provided it still has health.
    if (!map->isPointOnMap(getTargetLocation()) && target != nullptr && target->getHealth() > 0.0f) {
        setTargetLocation(target->getMapPoint());
    }
    const MapPoint aimed = getTargetLocation();
    // The mask works on offsets from the shooter: a shooter at (5, 5) aiming at (8, 5) asks it
    // about (3, 0). The map test comes first, so the cleared target never reaches the mask.
    if (!map->isPointOnMap(aimed) ||
        !getPrimaryMask()->doesTileMaskContainOffset(aimed - shooter->getMapPoint())) {
        return refuse();
    }
    // Traced last because it fills struckActors_, which should hold the line to the location
    // finally chosen.
    return traceLineOfFire() ? 1.0f : refuse();
}

// The first carried item whose name holds the ammunition name becomes the action's item.
bool RangedAttack::findAmmunition() {
    if (ammunitionName_.empty()) {
        return true;
    }
    Actor* shooter = getActor();
    // Cleared first so that a piece found on an earlier turn cannot be shot after it has left the
    // inventory. A plain throw returns above and keeps the item it was created with.
    item_ = nullptr;
    for (engine::Ref* entry : *shooter->getInventory()) {
        auto* carried = dynamic_cast<SuperItem*>(entry);
        // A part of the name is enough, so "Arrow" also accepts a longer name that contains it.
        // The inventory's order decides between several matches.
        if (carried != nullptr && contains(carried->getDisplayNameWithoutCount(), ammunitionName_.c_str())) {
            item_ = carried;
            return true;
        }
    }
    // Only a player is told why; other shooters fail silently.
    if (dynamic_cast<Player*>(shooter) != nullptr) {
        char text[160];
        std::snprintf(text, sizeof(text), "Ranged Attack requires %s for ammo.", ammunitionName_.c_str());
        postLogText(text);
    }
    return false;
}

// Clearing the location lets the next evaluation take the shooter's current target afresh instead
// of repeating a shot that just failed.
float RangedAttack::refuse() {
    setTargetLocation(kNoTarget);
    return 0.0f;
}

// Walls stop the line unless a boss shoots; actors do not. The shooter itself, covering more than one
// cell, is never on its own line of fire.
bool RangedAttack::traceLineOfFire() {
    Actor* shooter = getActor();
    struckActors_.clear();
    // The call needs these two, but their values are not used here.
    int passed = 0;
    MapPoint stop;
    const bool clear =
        traceLineBetweenPoints(shooter->getMapPoint(), getTargetLocation(), passed, stop, nullptr,
                               tracedActors_.get(), shooter->getIsBoss(), false, false);
    for (engine::Ref* entry : *tracedActors_) {
        auto* actor = dynamic_cast<Actor*>(entry);
        if (actor != nullptr && actor != shooter) {
            // Kept as weak references because turns, waits and flight time lie between the trace
            // and the impact, and an actor may be gone by then.
            struckActors_.emplace_back(actor);
        }
    }
    tracedActors_->removeAllObjects();
    // A shot at an actor needs somebody on a clear line; a shot at the ground needs only the clear
    // line.
    return clear && (!struckActors_.empty() || isGroundTargeted());
}

// --- Set-up ---

void RangedAttack::attackSetup() {
    Actor* shooter = getActor();
    TurnActionModel* model = getModel();
    // The action is used again on later turns, so the bonus from an earlier interception must not
    // carry over.
    interceptionBonus_ = 0;
    // A ground shot strikes nobody on its way and keeps the response count already in the model.
    if (isGroundTargeted()) {
        struckActors_.clear();
    } else {
        calculateTargets();
        // Has to follow calculateTargets(), which shortens the list. Two actors left and an
        // explosion over nine cells make 11 reports.
        model->numResponses = static_cast<int>(struckActors_.size()) + areaResponses();
    }
    // Counts down with each report or posted blow of the shot. What remains is what abandonShot()
    // has to pay if the shot breaks off.
    pendingResponses_ = model->numResponses;
    shotRunning_ = true;
    showBullyQuote();
    shooterCell_ = shooter->getMapPoint();
    // Kept apart from the target location because endShot() clears that one, while a reflection
    // may still need to know where the shot was aimed.
    shotTarget_ = getTargetLocation();
    shooter->setDirection(dominantDirectionToPoint(shooterCell_, shotTarget_));
    shooter->setEnergy(shooter->getEnergy() - static_cast<float>(model->energyCost));
}

// One report per cell of an explosion; an unknown mask name lays one cell, as no mask name does.
int RangedAttack::areaResponses() const {
    if (!isExplosion(getStaticAoEName())) {
        return 0;
    }
    // Must agree with the number of cells areaCells() returns, since explodeCell() makes one
    // report for each of them.
    const std::string maskName = getStaticAoEMaskName();
    TileMask* mask = maskName.empty() ? nullptr : TileMask::tileMaskForString(maskName);
    return mask != nullptr ? mask->getNumContainedOffsets() : 1;
}

void RangedAttack::calculateTargets() {
    VTLMap* map = VTLMap::getSharedMap();
    Actor* shooter = getActor();
    // Drops actors that are gone, and those on whose cell the map no longer finds anybody.
    std::erase_if(struckActors_, [map](const engine::WeakRef<Actor>& struck) {
        return struck.get() == nullptr || map->actorAtPoint(struck->getMapPoint()) == nullptr;
    });
    if (!shooter->getIsBoss()) {
        // Rolled from the shooter outwards, and the first to catch it cuts off all behind. With
        // three on the line they catch it with 30, 21 and 14.7 percent, and in 34.3 percent nobody
        // does. A boss's shot is never caught.
        for (std::size_t index = 0; index < struckActors_.size(); ++index) {
            if (d100Check(kInterceptionRoll)) {
                struckActors_.resize(index + 1);
                interceptionBonus_ = kInterceptionBonus;
                break;
            }
        }
    }
    // Runs on the list already cut by an interception, so even a piercing shot goes no further
    // than whoever caught it.
    if (pierces()) {
        keepPiercingEntries();
    } else if (struckActors_.size() > 1) {
        // The last entry is the interceptor or, without one, the far end of the line; those in
        // front of it are flown past unharmed.
        struckActors_.erase(struckActors_.begin(), struckActors_.end() - 1);
    }
}

bool RangedAttack::pierces() const {
    const bool marksman = marksmanCapable_ && getActor()->getMarksman() != 0.0f;
    return marksman || (item_ && contains(item_->getDisplayNameWithoutCount(), "Bowling Ball"));
}

// The first and the last always stay; from the second-to-last back, each stays while every one after
// it stayed, and the first that fails goes with all before it but the first.
void RangedAttack::keepPiercingEntries() {
    // With A, B, C, D and E the loop starts at D. If D stays and C fails, B and C are erased and
    // A, D and E are struck. With two entries or fewer the index starts at 0 and nothing is
    // rolled; stopping at 1 also keeps the unsigned index from wrapping.
    for (std::size_t index = struckActors_.size() >= 2 ? struckActors_.size() - 2 : 0; index >= 1; --index) {
        if (!d100Check(kPiercingRoll)) {
            struckActors_.erase(struckActors_.begin() + 1,
                                struckActors_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
            return;
        }
    }
}

void RangedAttack::showBullyQuote() {
    if (!quoteSprite_) {
        return;
    }
    char frameName[40];
    std::snprintf(frameName, sizeof(frameName), "Bully_Quotes_0%i.png", randomInt(1, 3));
    // A frame missing from the cache leaves the picture shown last.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().spriteFrameByName(frameName)) {
        quoteSprite_->setDisplayFrame(frame);
    }
    // Ends a quote still running from an earlier shot, whose hiding would otherwise cut this one
    // short.
    quoteSprite_->stopAllActions();
    quoteSprite_->runAction(engine::Sequence::create(
        engine::Show::create(), engine::DelayTime::create(kQuoteSeconds), engine::Hide::create()));
}

// --- Launch and flight ---

void RangedAttack::beginExecution() {
    // Remembered for reflect(), which lets the returned hit fly or land at once accordingly.
    animated_ = true;
    Actor* shooter = getActor();
    // Returning without more would leave the turn engine waiting, so the reports and the end are
    // still made.
    if (shooter == nullptr || VTLMap::getSharedMap() == nullptr || getModel() == nullptr) {
        startWithoutShooter();
        return;
    }
    attackSetup();
    const float length =
        shooter->playAnimation(animationPrefix_ + "-" + stringForDirection(shooter->getDirection()), false);
    playShooterSounds();
    // The projectile leaves halfway through the shooter's animation: a gesture of 0.8 seconds
    // launches it after 0.4.
    shooter->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(length / 2.0f),
        engine::CallFunc::create(this, &RangedAttack::castDelayFinished)));
}

void RangedAttack::beginExecutionNoAnimation() {
    animated_ = false;
    Actor* shooter = getActor();
    if (shooter == nullptr || VTLMap::getSharedMap() == nullptr || getModel() == nullptr) {
        startWithoutShooter();
        return;
    }
    // Read before attackSetup() turns the shooter, so that the idle pose is refreshed only when
    // the facing really changed.
    const _VTLDirection facing = shooter->getDirection();
    attackSetup();
    if (shooter->getDirection() != facing) {
        shooter->idle();
    }
    shooter->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(kNoAnimationWait),
        engine::CallFunc::create(this, &RangedAttack::resolveWithoutAnimation)));
}

void RangedAttack::resolveWithoutAnimation() {
    if (isGroundTargeted()) {
        attackConnected();
        return;
    }
    // Checked ahead of the loop, which would not run at all with an empty list and so would never
    // end the turn.
    if (struckActors_.empty()) {
        arrivedWithoutTargets();
        return;
    }
    // Each pass removes the front entry and the last one ends the shot. The flag stops the loop
    // early if a blow led to the shot being abandoned.
    while (shotRunning_ && !struckActors_.empty()) {
        attackConnected();
    }
}

void RangedAttack::playShooterSounds() {
    Actor* shooter = getActor();
    Player* player = dynamic_cast<Player*>(shooter);
    SuperItem* weapon = shooter->getWeapon();
    // A weapon makes its own sound and movement, so the projectile's sounds below are for shooters
    // attacking without one.
    if (usesWeapon_ && weapon != nullptr) {
        weapon->attackToDirection(shooter->getDirection(),
                                  player != nullptr ? player->getPlayerClass() : NoPlayerClass);
        return;
    }
    // A player throwing or shooting an item gets the swing; with neither weapon nor item nothing
    // is heard here.
    if (player != nullptr) {
        if (item_) {
            playSoundEffect("swing-sword.wav");
        }
        return;
    }
    const std::string& animation = projectileAnimationName_;
    if (animation == "arrow") {
        playSoundEffect("bow-draw.wav");
    } else if (animation == "orange-fireball") {
        playSoundEffect("fire-gypsy-fireball.wav");
    } else if (animation == "soften-bolt") {
        playSoundEffect("attack-ghost.wav");
        playSoundEffect("fire-boss-fireball.wav");
    } else if (animation == "yellow-fireball") {
        playSoundEffect(randomInt(1, 2) == 1 ? "genie-cast-1.wav" : "genie-cast-2.wav");
        playSoundEffect("fireball-boss-fireball.wav");
    } else if (animation == "zombie-jib") {
        playSoundEffect("Zombie_Throw.wav");
    } else {
        playSoundEffect("swing-sword.wav");
    }
}

void RangedAttack::playLaunchSound() {
    Actor* shooter = getActor();
    // An attack that doesn't use the weapon gets an empty name here, so a bow merely held by the
    // shooter is not heard.
    SuperItem* weapon = usesWeapon_ ? shooter->getWeapon() : nullptr;
    const std::string weaponName = weapon != nullptr ? weapon->getName() : std::string();
    if (projectileAnimationName_ == "arrow") {
        // Anyone but a player is heard firing an arrow regardless of weapon; a player needs one
        // with "Bow" in its name.
        if (dynamic_cast<Player*>(shooter) == nullptr || contains(weaponName, "Bow")) {
            playSoundEffect("bow-fire.wav");
        }
        return;
    }
    if (contains(weaponName, "Wand")) {
        playSoundEffect("wand-fire.wav");
    } else if (contains(weaponName, "Bow")) {
        playSoundEffect("bow-fire.wav");
    }
}

// Aims at the last struck actor, which may be an interceptor standing nearer than the target
// location. If that actor has gone, the location serves instead.
MapPoint RangedAttack::aimCell() const {
    if (!isGroundTargeted() && !struckActors_.empty()) {
        if (const Actor* last = struckActors_.back().get()) {
            return last->getMapPoint();
        }
    }
    return getTargetLocation();
}

// The projectile flies to the aimed actor's picture and hands out the impacts evenly over the flight,
// whatever the distances; the last falls on arrival.
void RangedAttack::castDelayFinished() {
    Actor* shooter = getActor();
    // The shot may have ended during the wait, and then nothing may be launched.
    if (!shotRunning_) {
        return;
    }
    if (shooter == nullptr) {
        abandonShot();
        return;
    }
    const MapPoint aim = aimCell();
    const Actor* aimedActor =
        !isGroundTargeted() && !struckActors_.empty() ? struckActors_.back().get() : nullptr;
    playLaunchSound();
    engine::Node* node = getProjectileForLaunch(shooter->getZOrder() + kAboveShooterZ);
    engine::Vec2 start = shooter->getPosition() + spriteOffsetOf(shooter);
    if (projectileAnimationName_ == "yellow-fireball") {
        start.y -= kYellowFireballDrop;
    }
    node->setPosition(start);
    const engine::Vec2 centre = VTLMap::centerOfPoint(aim);
    // The time follows from distance and speed: an arrow at 450 points per second covers 225
    // points in half a second.
    const float flight = std::fabs(distanceBetween(shooter->getPosition(), centre) / speed_);
    node->runAction(engine::MoveTo::create(flight, centre + spriteOffsetOf(aimedActor)));
    if (isGroundTargeted() || struckActors_.empty()) {
        // Either way there is a single arrival at the end of the flight; an empty list must not
        // reach the division by the number of impacts below.
        void (RangedAttack::*arrival)() =
            isGroundTargeted() ? &RangedAttack::attackConnected : &RangedAttack::arrivedWithoutTargets;
        node->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(flight),
                                                               engine::CallFunc::create(this, arrival)));
        return;
    }
    // Three struck actors on a flight of 1.2 seconds are hit at 0.4, 0.8 and 1.2 seconds. The
    // repeat runs beside the movement on the same node.
    const auto impacts = static_cast<unsigned>(struckActors_.size());
    node->runAction(
        engine::Repeat::create(engine::Sequence::createWithTwoActions(
                                   engine::DelayTime::create(flight / static_cast<float>(impacts)),
                                   engine::CallFunc::create(this, &RangedAttack::attackConnected)),
                               impacts));
}

// Every struck actor left before the shot started: the projectile still lands on the target location,
// and the shot ends there as after an impact on an empty cell, without its report.
void RangedAttack::arrivedWithoutTargets() {
    // Holds the shooter for the length of the call, since ending the shot can set off effects on
    // the actors.
    const engine::RefPtr<Actor> shooter(getActor());
    if (!shotRunning_) {
        return;
    }
    if (!shooter) {
        abandonShot();
        return;
    }
    // The burst in explode() plays where this sprite is, so it is moved here even when an item was
    // the thing that flew.
    projectileSprite_->setPosition(VTLMap::centerOfPoint(getTargetLocation()));
    cleanupProjectile();
    endShot();
}

// Without its shooter the shot can do nothing more; it still owes the turn engine its reports and end.
void RangedAttack::abandonShot() {
    // Lowered before anything is reported, so a callback that arrives late or from within a report
    // finds no running shot.
    shotRunning_ = false;
    struckActors_.clear();
    cleanupProjectile();
    for (; pendingResponses_ > 0; --pendingResponses_) {
        postActionStepFinished();
    }
    setTargetLocation(kNoTarget);
    announceActorTurnEnded();
}

// Started with no one to shoot: the model's reports and the end, at once.
void RangedAttack::startWithoutShooter() {
    pendingResponses_ = getModel() != nullptr ? getModel()->numResponses : 0;
    abandonShot();
}

engine::Node* RangedAttack::getProjectileForLaunch(int zOrder) {
    return getProjectileForLaunchToLocation(zOrder, getActor()->getMapPoint(), getTargetLocation());
}

// The own projectile without an item; the ammunition's picture for a shot with ammunition, or its
// dropped picture when it has none; the thrown item's dropped picture for a throw.
engine::Node* RangedAttack::getProjectileForLaunchToLocation(int zOrder, MapPoint from, MapPoint to) {
    engine::Sprite* node = nullptr;
    if (!item_) {
        node = projectileSprite_.get();
        flightKind_ = FlightKind::OwnProjectile;
        // The same sprite serves each shot, so it is taken off its old parent and its old actions
        // are stopped before it is added again.
        takeOffLevel(node);
    } else if (!ammunitionName_.empty()) {
        engine::Sprite* ammunition = ammunitionSprite();
        node = ammunition != nullptr ? ammunition : item_->getDropSprite(true);
        flightKind_ = FlightKind::Ammunition;
    } else {
        node = item_->getDropSprite(true);
        flightKind_ = FlightKind::ThrownItem;
    }
    flyingNode_ = node;
    // Tells cleanupProjectile() and a reflection that the node is still travelling and not yet a
    // landed item's picture.
    flightInAir_ = true;
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->addChild(node, zOrder);
    }
    dressFlight(node, from, to);
    return node;
}

// The weapon's own ammunition picture comes first, the item's second. Call this only with an item
// set, as the fallback reads it.
engine::Sprite* RangedAttack::ammunitionSprite() const {
    SuperItem* weapon = getActor() != nullptr ? getActor()->getWeapon() : nullptr;
    engine::Sprite* sprite = weapon != nullptr ? weapon->getAmmoSprite(true) : nullptr;
    return sprite != nullptr ? sprite : item_->getAmmoSprite(true);
}

// A thrown item spins; everything else points along its flight, and the own projectile loops its
// animation, staying hidden when it has none to show.
void RangedAttack::dressFlight(engine::Node* node, MapPoint from, MapPoint to) {
    node->stopAllActions();
    if (flightKind_ == FlightKind::ThrownItem) {
        node->setRotation(0.0f);
        node->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, 360.0f)));
        return;
    }
    // The bearing is taken between cell centres, so the offsets of the pictures do not tilt the
    // projectile.
    node->setRotation(bearingBetweenPoints(VTLMap::centerOfPoint(from), VTLMap::centerOfPoint(to)));
    if (flightKind_ != FlightKind::OwnProjectile) {
        return;
    }
    engine::Animation* loop = projectileAnimationName_.empty()
                                  ? nullptr
                                  : projectileAnimations_->getAnimation(projectileAnimationName_);
    node->setVisible(loop != nullptr);
    if (loop != nullptr) {
        node->runAction(engine::RepeatForever::create(engine::Animate::create(loop)));
    }
}

// The flying node is kept, off the level, as the picture a later reflection shows: a landed piece's
// picture on the floor is the item's again and is not touched.
void RangedAttack::cleanupProjectile() {
    takeOffLevel(projectileSprite_.get());
    if (flightInAir_) {
        takeOffLevel(flyingNode_.get());
        flightInAir_ = false;
    }
}

// --- Impacts ---

void RangedAttack::attackConnected() {
    // The reference keeps the shooter alive through the posted blow and the end of the shot, both
    // of which still use it.
    engine::RefPtr<Actor> shooter(getActor());
    VTLMap* map = VTLMap::getSharedMap();
    if (!shotRunning_) {
        return;
    }
    if (!shooter || map == nullptr) {
        abandonShot();
        return;
    }
    chooseVerb();
    Actor* victim = nullptr;
    _VTLDirection direction = DirectionNone;
    if (!isGroundTargeted() && !struckActors_.empty()) {
        // Copied, not referenced, because the next line erases the entry from the list.
        const engine::WeakRef<Actor> struck = struckActors_.front();
        struckActors_.erase(struckActors_.begin());
        if (Actor* actor = struck.get()) {
            direction = dominantDirectionToPoint(actor->getMapPoint(), shooter->getMapPoint());
            // The blow goes to whoever the map finds on the struck actor's present cell, which can
            // be nobody.
            victim = map->actorAtPoint(actor->getMapPoint());
        }
    }
    // Read after the front entry was removed, so an empty list means that this impact is the last.
    const bool last = isGroundTargeted() || struckActors_.empty();
    // The flight is closed before the last blow is posted. A reflection of that blow then starts
    // from the projectile sprite, which was just placed on the target location.
    if (last) {
        projectileSprite_->setPosition(VTLMap::centerOfPoint(getTargetLocation()));
        cleanupProjectile();
    }
    if (victim != nullptr) {
        postBlow(victim, direction);
    } else if (!isGroundTargeted()) {
        // The struck actor is gone, but its report was counted at set-up and is still owed.
        reportStep();
    } else {
        postLogText((shooter->getName() + " " + verb_ + " location").c_str());
    }
    // Comes after the blow because endShot() clears the target location and announces the end of
    // the turn.
    if (last) {
        endShot();
    }
}

void RangedAttack::chooseVerb() {
    // A verb from the table or from an earlier shot is kept, so the choice below is made once.
    if (!verb_.empty()) {
        return;
    }
    SuperItem* weapon = getActor()->getWeapon();
    if (weapon != nullptr && contains(weapon->getName(), "Bow")) {
        verb_ = "shot at";
    } else if (item_) {
        verb_ = "chucked item at";
    }
}

void RangedAttack::reportStep() {
    // Lowered before the call, so that a break-off during the report does not pay for it a second
    // time.
    --pendingResponses_;
    postActionStepFinished();
}

void RangedAttack::postBlow(Actor* victim, _VTLDirection direction) {
    Actor* shooter = getActor();
    // Rolls the whole blow before the general bonuses. Critical damage is multiplied in whole
    // numbers, so 7 with a multiplier of 2 becomes 14.
    Blow blow = rollBlow(victim);
    if (blow.critical) {
        blow.damage *= blow.critMultiplier;
    }
    if (marksmanCapable_ && shooter->getMarksman() != 0.0f) {
        blow.accuracy += kMarksmanAccuracy;
    }
    blow.accuracy += interceptionBonus_;
    engine::log("connect sound: %s", blow.hitSound.c_str());
    AttackInfo* info = AttackInfo::create(
        shooter->getMapPoint(), AttackRangeRanged, static_cast<float>(blow.damage), blow.accuracy,
        blow.critical, blow.backstab, blow.damageType, direction, blow.hitSound, kNoTarget,
        shooter->getName() + " " + verb_ + " " + victim->getName(), blow.weapon);
    addTriggeredBuffs(info, blow.critical);
    // A posted blow stands for one of the counted responses, so the count drops just before
    // posting.
    --pendingResponses_;
    postAttackConnected(victim, info, this);
}

RangedAttack::Blow RangedAttack::rollBlow(Actor* victim) {
    Actor* shooter = getActor();
    Player* player = dynamic_cast<Player*>(shooter);
    // The order decides: a player's weapon comes before an item, so ammunition shot from a bow
    // strikes with the bow's values. A player with neither ends up in plainBlow().
    if (player != nullptr && usesWeapon_ && player->getWeapon() != nullptr) {
        return weaponBlow(player, player->getWeapon(), victim);
    }
    if (player != nullptr && item_) {
        return thrownBlow();
    }
    if (Monster* monster = dynamic_cast<Monster*>(shooter)) {
        return monsterBlow(monster);
    }
    return plainBlow(shooter);
}

// The crit roll is drawn even for a backstab; a wand or fireball weapon grows with the shooter's energy.
RangedAttack::Blow RangedAttack::weaponBlow(Player* player, SuperItem* weapon, Actor* victim) {
    Blow blow;
    blow.hitSound = projectileHitSound();
    blow.weapon = weapon;
    // Equal facing means that the player is behind the victim.
    blow.backstab = weapon->weaponCanBackstab() && player->getDirection() == victim->getDirection();
    // The chance is turned round for d100Check(): a 15 percent critical chance is asked as
    // d100Check(85).
    const bool critRoll = d100Check(100 - weapon->getWeaponCritChance());
    blow.critical = blow.backstab || critRoll;
    blow.critMultiplier = static_cast<int>(weapon->getWeaponCritMultiplier());
    const std::string& shown = weapon->getDisplayNameWithoutCount();
    if (contains(shown, "Wand")) {
        blow.hitSound = "wand-blast.wav";
    } else if (contains(shown, "Fireball")) {
        blow.hitSound = "explode-small.wav";
    } else if (contains(shown, "Bow")) {
        blow.hitSound = "strike-bow.wav";
    }
    blow.damage = weapon->rollWeaponDamage();
    // With maximum energy 45, present energy 40 and a roll of 8, the first part adds (45 - 25) / 2
    // = 10 and the second 40 / 20 = 2, giving 20. A maximum of 25 or less adds only the second
    // part. Fractions are cut off at each step.
    if ((contains(shown, "Wand") || contains(shown, "Fireball")) && player->getMaxEnergy() > 0.0f) {
        const float extra = (player->getMaxEnergy() - 25.0f) / 2.0f;
        if (extra > 0.0f) {
            blow.damage = static_cast<int>(static_cast<float>(blow.damage) + extra);
        }
        blow.damage = static_cast<int>(static_cast<float>(blow.damage) + player->getEnergy() / 20.0f);
        if (blow.damage > kWandDamageCap) {
            blow.damage = randomInt(28, 32);
        }
    }
    const float proficiency = player->proficiencyWithWeapon(weapon).getAccuracyBonus();
    blow.accuracy = static_cast<int>(static_cast<float>(weapon->getWeaponAccuracy()) + proficiency);
    if (contains(shown, "Bow") && marksmanCapable_ && player->getMarksman() != 0.0f) {
        blow.accuracy += kMarksmanAccuracy;
    }
    blow.damageType = weapon->getWeaponDamageType();
    return blow;
}

RangedAttack::Blow RangedAttack::thrownBlow() {
    // Critical and backstab keep the defaults of Blow, as a thrown item rolls neither here.
    Blow blow;
    blow.hitSound = projectileHitSound();
    blow.accuracy = item_->getThrownAccuracy();
    blow.damage = item_->rollThrownDamage();
    return blow;
}

RangedAttack::Blow RangedAttack::monsterBlow(Monster* monster) {
    Blow blow;
    blow.hitSound = projectileHitSound();
    blow.critical = d100Check(100 - monster->getRangedCritPercent());
    blow.critMultiplier = monster->getRangedCritMultiplier();
    blow.damage = static_cast<int>(monster->rollRangedDamage());
    blow.accuracy = static_cast<int>(monster->getAccuracy());
    blow.damageType = monster->getRangedDamageType();
    return blow;
}

// An actor that is neither player nor monster shoots as a monster that never strikes critically.
RangedAttack::Blow RangedAttack::plainBlow(Actor* shooter) {
    Blow blow;
    blow.hitSound = projectileHitSound();
    // The monster's formula with a critical chance of zero: 100 - 0.
    blow.critical = d100Check(100);
    blow.damage = static_cast<int>(shooter->rollRangedDamage());
    blow.accuracy = static_cast<int>(shooter->getAccuracy());
    return blow;
}

// The sound by projectile alone; weaponBlow() may replace it by the weapon's name. Projectiles not
// listed here share the last one.
std::string RangedAttack::projectileHitSound() const {
    const std::string& animation = projectileAnimationName_;
    if (animation == "arrow") {
        return "strike-bow.wav";
    }
    if (contains(animation, "fireball") || animation == "smoke-bomb") {
        return "explode-small.wav";
    }
    if (animation == "dodgeball") {
        return "Ball_Hit.wav";
    }
    return "monster-punch.wav";
}

// Ranged blows carry every listed buff of their kind: the buffs' own chances are not rolled.
void RangedAttack::addTriggeredBuffs(AttackInfo* info, bool critical) const {
    // One list or the other: a critical blow carries the buffs for criticals and not the ones for
    // ordinary hits.
    for (const engine::RefPtr<TriggeredBuff>& buff : critical ? critBuffs_ : connectBuffs_) {
        if (BuffController* built = buff->buildBuff()) {
            info->buffs->addObject(built);
        }
    }
}

// --- End of the shot ---

void RangedAttack::endShot() {
    // All three steps read the target location, so it is cleared only afterwards, and the turn is
    // announced as over once nothing is left to do. The item is settled first, but item_ stays
    // set, because explode() still reads its effects after the last piece has left the inventory.
    settleItem();
    checkMarksmanImmobilization();
    explode();
    shotRunning_ = false;
    setTargetLocation(kNoTarget);
    announceActorTurnEnded();
}

void RangedAttack::settleItem() {
    if (!item_) {
        return;
    }
    // Success means that the piece survives: with a chance to break of 25, d100Check(25) succeeds
    // in 75 percent of throws.
    if (d100Check(item_->getThrownChanceToBreak())) {
        landItem();
    } else {
        breakItem();
    }
}

// One piece lands on the target location. With no free cell near it, it stays with the shooter: a
// single piece goes back to its place in the inventory, a split piece rejoins its stack.
void RangedAttack::landItem() {
    engine::Array* inventory = getActor()->getInventory();
    if (item_->getCount() > 1) {
        // A stack of 5 becomes a piece of 1 and a stack of 4; if the piece finds no cell, the
        // stack is counted back up to 5.
        engine::RefPtr<SuperItem> piece(SuperItem::createByDividingStack(item_.get(), 1));
        if (piece && !dropItemOnMap(piece.get(), getTargetLocation())) {
            item_->setCount(item_->getCount() + 1);
        }
        return;
    }
    // Holds the item between leaving the inventory and reaching the map, and its place is noted
    // before removal since it can't be looked up afterwards.
    const engine::RefPtr<SuperItem> piece(item_);
    const std::size_t place = inventory->indexOfObject(piece.get());
    inventory->removeObject(piece.get());
    if (dropItemOnMap(piece.get(), getTargetLocation())) {
        return;
    }
    // An item that was not in the inventory has no old place, so it is added in the ordinary way.
    if (place != engine::Array::kNotFound) {
        inventory->insertObject(piece.get(), place);
    } else {
        getActor()->addItemToInventory(piece.get());
    }
}

void RangedAttack::breakItem() {
    item_->setCount(item_->getCount() - 1);
    // The last piece takes the entry out of the inventory with it, so no item with a count of zero
    // is left there.
    if (item_->getCount() <= 0) {
        getActor()->getInventory()->removeObject(item_.get());
    }
}

// A marksman pins whoever stands on the target location against each wall beside it, half the time.
void RangedAttack::checkMarksmanImmobilization() {
    Actor* shooter = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    Actor* pinned = map->actorAtPoint(getTargetLocation());
    if (shooter->getMarksman() == 0.0f || pinned == nullptr) {
        return;
    }
    // Each side rolls for itself and the buffs stack: a victim in a corner with two walls is
    // pinned at least once in 75 percent of shots and twice in 25.
    for (_VTLDirection side : {DirectionUp, DirectionRight, DirectionDown, DirectionLeft}) {
        if (map->getTileAtPoint(mapPointInDirection(getTargetLocation(), side))->getTraversable() ||
            !d100Check(kPinRoll)) {
            continue;
        }
        postBuffApplied(pinned, StatBuffController::createNewStatBuffController(
                                    "immobilized", 1.0f, randomInt(2, 5), StackTypeStack, true));
    }
}

void RangedAttack::explode() {
    // Depends on the projectile sprite having been moved to the target location by the arrival
    // code.
    playImpactBurst(impactSprite_.get(), projectileSprite_->getPosition());
    if (item_) {
        applyThrownImpactBuffs();
    }
    const std::string name = getStaticAoEName();
    if (name.empty()) {
        return;
    }
    for (const MapPoint& cell : areaCells()) {
        createStaticImpactEffect(name, cell);
    }
}

// With an item set, its own effect and mask apply and the model's area parameters are ignored.
// This holds for ammunition as well as for throws.
std::string RangedAttack::getStaticAoEName() const {
    return item_ ? item_->getThrownEffectName() : areaEffectName_;
}

std::string RangedAttack::getStaticAoEMaskName() const {
    return item_ ? item_->getThrownEffectAoEIdentifier() : areaMaskName_;
}

// The target location plus each offset of the area mask, in the mask's order; the target location
// alone without a mask.
std::vector<MapPoint> RangedAttack::areaCells() const {
    const MapPoint centre = getTargetLocation();
    const std::string maskName = getStaticAoEMaskName();
    TileMask* mask = maskName.empty() ? nullptr : TileMask::tileMaskForString(maskName);
    // An unknown mask is logged and treated like none, which matches the single report counted by
    // areaResponses().
    if (mask == nullptr) {
        if (!maskName.empty()) {
            engine::log("RangedAttack: no area mask named %s; the area covers the target cell alone",
                        maskName.c_str());
        }
        return {centre};
    }
    std::vector<MapPoint> cells;
    for (const MapPoint& offset : mask->getContainedOffsets()) {
        cells.push_back(centre + offset);
    }
    return cells;
}

// A name with no animation in the set plays nothing and leaves the sprite hidden.
void RangedAttack::playImpactBurst(engine::Sprite* sprite, const engine::Vec2& at) {
    VTLMap* map = VTLMap::getSharedMap();
    if (impactAnimationName_.empty() || map == nullptr) {
        return;
    }
    // Added to the map the first time and left there, so later bursts reuse the sprite where it
    // is.
    if (sprite->getParent() != map) {
        sprite->removeFromParentAndCleanup(true);
        map->addChild(sprite, kImpactSpriteZ);
    }
    sprite->stopAllActions();
    sprite->setPosition(at);
    engine::Animation* burst = impactAnimations_->getAnimation(impactAnimationName_);
    // Hidden until the sequence shows it, so that no stale frame is seen, and so that it stays
    // hidden without an animation.
    sprite->setVisible(false);
    if (burst != nullptr) {
        sprite->runAction(engine::Sequence::create(engine::Show::create(), engine::Animate::create(burst),
                                                   engine::Hide::create()));
    }
}

void RangedAttack::applyThrownImpactBuffs() {
    // Looked up once, so all effects go to the same actor. With nobody there the chances are still
    // rolled, but nothing is applied.
    Actor* victim = VTLMap::getSharedMap()->actorAtPoint(getTargetLocation());
    engine::RefPtr<engine::Array> effects = item_->getThrownImpactBuffSet();
    for (engine::Ref* entry : *effects) {
        auto* effect = dynamic_cast<SuperItemEffect*>(entry);
        if (effect == nullptr || !d100Check(100 - effect->getChanceToApply())) {
            continue;
        }
        BuffController* buff = buffForSuperItemEffect(effect);
        if (buff != nullptr && victim != nullptr) {
            postBuffApplied(victim, buff);
        }
    }
}

void RangedAttack::createStaticImpactEffect(const std::string& name, MapPoint cell) {
    Actor* shooter = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    // Smoke belongs to the shooter's team and takes the model's level. A name that is neither
    // smoke nor an explosion has no effect on the cell.
    if (name == "Smoke Bomb") {
        SmokeBombTileAgent* smoke = SmokeBombTileAgent::create(
            static_cast<_team>(static_cast<int>(shooter->getTeam())), getModel()->level);
        smoke->setInitialMapPoint(cell);
        map->addTileAgent(smoke);
        return;
    }
    if (isExplosion(name)) {
        explodeCell(name, cell);
    }
}

// Each cell an actor covers takes its share of the blast, so a large actor takes the whole of it
// only when the area covers all of it.
void RangedAttack::explodeCell(const std::string& name, MapPoint cell) {
    Actor* shooter = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (Actor* victim = map->actorAtPoint(cell)) {
        const int base = name == "Explode" ? kExplodeDamage : kWeakExplosionDamage;
        // At least 1, to rule out a division by zero. The division is in whole numbers: a victim
        // of four cells takes 5 of the 20 per cell, while one of three cells takes 6 and loses at
        // most 18.
        const int cells = std::max(1, static_cast<int>(victim->getNumMapPoints()));
        AttackInfo* info =
            AttackInfo::create(shooter->getMapPoint(), AttackRangeMelee, static_cast<float>(base / cells),
                               100, false, false, DmgTypeGodly, oppositeDirection(shooter->getDirection()),
                               "", kNoKnockback, "Energy potion exploded on " + victim->getName(), nullptr);
        --pendingResponses_;
        postAttackConnected(victim, info, this);
    } else {
        // An empty cell was counted in areaResponses() too, so it reports as well.
        reportStep();
    }
    engine::Sprite* burst = engine::Sprite::create("explosions.png");
    map->addChild(burst, shooter->getZOrder() + kAboveShooterZ);
    explosionSprites_->addObject(burst);
    burst->setPosition(VTLMap::centerOfPoint(cell));
    engine::Animation* blast =
        VTLAnimationLoader::animationSetWithName("explosions", "explosions")->getAnimation("fireball_orange");
    if (blast != nullptr) {
        burst->runAction(
            engine::Sequence::createWithTwoActions(engine::Animate::create(blast), engine::Hide::create()));
    } else {
        burst->setVisible(false);
    }
    playSoundEffect("explode-small.wav");
}

// --- Reflection ---

// The returned projectile flies a node of its own, so the shot's own flight, its remaining impacts and
// a landed piece's picture stay as they are. It leaves from where the projectile is now.
void RangedAttack::reflect(AttackInfo*) {
    Actor* shooter = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (shooter == nullptr || map == nullptr) {
        // A reflection owes the turn engine an answer of its own even when there is nobody left to
        // fly back to.
        postActionStepFinished();
        return;
    }
    // The cell where the shooter stands now, which need not be the one it shot from.
    const MapPoint home = shooter->getMapPoint();
    if (!animated_) {
        reflectedAttackConnected(home);
        return;
    }
    const engine::Vec2 from = currentProjectilePosition();
    const float flight = std::fabs(distanceBetween(shooter->getPosition(), from) / speed_);
    engine::Sprite* returning = makeReflectedProjectile(shooter->getZOrder(), shotTarget_, home);
    returning->setPosition(from);
    returning->runAction(engine::MoveTo::create(flight, VTLMap::centerOfPoint(home)));
    // The shot may be over before the projectile is back, so the callback itself keeps the action
    // and the returning node alive.
    engine::RefPtr<RangedAttack> self(this);
    engine::RefPtr<engine::Node> node(returning);
    returning->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(flight),
        engine::CallFunc::create([self, node, home]() { self->reflectedFlightLanded(node.get(), home); })));
}

engine::Vec2 RangedAttack::currentProjectilePosition() const {
    // Set only while a returned hit is being dealt, so a hit reflected once more starts where the
    // returning projectile has just landed.
    if (returningNode_ != nullptr) {
        return returningNode_->getPosition();
    }
    if (flightInAir_) {
        return flyingNode_->getPosition();
    }
    return projectileSprite_->getPosition();
}

// A new sprite showing what flies now, dressed as the shot's flight is.
engine::Sprite* RangedAttack::makeReflectedProjectile(int zOrder, MapPoint from, MapPoint to) {
    const engine::Node* shown = returningNode_ != nullptr ? returningNode_ : flyingNode_.get();
    const auto* picture = dynamic_cast<const engine::Sprite*>(shown);
    // Copies the frame shown at this moment, which works for items and ammunition too. Without a
    // picture or frame the plain projectile image is used.
    engine::Sprite* returning = picture != nullptr && picture->getDisplayFrame() != nullptr
                                    ? engine::Sprite::createWithSpriteFrame(picture->getDisplayFrame())
                                    : aliasedSprite("projectiles.png");
    VTLMap::getSharedMap()->addChild(returning, zOrder);
    dressFlight(returning, from, to);
    // The own projectile's visibility was just decided by dressFlight(); other pictures take over
    // that of the node they copy.
    if (flightKind_ != FlightKind::OwnProjectile && picture != nullptr) {
        returning->setVisible(picture->isVisible());
    }
    return returning;
}

void RangedAttack::reflectedFlightLanded(engine::Node* node, MapPoint arrival) {
    // Set around the hit alone, and the node leaves the level only afterwards, so a further
    // reflection can still read its position and picture.
    returningNode_ = node;
    reflectedAttackConnected(arrival);
    returningNode_ = nullptr;
    takeOffLevel(node);
}

// Only the hit and the burst come back: the item and the area belong to the shot, which has laid them
// where it was aimed.
void RangedAttack::reflectedAttackConnected(MapPoint arrival) {
    Actor* shooter = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    Actor* victim = shooter != nullptr && map != nullptr ? map->actorAtPoint(arrival) : nullptr;
    if (victim != nullptr) {
        AttackInfo* info =
            AttackInfo::create(shooter->getMapPoint(), AttackRangeMelee, static_cast<float>(kReflectedDamage),
                               100, false, false, DmgTypePhysical, DirectionNone, "effect_1.wav", kNoTarget,
                               shooter->getName() + "'s attack returned!", nullptr);
        // pendingResponses_ stays untouched here: a returned hit was not among the responses
        // counted when the shot was set up.
        postAttackConnected(victim, info, this);
    } else {
        postActionStepFinished();
    }
    showReflectedBurst(arrival);
}

void RangedAttack::showReflectedBurst(MapPoint arrival) {
    if (impactAnimationName_.empty() || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    // A sprite of its own, because the shot's impact sprite may still be playing its burst on the
    // target location.
    engine::Sprite* burst = engine::Sprite::create("explosions.png");
    explosionSprites_->addObject(burst);
    playImpactBurst(burst, VTLMap::centerOfPoint(arrival));
}
