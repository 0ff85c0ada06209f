/*
 * Performs a melee attack for players and monsters alike, taking its figures from a player's
 * weapon or else from the monster. Setup reads the model's parameters once; each use then scores a
 * target, pays, schedules one or more strikes and ends the turn. Each strike rolls critical,
 * damage, knock-back and buffs into a record and posts it to the defender. The number of reports
 * is announced in commonSetup before the first strike, so the strike and cleave code must post
 * exactly that many, even for empty cells.
 */
#include "svn/actions/Attack.h"

#include <cstdio>
#include <sstream>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/Delay.h"
#include "svn/core/LineTracing.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLDirection.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/BuffModel.h"
#include "svn/items/SuperItem.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/items/WeaponProficiency.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

// Targeting type that makes this action look for a wounded ally instead of using the actor's
// current target.
constexpr int kAllyTargeting = 4;
constexpr float kCleaveShare = 0.2f;
// The blow on the target plus one report for each of its four sides.
constexpr int kCleaveResponses = 5;
constexpr float kLongReachFactor = 1.5f;
constexpr float kScoundrelSpeed = 0.8f;
constexpr float kQuickEnd = 0.1f;
constexpr float kBiteDelay = 0.3f;
// Allies at or above this share of their maximum health are not worth healing.
constexpr float kFriendlyHealthRatio = 0.75f;
constexpr int kFlourZAboveDefender = 100;

// Means "no cell" both for the target location and for a knock-back landing point.
const MapPoint kNoCell(-1, -1);

// Empty tokens between bars are kept, but a bar at the end adds none: "a||b|" gives "a", an empty
// text and "b". An empty text gives no tokens.
std::vector<std::string> splitAtBars(const std::string& text) {
    std::vector<std::string> tokens;
    std::stringstream stream(text);
    std::string token;
    while (std::getline(stream, token, '|')) {
        tokens.push_back(token);
    }
    return tokens;
}

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// Gives null for a null actor as well as for one of another kind.
Player* asPlayer(Actor* actor) {
    return dynamic_cast<Player*>(actor);
}

Monster* asMonster(Actor* actor) {
    return dynamic_cast<Monster*>(actor);
}

// The proficiency a player has with the weapon in hand.
WeaponProficiency proficiencyOf(Player* player) {
    return player->proficiencyWithWeapon(nullptr);
}

// Monsters knock back with their own range and chance; other actors without a weapon never do, but
// draw the same roll.
int meleeKnockbackChance(Actor* actor) {
    Monster* monster = asMonster(actor);
    return monster != nullptr ? monster->getMeleeKnockbackChance() : 0;
}

VTLRange meleeKnockbackRange(Actor* actor) {
    Monster* monster = asMonster(actor);
    return monster != nullptr ? monster->getMeleeKnockbackRange() : VTLRange();
}

}  // namespace

Attack* Attack::create(Actor* actor, TurnActionModel* model) {
    // The set-up needs the actor and the model, so it runs after createAction has made the object.
    Attack* attack = createAction<Attack>(actor, model);
    attack->setUpFromModel();
    return attack;
}

void Attack::setUpFromModel() {
    Actor* actor = getActor();
    TurnActionModel* model = getModel();
    // The default mask is set before the parameters are read, so that a "TileMask" text can
    // replace it.
    setPrimaryMask(TileMask::createCrossTileMask());
    setTargetLocation(MapPointMake(0, 0));
    if (actor == nullptr || model == nullptr) {
        return;
    }
    longReach_ = contains(actor->getName(), "Bone Demon");
    // Knock-back attackers act before everyone moves. A player's weapon decides it with a roll, once.
    if (SuperItem* weapon = actor->getWeapon()) {
        const VTLRange range = weapon->getWeaponKnockbackRange();
        if (weapon->weaponRollKnockback() && range.location + range.length > 0) {
            // Written into the model itself, not into a field of this attack.
            model->phaseType = TurnActionPhasePreMove;
        }
    } else {
        // Without a weapon no roll decides the phase: a chance of 1 and a range reaching 1 are
        // enough, and each strike rolls for the knock-back itself later.
        const VTLRange range = meleeKnockbackRange(actor);
        if (meleeKnockbackChance(actor) >= 1 && range.location + range.length >= 1) {
            model->phaseType = TurnActionPhasePreMove;
        }
    }
    for (const std::string& parameter : model->params) {
        readParameter(parameter);
    }
    // Negative damage means healing, so a single sample roll decides whether the action aims at
    // allies. It is measured at the actor's own cell, where the long-reach factor does not apply;
    // that factor could not change the sign anyway.
    if (calculateDamageAtLocation(actor->getMapPoint()) < 0.0f) {
        model->targetingType = kAllyTargeting;
    }
    if (actor->getName() == "Flour") {
        setUpFlour();
    }
}

