#pragma once

#include "engine/actions/CallFunc.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

// An operation of the title that a menu runs for one of its entries. It runs as a callback action on
// the target, so in the engine's next action update and never inside the button press itself.
struct TitleMenuCallback {
    using Handler = void (engine::Ref::*)();

    TitleMenuCallback() = default;
    template <typename T>
    TitleMenuCallback(engine::Node* callbackTarget, void (T::*callbackHandler)())
        : target(callbackTarget), handler(static_cast<Handler>(callbackHandler)) {}

    bool isSet() const { return target != nullptr && handler != nullptr; }
    // Queues the operation on the target; nothing when unset.
    void run() const {
        if (isSet()) {
            target->runAction(engine::CallFunc::create(target, handler));
        }
    }

    // Not owned: the title holds its menus.
    engine::Node* target = nullptr;
    Handler handler = nullptr;
};
