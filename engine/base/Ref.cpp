/*
 * Implements the reference count and its link to weak references: the release that brings the
 * count to zero deletes the object, whose destructor then marks the liveness record dead.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() {
    if (weakControl_ != nullptr) {
        // Marked dead before the object gives up its own share, so weak references that remain
        // read none and the last of them frees the record.
        weakControl_->objectDied();
        if (weakControl_->removeWatcher()) {
            delete weakControl_;
        }
    }
}

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    if (referenceCount_ == 0) {
        VTL_ASSERT(false);
        return;
    }
    if (--referenceCount_ == 0) {
        // No member may be touched after this.
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

WeakControl* Ref::weakControl() {
    if (weakControl_ == nullptr) {
        weakControl_ = new WeakControl(this);
    }
    return weakControl_;
}

}  // namespace engine
