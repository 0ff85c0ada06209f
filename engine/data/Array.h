#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

// An ordered list of objects that holds a reference to each. None is never
// stored: adding none, or using an index past the end, logs an assertion line
// and leaves the array as it was.
//
// Range-for walks by position and re-reads the count at every step, so the
// loop body may add or remove objects without breaking the walk; an object
// removed before the current position shifts the rest, and one may be skipped.
class Array : public Ref {
public:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);

    void addObject(Ref* object);
    // `index` may equal count(), which appends.
    void insertObject(Ref* object, std::size_t index);
    Ref* objectAtIndex(std::size_t index) const;
    template <typename T>
    T* objectAtIndexAs(std::size_t index) const {
        return refAs<T>(objectAtIndex(index));
    }
    // None when empty.
    Ref* lastObject() const;

    void removeObjectAtIndex(std::size_t index);
    // Removes the first occurrence of this very object, if any.
    void removeObject(Ref* object);
    void removeAllObjects();

    bool containsObject(const Ref* object) const { return indexOfObject(object) != kNotFound; }
    // Position of the first occurrence of this very object, or kNotFound.
    std::size_t indexOfObject(const Ref* object) const;
    std::size_t count() const { return objects_.size(); }

    class Iterator {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = Ref*;

        Iterator() = default;
        Iterator(const Array* owner, std::size_t index) : owner_(owner), index_(index) {}
        Ref* operator*() const { return owner_->objectAtIndex(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(std::default_sentinel_t) const { return index_ >= owner_->count(); }

    private:
        const Array* owner_ = nullptr;
        std::size_t index_ = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    std::default_sentinel_t end() const { return {}; }

private:
    Array() = default;

    std::vector<RefPtr<Ref>> objects_;
};

}  // namespace engine
