/*
 * Carries out the use of an item by a player: picks the effect list, applies each effect as a
 * skill cast or a buff, and lowers the item's count. The choice of list rests on a small condition
 * language, a comparison of two sides that are numbers or stats of the actor. Effects do not act
 * directly on the game here; they leave as messages through the shared router or through
 * postBuffApplied. A flag kept over the loop decides whether the general item use message is sent
 * as well.
 */
#include "svn/items/ItemConsumption.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/BuffController.h"
#include "svn/items/EffectSack.h"
#include "svn/items/ItemEffectBuffs.h"
#include "svn/items/SuperItem.h"
#include "svn/items/SuperItemEffect.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Player.h"

namespace {

// Two-character operators come first, so that "<=" is not read as "<".
constexpr const char* kOperators[] = {">=", "<=", "==", "=", "<", ">"};

// Inner white space goes too, so a side written as two words is looked up as one.
std::string withoutWhiteSpace(const std::string& text) {
    std::string compact;
    for (const char character : text) {
        if (character != ' ' && character != '\t' && character != '\n' && character != '\r' &&
            character != '\v' && character != '\f') {
            compact.push_back(character);
        }
    }
    return compact;
}

// Accepts a text only when strtod reads it to its last character: "2.5" gives 2.5, while "2.5x"
// gives none.
std::optional<double> decimalNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // strtod sets errno on a range error but does not clear it on success, so an old value has to
    // be wiped first.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The last test catches NaN, the only value unequal to itself, which strtod can return for the
    // text "nan".
    if (end != text.c_str() + text.size() || errno == ERANGE || value != value) {
        return std::nullopt;
    }
    return value;
}

// The order of the tests matters. Plain digits, and the empty side, are settled before the stat
// lookup; decimal and signed numbers such as "2.5" or "-3" are tried only when no stat has that
// name. A stat without an actor reads as 0.
double conditionSideValue(const std::string& side, Actor* actor) {
    if (isNumber(side)) {
        return side.empty() ? 0.0 : std::strtod(side.c_str(), nullptr);
    }
    if (Actor::StatGetter getter = Actor::getterForStat(side)) {
        return actor != nullptr ? static_cast<double>((actor->*getter)()) : 0.0;
    }
    if (std::optional<double> number = decimalNumber(side)) {
        return *number;
    }
    engine::log("Consume condition: \"%s\" is neither a number nor a stat; it reads as 0", side.c_str());
    return 0.0;
}

bool compareByOperator(const std::string& op, double left, double right) {
    if (op == ">=") {
        return left >= right;
    }
    if (op == "<=") {
        return left <= right;
    }
    if (op == "<") {
        return left < right;
    }
    if (op == ">") {
        return left > right;
    }
    // Both "==" and "=" end here.
    return left == right;
}

engine::Array* chosenEffects(SuperItem* item, Player* player) {
    if (!item->hasConsumptionEffectConditional()) {
        return item->getConsumeEffectsDefault();
    }
    return consumeConditionHolds(item->getConsumptionEffectConditional(), player)
               ? item->getConsumeEffectsIf()
               : item->getConsumeEffectsElse();
}

// A name no player skill has comes back as the "Pass" model; only an effect that asks for "Pass"
// gets to pass.
TurnActionModel* playerSkillModel(const std::string& skillName) {
    TurnActionModel* model = TurnActionModel::buildPlayerSkillTaM(skillName.c_str());
    if (model != nullptr && model->getName() == "Pass" && skillName != "Pass") {
        return nullptr;
    }
    return model;
}

// Nothing is cast for an unknown skill; the player only sees the log text. Both log texts are cut
// to the 255 characters that fit the buffer.
void castSkillEffect(const SuperItemEffect& effect, Player* player) {
    TurnActionModel* model = playerSkillModel(effect.getName());
    char line[256];
    if (model == nullptr) {
        std::snprintf(line, sizeof(line), "unsupported skill: %s", effect.getName().c_str());
        postLogText(line);
        return;
    }
    std::snprintf(line, sizeof(line), "%s cast %s", player->getName().c_str(), model->getName().c_str());
    postLogText(line);
    // The cost has to be cleared before the model goes out with the message, or the receiver would
    // get it at its normal cost.
    model->energyCost = 0;
    VTLMessage* message = VTLMessage::create(MessageTypeImpromptuSkillRequested);
    message->setObjectForArg(model, MessageArgSkill);
    message->setObjectForArg(player, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

void applyBuffEffect(const SuperItemEffect& effect, Player* player) {
    if (BuffController* buff = buffForSuperItemEffect(&effect)) {
        postBuffApplied(player, buff);
    }
}

void postItemUse(SuperItem* item, Player* player) {
    VTLMessage* message = VTLMessage::create(MessageTypeItemUseTriggered);
    message->setObjectForArg(player, MessageArgActor);
    message->setObjectForArg(item, MessageArgItem);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

}  // namespace

// The operator's place in kOperators decides, not its place in the text. "level >= 5" becomes
// "level>=5", where ">=" is found at 5: the left side is "level" and the right side starts at 5 +
// 2 = 7, giving "5".
bool consumeConditionHolds(const std::string& condition, Actor* actor) {
    const std::string compact = withoutWhiteSpace(condition);
    for (const char* op : kOperators) {
        const std::size_t position = compact.find(op);
        if (position == std::string::npos) {
            continue;
        }
        const std::string opText(op);
        const double left = conditionSideValue(compact.substr(0, position), actor);
        const double right = conditionSideValue(compact.substr(position + opText.size()), actor);
        return compareByOperator(opText, left, right);
    }
    return false;
}

void itemConsumed(SuperItem* item, Player* player) {
    if (item == nullptr || player == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    // Both are read again after effects and messages have gone out, so these references keep them
    // alive until the count is written.
    engine::RefPtr<SuperItem> heldItem(item);
    engine::RefPtr<Player> heldPlayer(player);
    bool skillUsed = false;
    // The list is chosen once, before the loop, so the condition sees the player's stats as they
    // were before any of these effects.
    for (engine::Ref* entry : *chosenEffects(item, player)) {
        auto* effect = dynamic_cast<SuperItemEffect*>(entry);
        if (effect == nullptr) {
            continue;
        }
        if (effect->isSkill()) {
            // Set before the cast is tried, so even an unsupported skill keeps the item use
            // message from being sent.
            skillUsed = true;
            castSkillEffect(*effect, player);
        } else {
            applyBuffEffect(*effect, player);
        }
    }
    if (!skillUsed) {
        postItemUse(item, player);
    }
    // One piece is taken whether or not an effect could be applied, and only after the effects and
    // messages were dealt with.
    item->setCount(item->getCount() - 1);
}