// One parameter text: "|"-separated tokens read with four flags that start cleared for each text. A
// mask name, an energy cost, a knock-back (whose distances are ignored) or a triggered buff: trigger,
// chance, buff name, its arguments, then duration and stack type.
void Attack::readParameter(const std::string& parameter) {
    bool maskMode = false;
    bool costMode = false;
    bool knockbackMode = false;
    bool stop = false;
    _buffTrigger trigger = BuffTriggerNone;
    bool haveChance = false;
    int chance = 0;
    std::string buffName;
    bool haveName = false;
    std::vector<std::string> arguments;
    for (const std::string& token : splitAtBars(parameter)) {
        if (token == "TileMask") {
            maskMode = true;
        } else if (maskMode) {
            // Each token after the keyword sets the mask again, so with several the last one
            // counts.
            setPrimaryMask(TileMask::tileMaskForString(token.c_str()));
        } else if (token == "EnergyCost") {
            costMode = true;
        } else if (costMode) {
            getModel()->energyCost = energyCostFromText(token.c_str());
        } else if (token == "Knockback") {
            knockbackMode = true;
        } else if (stop) {
            continue;
        } else if (knockbackMode) {
            // In "Knockback|1|3" the "1" sets this flag and the "3" is then skipped, which keeps
            // distances from being read as a trigger or a chance.
            stop = true;
        } else if (trigger == BuffTriggerNone) {
            trigger = buffTriggerForString(token.c_str());
        } else if (!haveChance) {
            // The energy cost reader also serves as the number reader for the chance and, later,
            // the duration.
            chance = energyCostFromText(token.c_str());
            haveChance = true;
        } else if (!haveName) {
            buffName = token;
            haveName = true;
        } else {
            arguments.push_back(token);
        }
    }
    // Mask, cost and knock-back texts never set a name, so they add no buff; neither does a text
    // that ends before the name.
    if (haveName) {
        addTriggeredBuff(trigger, chance, buffName, std::move(arguments));
    }
}

// A definition that leaves out the duration and stack type, or names a buff no one can build, gives no
// triggered buff: a strike could otherwise hand an empty buff to its target.
void Attack::addTriggeredBuff(_buffTrigger trigger, int chance, const std::string& name,
                              std::vector<std::string> arguments) {
    // Guards the two reads from the end of the list below, where a shorter list would make the
    // unsigned index wrap around.
    if (arguments.size() < 2) {
        VTL_ASSERT(false);
        return;
    }
    const int duration = energyCostFromText(arguments[arguments.size() - 2].c_str());
    const _stackType stackType = stackTypeForString(arguments.back().c_str());
    engine::RefPtr<TriggeredBuff> buff = TriggeredBuff::create(name, trigger, duration, stackType, chance);
    // Stops before the duration and stack type: with the arguments "3", "5" and "stack" only "3"
    // is passed on.
    for (std::size_t index = 0; index + 2 < arguments.size(); ++index) {
        buff->addArg(arguments[index]);
    }
    // A trial build, used to prove that the buff exists and to look at its models. Strikes build
    // their own controllers in rollBuffsInto.
    engine::RefPtr<BuffController> built = buff->buildBuff();
    if (!built) {
        VTL_ASSERT(false);
        return;
    }
    engine::RefPtr<engine::Array> models = built->getBuffModels();
    for (engine::Ref* model : *models) {
        // One model that is not a debuff is enough to turn the whole action towards allies.
        if (!static_cast<BuffModel*>(model)->isDebuff()) {
            getModel()->targetingType = kAllyTargeting;
            break;
        }
    }
    (trigger == BuffTriggerCrit ? critBuffs_ : connectBuffs_).push_back(buff);
}

