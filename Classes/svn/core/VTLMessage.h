#pragma once

#include <array>
#include <cstddef>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "svn/core/VTLMessageTypes.h"

// One event on the bus: a fixed type and twelve argument slots, each holding one reference on its object.
class VTLMessage final : public engine::Ref {
public:
    // A new autoreleased message with every slot empty.
    static VTLMessage* create(_messageType type);
    ~VTLMessage() override;

    // Stores `object` (or nothing, for null) in the slot, holding it and letting go of what was there.
    void setObjectForArg(engine::Ref* object, _messageArg slot);
    // The object in the slot, or null.
    engine::Ref* objectForArg(_messageArg slot) const;
    _messageType getType() const { return type_; }

    // Messages are made and dropped by the thousand in a busy frame; these reuse the storage of
    // destroyed ones.
    static void* operator new(std::size_t size);
    static void operator delete(void* storage, std::size_t size) noexcept;

private:
    explicit VTLMessage(_messageType type) : type_(type) {}
    static bool isValidSlot(_messageArg slot);

    const _messageType type_;
    std::array<engine::RefPtr<engine::Ref>, kMessageArgCount> arguments_;
};
