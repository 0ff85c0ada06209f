/*
 * Runs what happens to one actor: buffs arriving and leaving, blows landing, extra lives and
 * death. Messages enter through `updateWithMessage`, and handlers drop those about other actors. A
 * blow goes through `defendAgainstAttack`, which settles block, hit, damage, knockback, bleeding
 * and buffs, then hands over to timed actions that check for death and call `respond` to report
 * the finished step. Two flags, `deathAnnounced_` and `deathHandled_`, keep one death from being
 * posted or handled twice, and coming back to life clears both.
 */
#include "svn/loop/ActorController.h"

#include <cmath>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLDirection.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/BuffModel.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/BuffNameRegistry.h"
#include "svn/loop/HurtSounds.h"
#include "svn/loop/MoveTurnAction.h"
#include "svn/loop/PassAction.h"
#include "svn/loop/TurnAction.h"
#include "svn/loop/TurnActionNameRegistry.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kFlyingEvasion = 25;
constexpr float kKnockbackPointsPerSecond = 120.0f;
constexpr float kShortWait = 0.1f;
constexpr float kShortSlide = 0.2f;
// This and the next constant go to `d100Check` as they are, while a chance is passed as 100 minus
// itself, so raising either number makes the event rarer.
constexpr int kBleedCheck = 20;
constexpr int kHurtSoundCheck = 30;
constexpr float kBellyAfterExtraLife = 75.0f;
constexpr int kBackstabEvent = 2;

// A null actor gives false, since `dynamic_cast` of a null pointer is null.
bool isPlayer(const Actor* actor) {
    return dynamic_cast<const Player*>(actor) != nullptr;
}

// Read from the settings on each call, so switching animations off takes effect from the next step
// without rebuilding the controller.
bool animationsOff() {
    return getGameSettings()->noAnimationToggled;
}

void post(VTLMessage* message) {
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

void postLine(const std::string& text) {
    postLogText(text.c_str());
}

// "%s is immune to <kind> attacks." for the defender, by damage type.
std::string immunityLine(const Actor* defender, _dmgType type) {
    const char* kind = "physical";
    switch (type) {
        case DmgTypeMagic:
            kind = "magic";
            break;
        case DmgTypeGodly:
            kind = "Godly";
            break;
        case DmgTypeFire:
            kind = "fire";
            break;
        default:
            break;
    }
    return defender->getName() + " is immune to " + kind + " attacks.";
}

// The facing's name for the poses of an extra life, which have no "none".
_VTLDirection poseFacing(const Actor* actor) {
    return actor->getDirection() == DirectionNone ? DirectionDown : actor->getDirection();
}

}  // namespace

ActorController* ActorController::create(Actor* actor) {
    auto* controller = new ActorController(actor);
    controller->autorelease();
    return controller;
}

// Both arrays exist before `loadBuffs` and `loadTurnActions` fill them. With a null actor the move
// and pass actions stay unset and both loaders return early, leaving the arrays empty.
ActorController::ActorController(Actor* actor)
    : actor_(actor), buffControllers_(engine::Array::create()), turnActions_(engine::Array::create()) {
    if (actor != nullptr) {
        moveAction_ = MoveTurnAction::create(actor, actor->getMovementAction());
        passAction_ = PassAction::create(actor, actor->getPassAction());
    }
    loadBuffs();
    loadTurnActions();
}

ActorController::~ActorController() {
    // Buff controllers are registered for messages on their own account, so each is taken off here
    // before this controller lets go of it.
    for (engine::Ref* controller : *buffControllers_) {
        static_cast<BuffController*>(controller)->unregisterForMessages();
    }
}

Actor* ActorController::getActor() const {
    return actor_.get();
}

// This list and the switch in `updateWithMessage` must be changed together: a type missing here is
// not asked for, and one missing there falls into the default and is ignored.
void ActorController::initializeDefaultRegistry() {
    addMessageTypeToRegistry(MessageTypeBuffApplied);
    addMessageTypeToRegistry(MessageTypeBuffModelApplied);
    addMessageTypeToRegistry(MessageTypeBuffModelUnapplied);
    addMessageTypeToRegistry(MessageTypeBuffUnapplied);
    addMessageTypeToRegistry(MessageTypeAttackConnected);
    addMessageTypeToRegistry(MessageTypeActorDied);
    addMessageTypeToRegistry(MessageTypeIndirectDamageApplied);
}

