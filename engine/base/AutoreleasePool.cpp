/*
 * Keeps a list of references owed a release and pays them in order, either all at once or back to
 * a mark.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        // A release can destroy an object whose destructor autoreleases others. Those land in the
        // emptied `objects_`, not in the list being walked, and the outer loop picks them up.
        draining_.swap(objects_);
        for (Ref* object : draining_) {
            object->release();
        }
        draining_.clear();
    }
}

void AutoreleasePool::drainTo(std::size_t mark) {
    while (objects_.size() > mark) {
        // Copied out and cut off first, so that releases may add to the pool during the loop.
        std::vector<Ref*> released(objects_.begin() + static_cast<std::ptrdiff_t>(mark), objects_.end());
        objects_.resize(mark);
        for (Ref* object : released) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
