/*
 * Watches an object through its shared liveness record without keeping it alive. Each non-empty
 * reference holds one share of the record and the object holds another, so whichever goes last
 * deletes it.
 */
#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Non-owning pointer that reads none once its object has been destroyed.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) { watch(object); }
    WeakRef(const WeakRef& other) { watch(other.get()); }
    WeakRef& operator=(const WeakRef& other) {
        if (this != &other) {
            reset(other.get());
        }
        return *this;
    }
    WeakRef& operator=(T* object) {
        reset(object);
        return *this;
    }
    ~WeakRef() { unwatch(); }

    void reset(T* object = nullptr) {
        // Resetting to the same live object is fine: its own share keeps the record from being
        // freed between the two steps.
        unwatch();
        watch(object);
    }

    T* get() const {
        // After the object's death the record is still held here, but its pointer is null.
        if (control_ == nullptr || control_->object() == nullptr) {
            return nullptr;
        }
        return static_cast<T*>(control_->object());
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    void watch(T* object) {
        if (object == nullptr) {
            return;
        }
        control_ = static_cast<Ref*>(object)->weakControl();
        control_->addWatcher();
    }
    void unwatch() {
        // With two weak references the count is 3; the object's death leaves 2, and the second
        // `unwatch` reaches 0 and deletes the record.
        if (control_ != nullptr && control_->removeWatcher()) {
            delete control_;
        }
        control_ = nullptr;
    }

    WeakControl* control_ = nullptr;
};

}  // namespace engine