// Without a map the sprite gets no parent, and showFlourOn then does nothing.
void Attack::setUpFlour() {
    VTLMap* map = VTLMap::getSharedMap();
    flourSprite_ = engine::Sprite::create("flour-explosion.png");
    flourSprite_->setVisible(false);
    if (map != nullptr) {
        map->addChild(flourSprite_.get(), 1);
    }
    flourAnimations_ = VTLAnimationLoader::animationSetWithName("flour-explosion", "flour-explosion");
    flourAnimationName_ = "explode";
}

// Scores 0 for no use, 1 for an ordinary attack and 2 for a heal, so a possible heal outranks a
// blow. Scoring is not free of effects: it sets the target location and, for a heal, the actor's
// target, which the execution then relies on.
float Attack::utilityOfExecution() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr) {
        return 0.0f;
    }
    float score = 1.0f;
    const bool healsAllies = getModel()->targetingType == kAllyTargeting;
    if (healsAllies) {
        Actor* ally = findFriendlyTarget();
        if (ally == nullptr) {
            return 0.0f;
        }
        setTargetLocation(ally->getMapPoint());
        actor->setTarget(ally);
        score = 2.0f;
    } else if (Actor* target = actor->getTarget()) {
        setTargetLocation(target->getMapPoint());
    }
    // Comes after the target location is set, because the reach test measures from it.
    if (!canExecuteTurnAction()) {
        return 0.0f;
    }
    // No blow at a friend standing in the way.
    Actor* inTheWay = map->actorAtPoint(getTargetLocation());
    // The actor's own target is exempt, and teams are compared by original membership, so a
    // temporary change of side does not affect this test.
    if (!healsAllies && inTheWay != nullptr && inTheWay != actor->getTarget() &&
        inTheWay->getOriginalTeam() == actor->getOriginalTeam()) {
        return 0.0f;
    }
    return score;
}

// Square rings of radius 1 to 3, walked clockwise from a corner chosen by one random direction.
Actor* Attack::findFriendlyTarget() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    TileMask* mask = getPrimaryMask();
    // Drawn before the null checks, so each call uses one random number whatever the outcome.
    const int start = randomInt(0, 3);
    if (actor == nullptr || map == nullptr || mask == nullptr) {
        return nullptr;
    }
    const MapPoint here = actor->getMapPoint();
    // The double remainder keeps the result within 0 to 3 even for negative input: -1 becomes 3.
    const auto toward = [](int direction) { return static_cast<_VTLDirection>(((direction % 4) + 4) % 4); };
    Actor* best = nullptr;
    // The comparison below is strict: an ally at exactly three quarters is passed over, and of two
    // equally wounded allies the one found first wins.
    float bestRatio = kFriendlyHealthRatio;
    for (int radius = 1; radius <= 3; ++radius) {
        MapPoint cell = here;
        // Walks from the actor to the ring's corner: radius steps in the start direction and
        // radius steps against the next one. If start is up and the next is right, that is the
        // upper left corner.
        for (int step = 0; step < radius; ++step) {
            cell = mapPointInDirection(cell, toward(start));
            cell = mapPointInDirection(cell, oppositeDirection(toward(start + 1)));
        }
        // Four sides of 2 * radius steps end back at the corner and visit each ring cell once: 8,
        // 16 and 24 cells for the three rings.
        for (int side = 1; side <= 4; ++side) {
            for (int step = 0; step < 2 * radius; ++step) {
                cell = mapPointInDirection(cell, toward(start + side));
                Actor* ally = map->actorAtPoint(cell);
                // The ally's original team is compared with the actor's current one. Excluding a
                // maximum health of zero or less also protects the division below.
                if (ally == nullptr || static_cast<float>(ally->getOriginalTeam()) != actor->getTeam() ||
                    ally->getMaxHealth() <= 0.0f) {
                    continue;
                }
                int passed = 0;
                MapPoint stop;
                // The ally needs both a clear line from the actor and a place in the attack's
                // mask. The two output values are required by the call but not used.
                if (!traceLineBetweenPoints(here, cell, passed, stop, nullptr, nullptr, false, false,
                                            false) ||
                    !mask->doesTileMaskContainOffset(cell - here)) {
                    continue;
                }
                // An ally with 30 of 60 health has 0.5 and replaces the starting 0.75; a later one
                // then has to be below 0.5.
                const float ratio = ally->getHealth() / ally->getMaxHealth();
                if (ratio < bestRatio) {
                    best = ally;
                    bestRatio = ratio;
                }
            }
        }
    }
    return best;
}

