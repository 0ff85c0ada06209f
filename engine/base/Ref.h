#pragma once

#include <typeinfo>

namespace engine {

class WeakControl;

// Base of every engine and game object: an intrusive reference count.
// A new object starts with one reference, owned by whoever created it;
// `autorelease` hands that reference to the pool, which drops it at the end
// of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

    // The shared liveness record that weak references watch; created on demand.
    WeakControl* weakControl();

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
    WeakControl* weakControl_ = nullptr;
};

// Liveness record shared by an object and its weak references; it outlives
// the object while any weak reference still points at it.
class WeakControl {
public:
    explicit WeakControl(Ref* object) : object_(object) {}
    Ref* object() const { return object_; }
    void objectDied() { object_ = nullptr; }
    void addWatcher() { ++watchers_; }
    // Returns true when this was the last user and the record must be freed.
    bool removeWatcher() { return --watchers_ == 0; }

private:
    Ref* object_;
    unsigned watchers_ = 1;  // the object itself counts as one
};

// The object as a T, or none when it is not one. Objects of exactly class T, the common case when
// reading containers, skip the full dynamic cast.
template <typename T>
T* refAs(Ref* object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (typeid(*object) == typeid(T)) {
        return static_cast<T*>(object);
    }
    return dynamic_cast<T*>(object);
}

}  // namespace engine
