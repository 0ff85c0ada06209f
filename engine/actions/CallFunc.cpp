/*
 * Wraps plain functions and object methods alike as one callable taking the node, so update has a
 * single path.
 */
#include "engine/actions/CallFunc.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    // Calling an empty std::function would throw, so it is refused before an action exists.
    if (!function) {
        log("CallFunc: no function to call");
        return nullptr;
    }
    auto* action = new CallFunc();
    action->call_ = [function = std::move(function)](Node*) { function(); };
    action->autorelease();
    return action;
}

CallFunc* CallFunc::createForObject(Ref* object, std::function<void(Node*)> call) {
    if (object == nullptr || !call) {
        log("CallFunc: no object or no method to call");
        return nullptr;
    }
    auto* action = new CallFunc();
    // The callable holds only a raw pointer to the object; this reference keeps that pointer
    // valid.
    action->object_ = object;
    action->call_ = std::move(call);
    action->autorelease();
    return action;
}

void CallFunc::update(float) {
    call_(target_);
}

}  // namespace engine