bool Attack::canExecuteTurnAction() {
    Actor* actor = getActor();
    TileMask* mask = getPrimaryMask();
    if (actor == nullptr || mask == nullptr) {
        return false;
    }
    bool inReach = false;
    // An actor may cover several cells, and reach from any one of them is enough.
    for (const MapPoint& cell : actor->getMapPoints()) {
        inReach = inReach || mask->doesTileMaskContainOffset(getTargetLocation() - cell);
    }
    // endAttack resets the location to kNoCell, so after a finished attack only a current target
    // keeps the action aimed.
    const bool aimed = actor->getTarget() != nullptr || getTargetLocation() != kNoCell;
    return inReach && aimed && TurnAction::canExecuteTurnAction();
}

// A lottery below one strike still strikes once, so the count of reports matches the strikes posted.
void Attack::commonSetup() {
    Actor* actor = getActor();
    TurnActionModel* model = getModel();
    actor->setEnergy(actor->getEnergy() - static_cast<float>(model->energyCost));
    // The critical, knock-back and animation code reads this direction, so it has to be set before
    // the first strike.
    actor->setDirection(dominantDirectionToPoint(actor->getMapPoint(), getTargetLocation()));
    strikeCount_ = 1;
    delayBetweenStrikes_ = 0.0f;
    // Players strike once per attack; only monsters roll a number of strikes and have a delay
    // between them.
    if (asPlayer(actor) == nullptr) {
        if (Monster* monster = asMonster(actor)) {
            strikeCount_ = monster->getMeleeAttackCount().rollAttackCount();
            delayBetweenStrikes_ = monster->getDelayBetweenMeleeAttacks();
        }
        if (strikeCount_ < 1) {
            strikeCount_ = 1;
        }
    }
    // Two strikes of a cleaving attacker promise 10 reports. The count must agree with what
    // attackAnimConnected and cleaveAround post.
    model->numResponses = strikeCount_ * (isCleavingAttack() ? kCleaveResponses : 1);
}

void Attack::beginExecution() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    // With nobody on the target cell there is nothing to show, so the attack is settled on the
    // quick path, which does its own commonSetup.
    if (actor == nullptr || map == nullptr || map->actorAtPoint(getTargetLocation()) == nullptr) {
        beginExecutionNoAnimation();
        return;
    }
    commonSetup();
    // Gives names such as "attack-right", or "attack-right3" for three strikes, so each strike
    // count above one needs its own animation in the set.
    std::string animation = getAttackAnimName() + "-" + stringForDirection(actor->getDirection());
    if (strikeCount_ != 1) {
        animation += std::to_string(strikeCount_);
    }
    actor->playAnimation(animation, false);
    // Despite its name this is the animation's whole length; the timeline lets the blow land
    // halfway through it.
    const float connectsAfter = getTimeUntilAttackConnects();
    SuperItem* weapon = actor->getWeapon();
    // Without a weapon, or with its swing turned off, the sound is chosen by the actor's name.
    if (weapon != nullptr && showsWeaponSwing_) {
        Player* player = asPlayer(actor);
        weapon->attackToDirection(actor->getDirection(),
                                  player != nullptr ? player->getPlayerClass() : NoPlayerClass);
    } else {
        monsterSwingSound();
    }
    runStrikeTimeline(connectsAfter);
}

