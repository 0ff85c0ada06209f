/*
 * Ends a turn through a short timed sequence on the actor, so the end is reported after
 * beginExecution has returned and not from within it. Both ways of starting share this path.
 */
#include "svn/loop/PassAction.h"

#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "svn/core/MessagePosting.h"
#include "svn/world/Player.h"

namespace {

constexpr float kPassDelay = 0.01f;

}  // namespace

PassAction* PassAction::create(Actor* actor, TurnActionModel* model) {
    return createAction<PassAction>(actor, model);
}

void PassAction::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    actor->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(kPassDelay), engine::CallFunc::create(this, &PassAction::passed)));
    auto* player = dynamic_cast<Player*>(actor);
    if (player != nullptr && announcePass_) {
        char text[64];
        std::snprintf(text, sizeof(text), "%s passed turn.", stringForPlayerClass(player->getPlayerClass()));
        postLogText(text);
    }
}

void PassAction::beginExecutionNoAnimation() {
    beginExecution();
}

float PassAction::utilityOfExecution() {
    // Above 0, so announceTurnDecision does not refuse a pass as unusable, yet below the 0.5 and
    // 0.9 of a monster's step.
    return 0.1f;
}

void PassAction::passed() {
    announceActorTurnEnded();
}
