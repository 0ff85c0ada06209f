#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageTypes.h"

// The process-wide message router. Per message type it keeps a list of prioritized receivers and a
// list of normal receivers, in the order they were added, and it delivers posted messages first in,
// first out, inside the outermost `addMessage`.
class VTLMessageRouter {
public:
    static VTLMessageRouter* sharedMessageController();

    // Queues the message; unless a delivery is running, delivers the whole queue before returning.
    void addMessage(VTLMessage* message);

    void registerControllerForUpdates(VTLController* controller, std::vector<_messageType> types);
    // Appends the controller to the type's normal list.
    void registerControllerForUpdate(VTLController* controller, _messageType type);
    void unregisterControllerForUpdates(VTLController* controller, std::vector<_messageType> types);
    // Removes one entry of the controller from the type's normal list and one from its prioritized list.
    void unregisterControllerForUpdate(VTLController* controller, _messageType type);
    // Moves one entry of the controller from the normal list to the end of the prioritized list,
    // adding it there even when it was not in the normal list.
    void prioritizeController(VTLController* controller, _messageType type);
    // Drops every list and every queued message. Controllers keep their own registered flags; the
    // dropped ones are handed to the autorelease pool, so they live at least to the end of the frame.
    void clear();
    // The receivers a message of the type would reach now, prioritized first, in delivery order.
    std::vector<VTLController*> receiversOf(_messageType type) const;

    // Sees every message as its delivery begins, whoever receives it; a clear leaves it in place. For
    // recording whole runs; none removes it.
    using Tap = std::function<void(VTLMessage& message)>;
    void setTap(Tap tap) { tap_ = std::move(tap); }

private:
    using ReceiverList = std::vector<engine::RefPtr<VTLController>>;
    using ReceiverMap = std::unordered_map<std::int32_t, ReceiverList>;

    VTLMessageRouter() = default;
    void routeMessages();
    void deliver(VTLMessage* message);
    // Fills `snapshot_` with the type's prioritized receivers, then its normal ones.
    void takeReceiverSnapshot(_messageType type);
    static void removeFirstEntry(ReceiverMap& receivers, VTLController* controller, _messageType type);

    std::deque<engine::RefPtr<VTLMessage>> queue_;
    ReceiverMap normalReceivers_;
    ReceiverMap prioritizedReceivers_;
    // Deliveries never nest (what a receiver posts waits in the queue), so one buffer serves every
    // delivery and a message costs no allocation for its list of receivers.
    ReceiverList snapshot_;
    bool routing_ = false;
    Tap tap_;
};
