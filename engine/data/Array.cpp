/*
 * An ordered list that holds a reference to each element, so an object stays alive at least as
 * long as it is in the array. Adding goes through `insertObject` and removal by object through
 * `removeObjectAtIndex`, so the checks sit in one place. Getters return plain pointers without an
 * extra reference; callers that keep one past its removal must retain it.
 */
#include "engine/data/Array.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {

Array* Array::create() {
    // The creator's reference goes to the pool, so the array dies when the pool drains unless
    // someone retained it.
    auto* array = new Array();
    array->autorelease();
    return array;
}

Array* Array::createWithCapacity(std::size_t capacity) {
    Array* array = create();
    array->objects_.reserve(capacity);
    return array;
}

void Array::addObject(Ref* object) {
    insertObject(object, objects_.size());
}

void Array::insertObject(Ref* object, std::size_t index) {
    VTL_ASSERT(object != nullptr);
    VTL_ASSERT(index <= objects_.size());
    // The assertions only log and carry on, so the bad cases are turned away here. An index equal
    // to the size is valid and appends.
    if (object == nullptr || index > objects_.size()) {
        return;
    }
    objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Ref>(object));
}

Ref* Array::objectAtIndex(std::size_t index) const {
    VTL_ASSERT(index < objects_.size());
    if (index >= objects_.size()) {
        return nullptr;
    }
    return objects_[index].get();
}

Ref* Array::lastObject() const {
    return objects_.empty() ? nullptr : objects_.back().get();
}

void Array::removeObjectAtIndex(std::size_t index) {
    VTL_ASSERT(index < objects_.size());
    if (index >= objects_.size()) {
        return;
    }
    // The object is released only once the array is consistent again, since its
    // destructor may come back to this array.
    RefPtr<Ref> removed = std::move(objects_[index]);
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Removes just the first match; an object added twice stays in once. An absent object is ignored
// without a log line.
void Array::removeObject(Ref* object) {
    std::size_t index = indexOfObject(object);
    if (index != kNotFound) {
        removeObjectAtIndex(index);
    }
}

void Array::removeAllObjects() {
    // The array is already empty when the local list releases the objects, so a destructor that
    // comes back to it finds no half-removed elements.
    std::vector<RefPtr<Ref>> removed;
    removed.swap(objects_);
}

std::size_t Array::indexOfObject(const Ref* object) const {
    for (std::size_t index = 0; index < objects_.size(); ++index) {
        // Compares addresses, not contents.
        if (objects_[index].get() == object) {
            return index;
        }
    }
    return kNotFound;
}

}  // namespace engine