// Each sequence gets callbacks of its own: an engine action runs in one sequence at a time.
void Attack::runStrikeTimeline(float connectsAfter) {
    Actor* actor = getActor();
    const float half = connectsAfter / 2.0f;
    // For an animation of 0.6 seconds the blow lands at 0.3 and the attack ends at 0.6.
    if (strikeCount_ < 2) {
        actor->runAction(engine::Sequence::create(
            engine::DelayTime::create(half), engine::CallFunc::create(this, &Attack::attackAnimConnected),
            engine::DelayTime::create(half), engine::CallFunc::create(this, &Attack::endAttack)));
        return;
    }
    // The strikes run as parallel sequences, each with its own wait: with 0.6 seconds, a delay of
    // 0.2 and three strikes they land at 0.3, 0.5 and 0.7.
    for (int strike = 0; strike < strikeCount_; ++strike) {
        actor->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(half + static_cast<float>(strike) * delayBetweenStrikes_),
            engine::CallFunc::create(this, &Attack::attackAnimConnected)));
    }
    // In the same example the end comes at 3 * 0.2 + 0.6 = 1.2 seconds, after the last strike.
    actor->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(static_cast<float>(strikeCount_) * delayBetweenStrikes_ + connectsAfter),
        engine::CallFunc::create(this, &Attack::endAttack)));
}

void Attack::beginExecutionNoAnimation() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    // All strikes land within this call, so their reports are posted before the delayed end of the
    // turn.
    for (int strike = 0; strike < strikeCount_; ++strike) {
        attackAnimConnected();
    }
    delay(kQuickEnd, this, &Attack::endAttack);
}

// One strike, from rolls to reports. The target cell is looked up again here, since the defender
// may have left or died since the attack began or since the previous strike.
void Attack::attackAnimConnected() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr) {
        return;
    }
    const MapPoint target = getTargetLocation();
    const _VTLDirection direction = directionToPoint(target, actor->getMapPoint());
    Actor* defender = map->actorAtPoint(target);
    const std::string description =
        actor->getName() + " attacked " + (defender != nullptr ? defender->getName() : std::string());
    bool critical = false;
    bool backstab = false;
    shouldCrit(&critical, &backstab);
    // Fractions are dropped before and again after the critical factor: 7.9 becomes 7, and 7 times
    // 1.5 gives 10.
    int damage = static_cast<int>(calculateDamageAtLocation(target));
    if (critical) {
        damage = static_cast<int>(static_cast<float>(damage) * getCritMultiplier(backstab));
    }
    SuperItem* weapon = playerWeapon();
    // For such a weapon an ordinary hit skips getKBLoc altogether, so no knock-back roll is drawn.
    const bool onlyOnCrit = weapon != nullptr && weapon->getWeaponOnlyKnocksBackOnCrit() && !critical;
    const MapPoint knockback = onlyOnCrit ? kNoCell : getKBLoc(weapon);
    // A player's weapon leaves the sound empty; otherwise the attacker's name chooses it.
    const std::string hitSound = weapon == nullptr ? monsterStrikeSound() : std::string();
    const int accuracy = getAccuracy();
    const _dmgType damageType = getDamageType();
    AttackInfo* record = AttackInfo::create(actor->getMapPoint(), AttackRangeMelee,
                                            static_cast<float>(damage), accuracy, critical, backstab,
                                            damageType, direction, hitSound, knockback, description, weapon);
    // The buffs must be in the record before it is posted to the defender.
    rollBuffsInto(record->buffs.get(), critical);
    if (defender != nullptr) {
        postAttackConnected(defender, record, this);
        showFlourOn(defender);
    } else {
        // Keeps the report count right when the cell is empty.
        postActionStepFinished();
    }
    if (isCleavingAttack()) {
        // Passes on the damage after the critical factor, so neighbours feel a critical blow too,
        // though without a roll of their own.
        cleaveAround(static_cast<float>(damage), accuracy, critical, direction, weapon);
    }
}

void Attack::rollBuffsInto(engine::Array* into, bool critical) const {
    // A critical hit uses the critical list instead of the connect list, not in addition to it.
    // Each buff rolls separately.
    for (const engine::RefPtr<TriggeredBuff>& buff : critical ? critBuffs_ : connectBuffs_) {
        if (!buff->rollToActivate()) {
            continue;
        }
        if (BuffController* built = buff->buildBuff()) {
            into->addObject(built);
        }
    }
}