void ActorController::updateWithMessage(VTLMessage* message) {
    switch (message->getType()) {
        case MessageTypeBuffApplied:
            buffApplied(message);
            break;
        case MessageTypeBuffModelApplied:
            buffModelApplied(message);
            break;
        case MessageTypeBuffModelUnapplied:
            buffModelUnapplied(message);
            break;
        case MessageTypeBuffUnapplied:
            buffUnapplied(message);
            break;
        case MessageTypeAttackConnected:
            attackConnected(message);
            break;
        case MessageTypeIndirectDamageApplied:
            indirectDamageApplied(message);
            break;
        case MessageTypeActorDied:
            actorDeathReported(message);
            break;
        default:
            break;
    }
}

// A death heard twice (two continuations, or another sender) is handled once.
void ActorController::actorDeathReported(VTLMessage* message) {
    if (!isForOwnActor(message) || deathHandled_) {
        return;
    }
    deathHandled_ = true;
    // Set here too because the death may have been posted by another sender; otherwise a later
    // `checkIfDead` would announce it again.
    deathAnnounced_ = true;
    actorDied(message);
}

void ActorController::actorDied(VTLMessage* message) {
    Actor* actor = actor_.get();
    if (!isForOwnActor(message)) {
        return;
    }
    // Leaving the map may drop the last other reference to the actor, so one is held until this
    // method is done.
    engine::RefPtr<Actor> keep(actor);
    // The walk uses a copy, because removing a buff can lead to `buffUnapplied`, which takes
    // entries out of `buffControllers_`, and changing an array during its own iteration would
    // break the loop.
    engine::RefPtr<engine::Array> controllers = engine::Array::create();
    for (engine::Ref* controller : *buffControllers_) {
        controllers->addObject(controller);
    }
    for (engine::Ref* controller : *controllers) {
        static_cast<BuffController*>(controller)->removeSelf();
    }
    turnActions_->removeAllObjects();
    actor->playDeathEffects();
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->removeDeadActorFromMap(actor);
    }
}

void ActorController::loadTurnActions() {
    Actor* actor = actor_.get();
    if (actor == nullptr) {
        return;
    }
    // Entries of another class and models the registry builds nothing for are skipped, so
    // `turnActions_` can be shorter than the model list and the two must not be matched by index.
    for (engine::Ref* entry : *actor->getTurnActionModels()) {
        auto* model = dynamic_cast<TurnActionModel*>(entry);
        if (TurnAction* action = model != nullptr ? buildTurnActionFromModel(model) : nullptr) {
            turnActions_->addObject(action);
        }
    }
}

TurnAction* ActorController::buildTurnActionFromModel(TurnActionModel* model) {
    Actor* actor = actor_.get();
    if (actor == nullptr || model == nullptr) {
        return nullptr;
    }
    return TurnActionNameRegistry::getInstance().build(actor, model);
}

void ActorController::resetTurnActions() {
    for (engine::Ref* entry : *turnActions_) {
        // The point (-1, -1) lies off the map and serves as "no target", as it serves as "no
        // landing" in `startKnockback`.
        static_cast<TurnAction*>(entry)->setTargetLocation(MapPointMake(-1, -1));
    }
}

void ActorController::loadBuffs() {
    Actor* actor = actor_.get();
    if (actor == nullptr) {
        return;
    }
    // `names` and `groups` run in parallel: the models in `groups[i]` all bear `names[i]`. Models
    // named A, B, A give the groups {A, A} and {B}, in order of first appearance, and each group
    // becomes one controller.
    std::vector<std::string> names;
    std::vector<engine::RefPtr<engine::Array>> groups;
    for (engine::Ref* entry : *actor->getBuffModels()) {
        auto* model = dynamic_cast<BuffModel*>(entry);
        if (model == nullptr) {
            continue;
        }
        std::size_t index = 0;
        while (index < names.size() && names[index] != model->getName()) {
            ++index;
        }
        if (index == names.size()) {
            names.push_back(model->getName());
            groups.emplace_back(engine::Array::create());
        }
        groups[index]->addObject(model);
    }
    for (const engine::RefPtr<engine::Array>& group : groups) {
        BuffController* controller = loadBuffFromModels(group.get());
        if (controller == nullptr) {
            continue;
        }
        // Every saved Extend model was in effect when it was saved: each is counted and taken off on
        // its own rather than waiting in a queue to be applied again.
        controller->fileExtendQueueWithStackModels();
        controller->initializeGraphicsOnActor();
        // Added directly, without the `setActor` call of `takeBuffController`, because the restore
        // was already given the actor.
        buffControllers_->addObject(controller);
    }
}

