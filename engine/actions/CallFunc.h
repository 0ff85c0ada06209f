#pragma once

#include <functional>
#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Calls a function on its first step, never from the call that starts it, so a
// callback that starts a new timed action begins that action's time on the
// next frame. A member callback keeps its object alive until this action is
// destroyed.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    // `method()` on `object`.
    template <typename T, typename Owner>
    static CallFunc* create(T* object, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Ref, T> && std::is_base_of_v<Owner, T>);
        return createForObject(method != nullptr ? object : nullptr,
                               [object, method](Node*) { (object->*method)(); });
    }
    // `method(node)` on `object`, with the node this action runs on.
    template <typename T, typename Owner>
    static CallFunc* create(T* object, void (Owner::*method)(Node*)) {
        static_assert(std::is_base_of_v<Ref, T> && std::is_base_of_v<Owner, T>);
        return createForObject(method != nullptr ? object : nullptr,
                               [object, method](Node* node) { (object->*method)(node); });
    }
    // `method(node, data)` on `object`, with the node this action runs on.
    template <typename T, typename Owner>
    static CallFunc* create(T* object, void (Owner::*method)(Node*, void*), void* data) {
        static_assert(std::is_base_of_v<Ref, T> && std::is_base_of_v<Owner, T>);
        return createForObject(method != nullptr ? object : nullptr,
                               [object, method, data](Node* node) { (object->*method)(node, data); });
    }

    void update(float time) override;

private:
    CallFunc() = default;
    // None, with a log line, when the object or the function is missing.
    static CallFunc* createForObject(Ref* object, std::function<void(Node*)> call);

    RefPtr<Ref> object_;
    std::function<void(Node*)> call_;
};

}  // namespace engine
