#include "svn/core/VTLController.h"

#include "engine/base/RefPtr.h"
#include "svn/core/VTLMessageRouter.h"

void VTLController::registerForMessages() {
    if (registered_) {
        return;
    }
    if (!registryBuilt_) {
        initializeDefaultRegistry();
        registryBuilt_ = true;
    }
    VTLMessageRouter::sharedMessageController()->registerControllerForUpdates(this, registry_);
    registered_ = true;
}

void VTLController::unregisterForMessages() {
    if (!registered_) {
        return;
    }
    // The router's lists may hold the last references; stay alive until the flag is written.
    engine::RefPtr<VTLController> keepAlive(this);
    VTLMessageRouter::sharedMessageController()->unregisterControllerForUpdates(this, registry_);
    registered_ = false;
}