BuffController* ActorController::loadBuffFromModels(engine::Array* models) {
    if (models == nullptr || models->count() == 0) {
        return nullptr;
    }
    // Only the first model's name picks what is restored, so callers must pass models that share
    // one name.
    auto* first = dynamic_cast<BuffModel*>(models->objectAtIndex(0));
    if (first == nullptr) {
        return nullptr;
    }
    return BuffNameRegistry::getInstance().restore(first->getName(), actor_.get(), models);
}

BuffController* ActorController::buffControllerNamed(const std::string& name) const {
    // The first match is enough, as `takeBuffController` adds a newcomer only when this search
    // finds no controller of its name.
    for (engine::Ref* entry : *buffControllers_) {
        auto* controller = static_cast<BuffController*>(entry);
        if (controller->getName() == name) {
            return controller;
        }
    }
    return nullptr;
}

bool ActorController::isForOwnActor(VTLMessage* message) const {
    Actor* actor = actor_.get();
    // Compares object identity, not names, so two monsters of the same kind don't answer for each
    // other. A null actor gives false, which lets handlers use `actor_` unchecked after this test.
    return actor != nullptr && message->objectForArg(MessageArgActor) == actor;
}

void ActorController::buffApplied(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    if (auto* incoming = dynamic_cast<BuffController*>(message->objectForArg(MessageArgBuff))) {
        takeBuffController(incoming);
    }
}

void ActorController::buffModelApplied(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    auto* model = dynamic_cast<BuffModel*>(message->objectForArg(MessageArgBuff));
    if (model == nullptr) {
        return;
    }
    // The single model is wrapped in an array so that it can go through the same restore as saved
    // buffs and then through `takeBuffController` like a ready-made controller.
    engine::RefPtr<engine::Array> models = engine::Array::create();
    models->addObject(model);
    engine::RefPtr<BuffController> controller = loadBuffFromModels(models.get());
    if (!controller) {
        return;
    }
    // The restore registered it; it registers again only if it is set onto the actor, not if it merges.
    controller->unregisterForMessages();
    takeBuffController(controller.get());
}

void ActorController::buffModelUnapplied(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    auto* model = dynamic_cast<BuffModel*>(message->objectForArg(MessageArgBuff));
    if (model == nullptr) {
        return;
    }
    for (engine::Ref* entry : *buffControllers_) {
        auto* controller = static_cast<BuffController*>(entry);
        engine::RefPtr<engine::Array> models = controller->getBuffModels();
        if (models->containsObject(model)) {
            // Unapplying the model may remove the controller from `buffControllers_`, so it is
            // held for the call, and the method returns at once instead of continuing to walk an
            // array that may have changed.
            engine::RefPtr<BuffController> keep(controller);
            controller->unapplyBuffModel(model);
            return;
        }
    }
}

void ActorController::buffUnapplied(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    if (engine::Ref* controller = message->objectForArg(MessageArgBuff)) {
        buffControllers_->removeObject(controller);
    }
}

// Decides the fate of an arriving controller in a fixed order: refused, merged into the one of the
// same name, or added. A merged newcomer is never set onto the actor.
void ActorController::takeBuffController(BuffController* incoming) {
    if (refusesBuffController(incoming)) {
        return;
    }
    if (BuffController* existing = buffControllerNamed(incoming->getName())) {
        existing->stack(incoming);
        return;
    }
    // Listed before `setActor`, so whatever that call sets off already finds the buff through
    // `buffControllerNamed`, and the array holds a reference meanwhile.
    buffControllers_->addObject(incoming);
    incoming->setActor(actor_.get());
}

