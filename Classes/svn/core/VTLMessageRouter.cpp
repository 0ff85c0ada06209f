#include "svn/core/VTLMessageRouter.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

VTLMessageRouter* VTLMessageRouter::sharedMessageController() {
    // Never destroyed: controllers may still reach the router while the process shuts down.
    static VTLMessageRouter* router = new VTLMessageRouter();
    return router;
}

void VTLMessageRouter::addMessage(VTLMessage* message) {
    if (message == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    queue_.emplace_back(message);
    if (!routing_) {
        routeMessages();
    }
}

void VTLMessageRouter::routeMessages() {
    routing_ = true;
    while (!queue_.empty()) {
        engine::RefPtr<VTLMessage> message = std::move(queue_.front());
        queue_.pop_front();
        // Delivered messages live at least to the end of the frame, whoever else lets go of them.
        message->retain();
        message->autorelease();
        if (tap_) {
            tap_(*message);
        }
        deliver(message.get());
    }
    routing_ = false;
}

void VTLMessageRouter::deliver(VTLMessage* message) {
    // The snapshot keeps this delivery independent of registrations made by the receivers, and keeps
    // every receiver alive until its turn has passed.
    takeReceiverSnapshot(message->getType());
    for (engine::RefPtr<VTLController>& receiver : snapshot_) {
        receiver->updateWithMessage(message);
        receiver.reset();
    }
    snapshot_.clear();
}

void VTLMessageRouter::takeReceiverSnapshot(_messageType type) {
    for (const ReceiverMap* receivers : {&prioritizedReceivers_, &normalReceivers_}) {
        auto list = receivers->find(type);
        if (list != receivers->end()) {
            snapshot_.insert(snapshot_.end(), list->second.begin(), list->second.end());
        }
    }
}

void VTLMessageRouter::registerControllerForUpdates(VTLController* controller,
                                                    std::vector<_messageType> types) {
    if (controller == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    for (_messageType type : types) {
        registerControllerForUpdate(controller, type);
    }
}

void VTLMessageRouter::registerControllerForUpdate(VTLController* controller, _messageType type) {
    if (controller == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    normalReceivers_[type].emplace_back(controller);
}

void VTLMessageRouter::unregisterControllerForUpdates(VTLController* controller,
                                                      std::vector<_messageType> types) {
    if (controller == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    for (_messageType type : types) {
        unregisterControllerForUpdate(controller, type);
    }
}

void VTLMessageRouter::unregisterControllerForUpdate(VTLController* controller, _messageType type) {
    if (controller == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    engine::RefPtr<VTLController> keepAlive(controller);
    removeFirstEntry(normalReceivers_, controller, type);
    removeFirstEntry(prioritizedReceivers_, controller, type);
}

void VTLMessageRouter::prioritizeController(VTLController* controller, _messageType type) {
    if (controller == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    // Hold the controller across the move: the normal list may hold its last reference.
    engine::RefPtr<VTLController> keepAlive(controller);
    removeFirstEntry(normalReceivers_, controller, type);
    prioritizedReceivers_[type].emplace_back(controller);
}

void VTLMessageRouter::clear() {
    // Take everything out before letting go: a dropped controller's destructor may call back in,
    // and must then find an empty router, not lists half torn down.
    ReceiverMap droppedNormal;
    ReceiverMap droppedPrioritized;
    std::deque<engine::RefPtr<VTLMessage>> droppedQueue;
    droppedNormal.swap(normalReceivers_);
    droppedPrioritized.swap(prioritizedReceivers_);
    droppedQueue.swap(queue_);
    // A clear may come from inside a call of a dropped controller (the next level is built from a timed
    // step of the old one); the pool keeps each of them until the frame ends, so none dies under a
    // running call.
    for (ReceiverMap* dropped : {&droppedNormal, &droppedPrioritized}) {
        for (auto& entry : *dropped) {
            for (engine::RefPtr<VTLController>& receiver : entry.second) {
                receiver->retain();
                receiver->autorelease();
            }
        }
    }
}

std::vector<VTLController*> VTLMessageRouter::receiversOf(_messageType type) const {
    std::vector<VTLController*> receivers;
    for (const ReceiverMap* lists : {&prioritizedReceivers_, &normalReceivers_}) {
        auto list = lists->find(type);
        if (list != lists->end()) {
            for (const engine::RefPtr<VTLController>& receiver : list->second) {
                receivers.push_back(receiver.get());
            }
        }
    }
    return receivers;
}

void VTLMessageRouter::removeFirstEntry(ReceiverMap& receivers, VTLController* controller,
                                        _messageType type) {
    auto list = receivers.find(type);
    if (list == receivers.end()) {
        return;
    }
    auto entry = std::find(list->second.begin(), list->second.end(), controller);
    if (entry == list->second.end()) {
        return;
    }
    // Erase first, release after: the controller's destructor may reach the router.
    engine::RefPtr<VTLController> removed = std::move(*entry);
    list->second.erase(entry);
}