// Every actor next to the target but the attacker takes a fifth of the blow; allies too.
void Attack::cleaveAround(float damage, int accuracy, bool critical, _VTLDirection direction,
                          SuperItem* weapon) {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    const _dmgType damageType = getDamageType();
    // Each side yields exactly one report, a blow or an empty step, which with the target's own
    // makes the five promised in commonSetup.
    for (_VTLDirection side : {DirectionUp, DirectionRight, DirectionDown, DirectionLeft}) {
        Actor* victim = map->actorAtPoint(mapPointInDirection(getTargetLocation(), side));
        // The attacker often stands on one of these cells and must not hit itself.
        if (victim == nullptr || victim == actor) {
            postActionStepFinished();
            continue;
        }
        char description[256];
        // Long names are cut to fit the buffer; snprintf always ends the text with a zero.
        std::snprintf(description, sizeof(description), "%s cleaved into %s", actor->getName().c_str(),
                      victim->getName().c_str());
        // The share stays a fraction: 21 damage gives each neighbour 4.2. Neighbours are neither
        // backstabbed nor knocked back, but they roll the buffs afresh.
        AttackInfo* record =
            AttackInfo::create(actor->getMapPoint(), AttackRangeMelee, damage * kCleaveShare, accuracy,
                               critical, false, damageType, direction, "", kNoCell, description, weapon);
        rollBuffsInto(record->buffs.get(), critical);
        postAttackConnected(victim, record, this);
    }
}

void Attack::showFlourOn(Actor* defender) {
    // Covers attackers other than Flour, which have no sprite, and a sprite that never reached a
    // map.
    if (!flourSprite_ || flourSprite_->getParent() == nullptr) {
        return;
    }
    engine::Animation* explosion =
        flourAnimations_ ? flourAnimations_->getAnimation(flourAnimationName_) : nullptr;
    flourSprite_->setPosition(defender->getPosition());
    // The defender's drawing order can change, so the sprite is lifted above it at each hit.
    flourSprite_->getParent()->reorderChild(flourSprite_.get(), defender->getZOrder() + kFlourZAboveDefender);
    if (explosion == nullptr) {
        return;
    }
    flourSprite_->runAction(engine::Sequence::create(
        engine::Show::create(), engine::Animate::create(explosion), engine::Hide::create()));
}

void Attack::endAttack() {
    Actor* actor = getActor();
    // Clears the cell so that a later check does not take it for a fresh aim.
    setTargetLocation(kNoCell);
    if (actor != nullptr) {
        actor->idle();
        // Drops the healed ally, which would otherwise remain the actor's target for its next
        // attack.
        if (getModel()->targetingType == kAllyTargeting) {
            actor->setTarget(nullptr);
        }
    }
    announceActorTurnEnded();
}

// Gives null for a monster even if it holds a weapon, so its strikes use the monster's own
// figures.
SuperItem* Attack::playerWeapon() const {
    Actor* actor = getActor();
    return asPlayer(actor) != nullptr ? actor->getWeapon() : nullptr;
}

// Rolls afresh for each strike, independently of the roll that chose the turn phase during set-up.
// Gives kNoCell when the roll fails.
MapPoint Attack::getKBLoc(SuperItem* weapon) {
    Actor* actor = getActor();
    if (weapon != nullptr) {
        return weapon->weaponRollKnockback()
                   ? knockbackLandingPoint(getTargetLocation(), actor->getDirection(),
                                           weapon->getWeaponKnockbackRange())
                   : kNoCell;
    }
    // The check takes the number to beat, so a chance of 30 is passed as 70, and a chance of 0 as
    // 100, which cannot be beaten.
    if (!d100Check(100 - meleeKnockbackChance(actor))) {
        return kNoCell;
    }
    return knockbackLandingPoint(getTargetLocation(), actor->getDirection(), meleeKnockbackRange(actor));
}

bool Attack::isCleavingAttack() {
    Actor* actor = getActor();
    return actor != nullptr && actor->getMeleeAttackCleaves() != 0.0f;
}

