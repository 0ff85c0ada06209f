#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds the references handed over by `autorelease` until the end of the
// frame, when the director drains it. Tests may drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every pooled reference, in the order they were added,
    // including those autoreleased while draining.
    void drain();
    // Releases, in order, every reference added since the pool held `mark` of them.
    void drainTo(std::size_t mark);
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

    // Releases what is autoreleased during its life when it ends, for work that makes many
    // short-lived objects in one call; what outlives it must be retained by an owner.
    class Scope {
    public:
        Scope() : mark_(getInstance().size()) {}
        ~Scope() { getInstance().drainTo(mark_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::size_t mark_;
    };

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace engine
