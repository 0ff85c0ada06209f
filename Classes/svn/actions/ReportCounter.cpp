/*
 * Counts messages on behalf of one run and calls its listener after each counted one.
 */
#include "svn/actions/ReportCounter.h"

#include "engine/base/RefPtr.h"
#include "svn/core/VTLMessage.h"

ReportCounter* ReportCounter::create(engine::Ref* sender, std::function<void()> listener) {
    auto* counter = new ReportCounter();
    counter->sender_ = sender;
    counter->listener_ = std::move(listener);
    counter->autorelease();
    return counter;
}

void ReportCounter::initializeDefaultRegistry() {
    addMessageTypeToRegistry(MessageTypeActionStepFinished);
    addMessageTypeToRegistry(MessageTypeHoldTurns);
}

void ReportCounter::start() {
    count_ = 0;
    registerForMessages();
}

void ReportCounter::updateWithMessage(VTLMessage* message) {
    // The null test comes first, so a hold that names no turn action still counts even when the
    // weak sender is gone and reads null too.
    if (message->getType() == MessageTypeHoldTurns &&
        message->objectForArg(MessageArgTurnAction) != nullptr &&
        message->objectForArg(MessageArgTurnAction) == sender_.get()) {
        return;
    }
    ++count_;
    // Keeps the counter alive until the callback returns, as the listener may drop the last other
    // reference.
    const engine::RefPtr<ReportCounter> keep(this);
    if (listener_) {
        listener_();
    }
}