float Attack::getCritMultiplier(bool backstab) {
    Actor* actor = getActor();
    if (SuperItem* weapon = playerWeapon()) {
        // A backstab adds a whole blow: a factor of 1.5 becomes 2.5. Monsters get no such
        // addition.
        return weapon->getWeaponCritMultiplier() + (backstab ? 1.0f : 0.0f);
    }
    Monster* monster = asMonster(actor);
    return monster != nullptr ? static_cast<float>(monster->getMeleeCritMultiplier()) : 1.0f;
}

_dmgType Attack::getDamageType() {
    if (SuperItem* weapon = playerWeapon()) {
        return weapon->getWeaponDamageType();
    }
    Monster* monster = asMonster(getActor());
    return monster != nullptr ? monster->getMeleeDamageType() : DmgTypePhysical;
}

// Rolls in order: the backstab roll, then the critical roll, both always drawn.
void Attack::shouldCrit(bool* critical, bool* backstab) {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    Actor* defender = map != nullptr ? map->actorAtPoint(getTargetLocation()) : nullptr;
    // Facing the same way as the attacker means the defender's back is turned; bosses are exempt.
    const bool facingAway =
        defender != nullptr && defender->getDirection() == actor->getDirection() && !defender->getIsBoss();
    // The critical bonus lowers the number to beat: a bonus of 4 gives 25 - 10 = 15.
    const bool backstabRoll = d100Check(static_cast<int>(25.0f - 2.5f * actor->getCritBonus()));
    Player* player = asPlayer(actor);
    Monster* monster = asMonster(actor);
    SuperItem* weapon = playerWeapon();
    bool canBackstab = false;
    // A player's weapon decides alone; the monster's own ability counts only without one.
    if (weapon != nullptr) {
        canBackstab = weapon->weaponCanBackstab();
    } else if (monster != nullptr) {
        canBackstab = monster->getMeleeBackstab();
    }
    *backstab = facingAway && backstabRoll && canBackstab;
    *critical = *backstab;
    bool critRoll = false;
    if (player != nullptr && weapon != nullptr) {
        // The two parts lose their fractions separately: 10 + 2.5 becomes 12, a bonus of 3.7
        // becomes 3, and the 15 percent is checked against 85.
        const float chance =
            static_cast<float>(weapon->getWeaponCritChance()) + proficiencyOf(player).getCritBonus();
        const int percent = static_cast<int>(chance) + static_cast<int>(actor->getCritBonus());
        critRoll = d100Check(100 - percent);
    } else if (monster != nullptr) {
        critRoll = monster->rollMeleeCrit();
    } else {
        // Cannot succeed, but still draws a number, so the sequence of random numbers stays the
        // same.
        critRoll = d100Check(100);
    }
    *critical = *critical || critRoll;
}

// Rolls anew at each call, so two calls for the same cell can differ. The actor must not be null.
float Attack::calculateDamageAtLocation(MapPoint cell) {
    Actor* actor = getActor();
    float damage = actor->rollMeleeDamage();
    if (Player* player = asPlayer(actor)) {
        damage += proficiencyOf(player).getDamageBonus();
    }
    // Only a long-reach attacker gains from distance: at two cells a roll of 10 becomes 15, next
    // to the target it stays 10.
    if (longReach_ && cheapDistanceBetweenPoints(actor->getMapPoint(), cell) > 1) {
        damage *= kLongReachFactor;
    }
    return damage;
}

int Attack::getAccuracy() {
    Actor* actor = getActor();
    SuperItem* weapon = playerWeapon();
    if (weapon == nullptr) {
        return static_cast<int>(actor->getAccuracy());
    }
    const float bonus = proficiencyOf(asPlayer(actor)).getAccuracyBonus();
    // The three parts are added first and lose their fraction once, at the end.
    return static_cast<int>(actor->getAccuracy() + static_cast<float>(weapon->getWeaponAccuracy()) + bonus);
}

float Attack::getTimeUntilAttackConnects() {
    Actor* actor = getActor();
    VTLAnimationSet* animations = actor->getAnimationSet();
    // The right-facing animation stands for all directions. If it is missing the duration is 0,
    // and a single strike then connects and ends without any wait.
    engine::Animation* animation =
        animations != nullptr ? animations->getAnimation(getAttackAnimName() + "-right") : nullptr;
    const float duration = animation != nullptr ? animation->getDuration() : 0.0f;
    Player* player = asPlayer(actor);
    // A Scoundrel's timeline is shortened, for example from 0.5 to 0.4 seconds.
    return player != nullptr && player->getPlayerClass() == PlayerClassScoundrel ? duration * kScoundrelSpeed
                                                                                 : duration;
}