// A boss shrugs off any controller that carries something harmful.
bool ActorController::refusesBuffController(BuffController* incoming) const {
    Actor* actor = actor_.get();
    if (actor == nullptr || !actor->getIsBoss()) {
        // Covers two cases in one: without an actor everything is refused, and an actor that is no
        // boss refuses nothing.
        return actor == nullptr;
    }
    engine::RefPtr<engine::Array> models = incoming->getBuffModels();
    for (engine::Ref* model : *models) {
        if (static_cast<BuffModel*>(model)->isDebuff()) {
            return true;
        }
    }
    return false;
}

// --- Damage resolution ---

void ActorController::attackConnected(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    auto* record = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
    if (record == nullptr) {
        return;
    }
    // A defender already down takes no further blow, but the attack step still has to be reported
    // or the turn would wait for it.
    if (actor_->getHealth() <= 0.0f) {
        respond();
        return;
    }
    engine::RefPtr<AttackInfo> keep(record);
    defendAgainstAttack(record);
}

// Settles one blow from roll to aftermath. A block or miss responds at once; a landed blow leaves
// the response to the end of the slide or of the hurt animation. The record is changed on the way,
// its damage becoming the final figure, so it must not be resolved twice.
void ActorController::defendAgainstAttack(AttackInfo* record) {
    Actor* defender = actor_.get();
    VTLMap* map = VTLMap::getSharedMap();
    if (defender == nullptr || record == nullptr || map == nullptr) {
        return;
    }
    engine::RefPtr<Actor> keep(defender);
    Actor* attacker = creditedAttacker(record, map);
    // Set before the roll, so a blocked or missed blow counts as well. It may be null when the
    // named attacker is gone and nobody stands on the source cell.
    defender->setLastAttacker(attacker);
    const int hitChance = hitChanceAgainst(record);
    std::string logText = record->description;
    const bool blocked = blocks(record);
    // The hit roll is drawn even after a block.
    const bool hitRoll = d100Check(100 - hitChance);
    // In the tutorial a blow lands whatever the roll and the block say. Elsewhere an accuracy of
    // 80 is checked as `d100Check(20)` and a block overrules a good roll.
    const bool hit = getGameSettings()->inTutorial || (hitRoll && !blocked);
    if (!hit) {
        if (blocked) {
            logText += ". Blocked!";
        } else {
            logText += ". Missed!";
            map->displayEventOverActor(defender, VTLMap::EventMiss);
        }
        postLine(logText);
        respond();
        return;
    }
    // Posted for each weapon blow that gets past the roll, even one that turns out below to have
    // no effect.
    if (SuperItem* weapon = record->weapon.get()) {
        VTLMessage* weaponHit = VTLMessage::create(MessageTypeWeaponHit);
        weaponHit->setObjectForArg(weapon, MessageArgWeapon);
        post(weaponHit);
    }
    // Rounding comes before the test for zero: 10 damage against a resistance of 99 leaves 0.1,
    // which rounds to 0 and, if the blow carries no buffs, counts as a miss. With buffs it goes
    // on, so that they are still handed over.
    record->damage = static_cast<float>(roundFloat(resistedDamage(record)));
    if (record->damage == 0.0f && record->buffs->count() == 0) {
        logText += " Missed!";
        map->displayEventOverActor(defender, VTLMap::EventMiss);
        postLine(logText);
        respond();
        return;
    }
    if (record->critical || record->backstab) {
        // The backstab mark needs a known attacker; the sound does not.
        if (record->backstab && attacker != nullptr) {
            map->displayEventOverActor(defender, kBackstabEvent);
        }
        playSoundEffect("critical.wav");
    }
    SuperItem* weapon = record->weapon.get();
    playSoundEffect(weapon != nullptr ? weapon->getWeaponHitSound().c_str() : record->hitSound.c_str());
    VTLMessage* dealt = VTLMessage::create(MessageTypeDamageDealt);
    // Listeners get the damage after resistance and rounding: 0 for a blow that only carries
    // buffs, below zero for one that heals.
    dealt->setObjectForArg(record, MessageArgAttackInfo);
    dealt->setObjectForArg(defender, MessageArgDefender);
    dealt->setObjectForArg(attacker, MessageArgActor);
    post(dealt);
    // Tests for unequal rather than above zero, so that negative damage gets through and heals.
    if (record->damage != 0.0f) {
        takeDamage(record, attacker, logText);
    }
    const bool knockedBack = startKnockback(record);
    bleed(record, attacker);
    for (engine::Ref* buff : *record->buffs) {
        postBuffApplied(defender, buff);
    }
    // Only one of the two may carry the turn on: a slide ends in `knockbackFinished`, which
    // responds, so the hurt animation is told not to. Passing true in both cases would report the
    // step twice.
    playHurtAnimation(!knockedBack);
}

