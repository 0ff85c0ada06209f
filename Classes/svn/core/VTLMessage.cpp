#include "svn/core/VTLMessage.h"

#include <sanitizer/asan_interface.h>

#include <new>
#include <vector>

#include "engine/base/Log.h"

namespace {

// The storage of destroyed messages; it never holds more blocks than the most messages alive at once.
// A spare block stays poisoned for the address sanitizer, so a message used after its end is still
// reported, and the list lives outside the blocks so the leak checker still sees them held.
std::vector<void*>& spareBlocks() {
    // Never destroyed: messages may still end while the process shuts down.
    static auto* blocks = new std::vector<void*>();
    return *blocks;
}

}  // namespace

void* VTLMessage::operator new(std::size_t size) {
    std::vector<void*>& spare = spareBlocks();
    if (spare.empty()) {
        return ::operator new(size);
    }
    void* block = spare.back();
    spare.pop_back();
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
}

void VTLMessage::operator delete(void* storage, std::size_t size) noexcept {
    if (storage == nullptr) {
        return;
    }
    try {
        spareBlocks().push_back(storage);
    } catch (const std::bad_alloc&) {
        ::operator delete(storage);
        return;
    }
    ASAN_POISON_MEMORY_REGION(storage, size);
}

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
