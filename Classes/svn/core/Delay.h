#pragma once

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

// The node that delayed script steps run on: the current level's. Null, with an assertion line, when no
// level exists.
engine::Node* delayNode();

// Runs `selector` on `target` once, `seconds` later, as a timed action on the level's node: never within
// this call, not while the director is paused, and never once the level is gone. The target is held
// until the step has run or been dropped. Without a level the step is dropped and the target not held.
template <typename T, typename Owner>
void delay(float seconds, T* target, void (Owner::*selector)()) {
    if (target == nullptr || selector == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    engine::Node* node = delayNode();
    if (node == nullptr) {
        return;
    }
    node->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(seconds),
                                                           engine::CallFunc::create(target, selector)));
}