// The record's own attacker while it lives, else whoever stands on the source cell.
Actor* ActorController::creditedAttacker(const AttackInfo* record, VTLMap* map) const {
    Actor* named = record->attacker.get();
    return named != nullptr && named->getHealth() > 0.0f ? named : map->actorAtPoint(record->source);
}

// A flying monster evades what does not come from afar; players get no such bonus.
int ActorController::hitChanceAgainst(const AttackInfo* record) const {
    const Actor* defender = actor_.get();
    const bool evades = defender->isFlying() && record->range != AttackRangeRanged && !isPlayer(defender);
    // A monster in flight facing a close blow of accuracy 80 is hit with 55.
    return record->accuracy - (evades ? kFlyingEvasion : 0);
}

bool ActorController::blocks(AttackInfo* record) {
    Actor* defender = actor_.get();
    // The block roll is drawn only when there is a shield, since the first test cuts the second
    // off.
    if (defender->getShield() == nullptr || !defender->rollBlock()) {
        return false;
    }
    // The pose needs a facing, so none becomes down. This is written into the record itself, where
    // later readers see it too.
    if (record->direction == DirectionNone) {
        record->direction = DirectionDown;
    }
    defender->blockToDirection(record->direction);
    if (animationsOff()) {
        defender->idle();
    }
    playSoundEffect("block-shield.wav");
    return true;
}

// Resistance above 100 turns the blow into healing; above 99 it is announced.
float ActorController::resistedDamage(const AttackInfo* record) const {
    const Actor* defender = actor_.get();
    float resistance = 0.0f;
    switch (record->damageType) {
        case DmgTypePhysical:
            resistance = defender->getTotalArmor();
            break;
        case DmgTypeMagic:
            resistance = defender->getTotalResistance();
            break;
        case DmgTypeGodly:
            resistance = defender->getTotalGodlyResistance();
            break;
        case DmgTypeFire:
            resistance = defender->getTotalFireResistance();
            break;
        default:
            // Damage of another type has no resistance and arrives in full.
            return record->damage;
    }
    if (resistance > 99.0f) {
        postLine(immunityLine(defender, record->damageType));
    }
    // With 20 damage, a resistance of 25 leaves 15, one of 100 leaves 0 and one of 150 gives -10,
    // which `takeDamage` applies as a gain of 10 health.
    return record->damage * (100.0f - resistance) / 100.0f;
}

void ActorController::takeDamage(AttackInfo* record, Actor* attacker, std::string& logText) {
    Actor* defender = actor_.get();
    const int damage = static_cast<int>(record->damage);
    // Health is compared before and after as whole numbers, so the map's choice between heal,
    // damage and nothing follows what really changed, not what the blow asked for.
    const int before = static_cast<int>(defender->getHealth());
    changeActorHealth(-damage);
    const int change = static_cast<int>(defender->getHealth()) - before;
    logText += ". " + std::to_string(damage) + " damage.";
    postLine(logText);
    // A killing Godly blow strips the spare lives. This must happen before `continueTurnAfter` and
    // `checkIfDead` read the lives, or the defender would rise again.
    if (record->damageType == DmgTypeGodly && defender->getHealth() <= 0.0f && defender->getLives() > 1.0f) {
        defender->setLives(1.0f);
        postLine(defender->getName() + " soul destroyed!");
    }
    VTLMap* map = VTLMap::getSharedMap();
    if (change > 0) {
        map->displayHealOverActor(defender, change, record->critical);
    } else if (change < 0) {
        // Shows the damage of the whole blow, not the health lost, so the figure agrees with the
        // log line.
        map->displayDamageOverActor(defender, static_cast<int>(record->damage), record->critical);
    }
    // Only a final death counts, one with no extra life ahead. The Godly case above has already
    // set the lives to 1 and so qualifies.
    const bool killedByBackstab = record->backstab && defender->getLives() == 1.0f &&
                                  defender->getHealth() <= 0.0f && attacker != nullptr;
    if (killedByBackstab &&
        static_cast<float>(attacker->getBackstabCounter()) < attacker->getMaxBackstabCounter()) {
        attacker->setBackstabCounter(attacker->getBackstabCounter() + 1);
    }
}

