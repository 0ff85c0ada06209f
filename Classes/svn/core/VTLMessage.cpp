#include "svn/core/VTLMessage.h"

#include "engine/base/Log.h"

VTLMessage* VTLMessage::create(_messageType type) {
    auto* message = new VTLMessage(type);
    message->autorelease();
    return message;
}

VTLMessage::~VTLMessage() {
    // Arguments go lowest slot first.
    for (engine::RefPtr<engine::Ref>& slot : arguments_) {
        slot.reset();
    }
}

bool VTLMessage::isValidSlot(_messageArg slot) {
    return slot >= 0 && slot < kMessageArgCount;
}

void VTLMessage::setObjectForArg(engine::Ref* object, _messageArg slot) {
    if (!isValidSlot(slot)) {
        VTL_ASSERT(false);
        return;
    }
    // The new object is held before the old one is let go, so storing an object again where it
    // already is keeps it alive.
    arguments_[slot].reset(object);
}

engine::Ref* VTLMessage::objectForArg(_messageArg slot) const {
    if (!isValidSlot(slot)) {
        VTL_ASSERT(false);
        return nullptr;
    }
    return arguments_[slot].get();
}
