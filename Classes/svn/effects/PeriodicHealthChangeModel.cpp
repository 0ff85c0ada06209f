/*
 * Changes an actor's health by a fixed signed amount at each tick and reports the result.
 * `applyToActor` shows the poison or burn event, or cuts poison short on the undead;
 * `tickForActor` then changes the health, writes the log, shows the number over the actor and
 * posts a message on a loss. The kind picks the words, the icon and poison's special rules, while
 * the sign of the amount decides between harm and healing.
 */
#include "svn/effects/PeriodicHealthChangeModel.h"

#include <cstdio>
#include <cstdlib>

#include "svn/core/MessagePosting.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/ActorStatAccess.h"
#include "svn/effects/EffectDisplay.h"
#include "svn/world/Actor.h"

namespace {

constexpr int kEventPoisoned = 3;
constexpr int kEventBurning = 13;

const char* iconForKind(_HealthChangeBuffType kind) {
    switch (kind) {
        case HealthChangePurify:
            return "buffs_healthup.png";
        case HealthChangePoison:
            return "buffs_poison.png";
        default:
            return "";
    }
}

void postIndirectDamage(Actor* actor) {
    VTLMessage* message = VTLMessage::create(MessageTypeIndirectDamageApplied);
    message->setObjectForArg(actor, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

}  // namespace

PeriodicHealthChangeModel* PeriodicHealthChangeModel::createPeriodicHealthChangeModel(
    _HealthChangeBuffType kind, int period, int amount, int dur, _stackType stackType) {
    auto* model = new PeriodicHealthChangeModel();
    model->initBuffModel("PeriodicHealthChange", stackType, dur, period, iconForKind(kind));
    model->statAmount_ = amount;
    model->healthChangeType_ = kind;
    model->autorelease();
    return model;
}

std::string PeriodicHealthChangeModel::displayDescription() {
    const char* words = isPoison()                              ? "Poison hurts"
                        : healthChangeType_ == HealthChangeBurn ? "Burn hurts"
                                                                : "Heals";
    // INT32_MIN has no positive counterpart in an int, so it is swapped for INT32_MAX before
    // `std::abs`. An amount of -5 is shown as 5; the words in front tell harm from healing.
    const int amount = std::abs(statAmount_ == INT32_MIN ? INT32_MAX : statAmount_);
    const int turns = getDuration();
    char text[256];
    if (getPeriod() == 1) {
        if (turns == 1) {
            std::snprintf(text, sizeof text, "%s %i each turn for %i more turn", words, amount, turns);
        } else {
            std::snprintf(text, sizeof text, "%s %i each turn for %i more turns", words, amount, turns);
        }
    } else if (turns == 1) {
        std::snprintf(text, sizeof text, "%s %i every %i turns for %i more turn", words, amount, getPeriod(),
                      turns);
    } else {
        std::snprintf(text, sizeof text, "%s %i every %i turns for %i more turns", words, amount, getPeriod(),
                      turns);
    }
    return text;
}

std::string PeriodicHealthChangeModel::displayName() {
    switch (healthChangeType_) {
        case HealthChangePoison:
            return "Poison";
        case HealthChangeBurn:
            return "Burn";
        default:
            return "Purify";
    }
}

void PeriodicHealthChangeModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("statAmount", statAmount_);
    archive.field("healthChangeType", healthChangeType_,
                  within(HealthChangePurify, HealthChangeOther, HealthChangePurify));
}

void PeriodicHealthChangeModel::applyToActor(Actor* actor) {
    if (actor == nullptr) {
        return;
    }
    // The base call comes before the undead check, so poison on an undead actor still goes through
    // it and only then has its duration cut to 1.
    BuffModel::applyToActor(actor);
    if (isPoison() && actor->getUndeadF() != 0.0f) {
        // The undead shrug poison off: it lapses at the next action end, unseen.
        setDuration(1);
        setIconName("");
        return;
    }
    if (isPoison()) {
        showEventOverActor(actor, kEventPoisoned);
    } else if (healthChangeType_ == HealthChangeBurn) {
        showEventOverActor(actor, kEventBurning);
    }
}

void PeriodicHealthChangeModel::tickForActor(Actor* actor) {
    // An actor without health is left alone, so a heal still running cannot bring it back. The
    // undead test is repeated from `applyToActor`, so that poison does no harm on a tick that
    // comes before it lapses.
    if (actor == nullptr || actor->getHealth() <= 0.0f || (isPoison() && actor->getUndeadF() != 0.0f)) {
        return;
    }
    const char* verb = "healed";
    const char* noun = "health";
    if (isPoison()) {
        verb = "posioned";
        noun = "damage";
    } else if (healthChangeType_ == HealthChangeBurn) {
        verb = "hurt by the burn";
        noun = "damage";
    }
    const float old = actor->getHealth();
    actor->setHealth(old + static_cast<float>(statAmount_));
    // Poison stops at 1 health: with 3 health and an amount of -5 the actor is set to 1, the
    // change is -2 and the log shows 2. A burn has no such floor.
    if (isPoison() && actor->getHealth() <= 0.0f) {
        actor->setHealth(1.0f);
    }
    // Measured from the health really reached, so the log, the number and the message follow what
    // happened and not the amount asked for. Poison on an actor already at 1 health gives 0, and
    // nothing is shown or posted.
    const float change = actor->getHealth() - old;
    if (change != 0.0f) {
        const int shown = truncateStatToInt(change < 0.0f ? -change : change);
        char text[512];
        std::snprintf(text, sizeof text, "%s %s. %i %s.", actor->getName().c_str(), verb, shown, noun);
        postLogText(text);
        if (change < 0.0f) {
            showDamageOverActor(actor, shown);
        } else {
            showHealOverActor(actor, shown);
        }
    }
    if (change < 0.0f) {
        postIndirectDamage(actor);
    }
}

bool PeriodicHealthChangeModel::isDebuff() {
    // The kind is not asked: an amount of 0 or more is no debuff, even for poison or burn.
    return statAmount_ < 0;
}