// Slides the defender toward the record's landing cell; the map follows at the end of the slide.
bool ActorController::startKnockback(const AttackInfo* record) {
    Actor* defender = actor_.get();
    VTLMap* map = VTLMap::getSharedMap();
    const bool pushable = !defender->getIsBoss() && defender->getHealth() > 0.0f;
    // Bosses and the dead are given an off-map landing, so the single map test below turns them
    // away along with records that have no valid landing.
    const MapPoint landing = pushable ? record->knockbackLanding : MapPointMake(-1, -1);
    if (!map->isPointOnMap(landing)) {
        return false;
    }
    const engine::Vec2 slide = map->centerOfPoint(landing) - map->centerOfPoint(defender->getMapPoint());
    const float length = std::sqrt(slide.x * slide.x + slide.y * slide.y);
    // At 120 points per second a slide of 60 points takes half a second; with animations off each
    // slide takes 0.2 seconds, whatever its length.
    const float duration = animationsOff() ? kShortSlide : std::fabs(length / kKnockbackPointsPerSecond);
    defender->runAction(engine::Sequence::createWithTwoActions(
        engine::EaseSineOut::create(engine::MoveBy::create(duration, slide)),
        engine::CallFunc::create(this, &ActorController::knockbackFinished)));
    // Kept for `knockbackFinished`, because the map still has the defender on its old cell until
    // the slide ends. A second push meanwhile replaces it.
    knockbackDestination_ = landing;
    return true;
}

// The bleeding roll is drawn for every landed blow; a critical hit always bleeds.
void ActorController::bleed(AttackInfo* record, Actor* attacker) {
    Actor* defender = actor_.get();
    const bool roll = d100Check(kBleedCheck);
    if (!defender->getBleeds() || !(roll || record->critical)) {
        return;
    }
    // Bleeding is a message and a picture only; no health is taken here.
    VTLMessage* bled = VTLMessage::create(MessageTypeActorBled);
    bled->setObjectForArg(record, MessageArgAttackInfo);
    bled->setObjectForArg(attacker, MessageArgActor);
    post(bled);
    defender->showBloodSpurt();
}

// When the landing was taken meanwhile (another push, a move into it), the defender stays on its
// cell and its node returns to the cell's centre, so the map and the picture agree.
void ActorController::knockbackFinished() {
    Actor* defender = actor_.get();
    VTLMap* map = VTLMap::getSharedMap();
    if (defender == nullptr) {
        return;
    }
    // Moving the actor or announcing its death may release this controller, which still has to
    // respond afterwards.
    engine::RefPtr<ActorController> keep(this);
    if (defender->getHealth() > 0.0f && map != nullptr) {
        if (map->canActorMoveToPoint(defender, knockbackDestination_)) {
            map->moveActorToPoint(defender, knockbackDestination_);
        } else {
            defender->setPosition(map->centerOfPoint(defender->getMapPoint()));
        }
    }
    // Something else may have killed the defender during the slide. The check comes before the
    // response so that a death is posted before the step is reported as finished.
    checkIfDead();
    respond();
}

void ActorController::indirectDamageApplied(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    // Takes no health itself; it only shows the hurt and checks the outcome. No attack step is
    // waiting here, so the animation must not carry the turn on.
    playHurtAnimation(false);
    checkIfDead();
}

void ActorController::playHurtAnimation(bool continueTurn) {
    Actor* actor = actor_.get();
    if (actor == nullptr) {
        return;
    }
    float wait = kShortWait;
    // Only an idle actor takes the hurt pose, so a walk, attack or block is not cut short.
    // Otherwise, or when the animation reports no length, the wait stays at 0.1 seconds.
    if (actor->getCurrentAnimationName().find("idle") != std::string::npos) {
        const float played =
            actor->playAnimation(appendDirectionToString("hurt-", actor->getDirection()), false);
        if (played > 0.0f) {
            wait = played;
        }
    }
    playHurtSound();
    if (continueTurn) {
        continueTurnAfter(animationsOff() ? kShortWait : wait);
    }
}

