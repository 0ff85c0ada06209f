#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "svn/core/VTLMessageTypes.h"

class VTLMessage;

// Base of everything that receives messages. A subclass lists the types it handles in
// `initializeDefaultRegistry` and is listed with the router for exactly those while registered.
class VTLController : public engine::Ref {
public:
    // Appends the handled types to the registry; the base handles none. An override that extends its
    // parent's set calls the parent's first.
    virtual void initializeDefaultRegistry() {}
    // Lists the controller once for every type of its registry, building the registry on first use.
    // Does nothing while already registered.
    virtual void registerForMessages();
    // Takes the controller off the router's lists. Does nothing while not registered.
    virtual void unregisterForMessages();
    virtual void updateWithMessage(VTLMessage* message) = 0;

    // Lets an override that adds to the base registration (prioritizing itself, say) act only when
    // the base call really registered.
    bool isRegistered() const { return registered_; }
    const std::vector<_messageType>& getRegistry() const { return registry_; }

protected:
    VTLController() = default;
    void addMessageTypeToRegistry(_messageType type) { registry_.push_back(type); }

private:
    bool registered_ = false;
    bool registryBuilt_ = false;
    std::vector<_messageType> registry_;
};