std::string Attack::getAttackAnimName() {
    Actor* actor = getActor();
    Player* player = asPlayer(actor);
    // Bare hands are themselves a weapon object, so the test compares the weapon in hand with the
    // player's fist instead of looking for null.
    const bool barehanded =
        player != nullptr && player->getWeapon() != nullptr && player->getWeapon() == player->getFist();
    return player != nullptr && player->getPlayerClass() == PlayerClassBruiser && barehanded ? "melee"
                                                                                             : "attack";
}

// The first matching branch wins, so exact names and name parts must keep their order. Branches
// with a delayed or numbered sound leave the variable empty and start their sound themselves.
void Attack::monsterSwingSound() {
    Actor* actor = getActor();
    const std::string& name = actor->getName();
    const char* sound = "";
    if (isOneOf(name, {"Bandit", "Black Bandit"})) {
        sound = "swing-dagger.wav";
    } else if (contains(name, "Rat") || isOneOf(name, {"Bat", "Satan Vampire Bat"})) {
        // The bite is heard 0.3 seconds after the swing begins, through a callback run by the
        // actor.
        actor->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(kBiteDelay), engine::CallFunc::create(this, &Attack::rodentBite)));
    } else if (isOneOf(name, {"Vampire Bat", "Skeleton"})) {
        sound = "swing-axe.wav";
    } else if (name == "Assassin") {
        sound = "swing-sword.wav";
    } else if (isOneOf(name, {"Knight", "Black Knight"})) {
        sound = "swing-axe.wav";
    } else if (isOneOf(name, {"Skybaby", "Jaundice Baby"})) {
        sound = "attack-skybaby.wav";
    } else if (contains(name, "Beetle")) {
        actor->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(kBiteDelay), engine::CallFunc::create(this, &Attack::acidSpit)));
    } else if (name == "Bone Demon") {
        sound = "swing-sword.wav";
    } else if (name == "Zombie") {
        sound = "Zombie_Punch.wav";
    } else if (name == "Vandella") {
        // The range holds a single number, so the file is always Vandella_Cast1.wav.
        playSoundEffect(("Vandella_Cast" + std::to_string(randomInt(1, 1)) + ".wav").c_str());
    } else if (name == "Succubus") {
        // Picks one of two recordings at random.
        playSoundEffect(("Succubus_Cast" + std::to_string(randomInt(1, 2)) + ".wav").c_str());
    } else if (name == "Mini Satan") {
        sound = "Mini_Satan_Attack.wav";
    } else if (isOneOf(name, {"Robot", "Skeleton Bot"})) {
        sound = "swing-axe.wav";
    } else if (name == "Flour") {
        sound = "Flour_Cast.wav";
    }
    playSoundEffect(sound);
}

void Attack::rodentBite() {
    playSoundEffect("bite-small.wav");
}

void Attack::acidSpit() {
    playSoundEffect("attack-beetle.wav");
}

// The chosen name travels in the attack record and is not played here. The groups differ from
// those of the swing: a Vampire Bat swings with the axe sound but strikes with the sword sound.
std::string Attack::monsterStrikeSound() const {
    const std::string& name = getActor()->getName();
    if (isOneOf(name, {"Bandit", "Black Bandit"})) {
        return "strike-dagger.wav";
    }
    if (contains(name, "Rat") || isOneOf(name, {"Bat", "Vampire Bat", "Assassin", "Bone Demon"})) {
        return "strike-sword.wav";
    }
    if (isOneOf(name, {"Skeleton", "Unseeable"})) {
        return "monster-punch.wav";
    }
    if (isOneOf(name, {"Knight", "Robot", "Skeleton Bot"})) {
        return "strike-axe.wav";
    }
    // Only this beetle gets an empty sound name; others fall through to the default punch.
    if (name == "Golden Beetle") {
        return "";
    }
    return "monster-punch.wav";
}