// The roll is drawn for every hurt actor; only monsters make a sound.
void ActorController::playHurtSound() {
    Actor* actor = actor_.get();
    if (d100Check(kHurtSoundCheck) && !isPlayer(actor)) {
        playSoundEffect(hurtSoundForActor(actor));
    }
}

// An actor about to use an extra life reports when it is back on its feet, not at the end of the wait.
void ActorController::continueTurnAfter(float wait) {
    Actor* actor = actor_.get();
    // Judged now, when `takeDamage` has settled health and lives. With a life to spare the plain
    // `checkIfDead` runs, and `springToLife` finishes the matter later.
    const bool extraLifeAhead = actor->getHealth() <= 0.0f && actor->getLives() > 1.0f;
    actor->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(wait),
        engine::CallFunc::create(
            this, extraLifeAhead ? &ActorController::checkIfDead : &ActorController::checkIfDeadAndRespond)));
}

void ActorController::checkIfDeadAndRespond() {
    checkIfDead();
    respond();
}

// Does nothing for the living, spends a life when more than one is left (3 become 2), and
// otherwise announces the death once. It doesn't respond; callers that owe a response add it
// themselves.
void ActorController::checkIfDead() {
    Actor* actor = actor_.get();
    if (actor == nullptr || actor->getHealth() > 0.0f) {
        return;
    }
    if (actor->getLives() > 1.0f) {
        actor->setLives(actor->getLives() - 1.0f);
        if (isPlayer(actor)) {
            // Holds the turns while the player falls and rises; `springToLife` posts the matching
            // release, so the chain of animations between them must not be broken.
            post(VTLMessage::create(MessageTypeHoldTurns));
        }
        const float dying = actor->playAnimation(appendDirectionToString("dead-", poseFacing(actor)), false);
        actor->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(dying), engine::CallFunc::create(this, &ActorController::resurrect)));
        // Refilled at once rather than on rising, so that another `checkIfDead` during the
        // animations finds the actor alive and doesn't spend a second life.
        actor->setHealth(actor->getMaxHealth());
        actor->setEnergy(actor->getMaxEnergy());
        actor->setBelly(kBellyAfterExtraLife);
        return;
    }
    if (deathAnnounced_) {
        return;
    }
    // Set before posting, since a further check, say after indirect damage, may come before the
    // death has been handled and would post it again.
    deathAnnounced_ = true;
    postActorDiedIfDead(actor);
}

void ActorController::resurrect() {
    Actor* actor = actor_.get();
    if (actor == nullptr) {
        return;
    }
    const float rising =
        actor->playAnimation(appendDirectionToString("resurrect-", poseFacing(actor)), false);
    // The second link of the chain: falling leads here, and the end of rising leads to
    // `springToLife`.
    actor->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(rising), engine::CallFunc::create(this, &ActorController::springToLife)));
}

void ActorController::springToLife() {
    Actor* actor = actor_.get();
    if (actor == nullptr) {
        return;
    }
    // The death effects and both flags are reset so that the next death is played, announced and
    // handled like the first.
    actor->setDeathEffectsPlayed(false);
    deathAnnounced_ = false;
    deathHandled_ = false;
    if (isPlayer(actor)) {
        post(VTLMessage::create(MessageTypeReleaseTurns));
    } else {
        // Gives the response that `continueTurnAfter` held back for a monster with an extra life;
        // for the player the released turns take its place.
        respond();
    }
}

void ActorController::respond() {
    postActionStepFinished();
}

void ActorController::changeActorHealth(int delta) {
    Actor* actor = actor_.get();
    if (actor != nullptr) {
        // A negative delta hurts and a positive one heals. No limit is applied to the sum here;
        // that is left to the setter, as it is for energy below.
        actor->setHealth(actor->getHealth() + static_cast<float>(delta), true);
    }
}

void ActorController::changeActorEnergy(int delta) {
    Actor* actor = actor_.get();
    if (actor != nullptr) {
        actor->setEnergy(actor->getEnergy() + static_cast<float>(delta));
    }
}
