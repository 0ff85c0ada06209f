#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Objects under unique keys, kept in the order their keys were first set.
// Replacing the object of a key keeps the key's place. Small dictionaries,
// the common case in property lists, are searched in order; past
// kLinearLimit entries lookups go through a hash index. Removal shifts the
// later entries and is linear.
//
// Range-for walks a snapshot of the keys taken when the loop starts and looks
// each one up again as it gets there: keys removed by the loop body are
// skipped, keys added by it are not visited, and a replaced object is seen in
// its new form. The object handed to the body stays alive until the loop moves
// on, even if the body removes it.
template <typename Key>
class OrderedDictionary : public Ref {
    // Text keys are looked up as views, so a lookup by a literal builds no string.
    using LookupKey = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const LookupKey& key) const { return std::hash<LookupKey>{}(key); }
    };

public:
    // Storing none is refused with an assertion line.
    void setObject(Ref* object, const Key& key) {
        VTL_ASSERT(object != nullptr);
        if (object == nullptr) {
            return;
        }
        std::size_t position = findPosition(key);
        if (position == kAbsent) {
            entries_.push_back(Entry{key, RefPtr<Ref>(object)});
            if (!index_.empty()) {
                index_.emplace(key, entries_.size() - 1);
            } else if (entries_.size() > kLinearLimit) {
                rebuildIndex();
            }
            return;
        }
        // The old object goes only once the entry holds the new one.
        RefPtr<Ref> replaced = std::exchange(entries_[position].object, RefPtr<Ref>(object));
    }

    // None when the key is absent.
    Ref* objectForKey(const LookupKey& key) const {
        std::size_t position = findPosition(key);
        return position == kAbsent ? nullptr : entries_[position].object.get();
    }
    template <typename T>
    T* objectForKeyAs(const LookupKey& key) const {
        return refAs<T>(objectForKey(key));
    }

    void removeObjectForKey(const LookupKey& key) {
        std::size_t position = findPosition(key);
        if (position == kAbsent) {
            return;
        }
        RefPtr<Ref> removed = std::move(entries_[position].object);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        if (!index_.empty()) {
            index_.erase(index_.find(key));
            for (std::size_t later = position; later < entries_.size(); ++later) {
                index_[entries_[later].key] = later;
            }
        }
    }

    void removeAllObjects() {
        std::vector<Entry> removed;
        removed.swap(entries_);
        index_.clear();
    }

    std::size_t count() const { return entries_.size(); }

    std::vector<Key> allKeys() const {
        std::vector<Key> keys;
        keys.reserve(entries_.size());
        for (const Entry& entry : entries_) {
            keys.push_back(entry.key);
        }
        return keys;
    }

    class Iterator {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = std::pair<const Key&, Ref*>;

        Iterator() = default;
        explicit Iterator(const OrderedDictionary* owner)
            : owner_(owner), keys_(std::make_shared<const std::vector<Key>>(owner->allKeys())) {
            settle();
        }
        value_type operator*() const { return {(*keys_)[position_], current_.get()}; }
        Iterator& operator++() {
            ++position_;
            settle();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(std::default_sentinel_t) const {
            return keys_ == nullptr || position_ >= keys_->size();
        }

    private:
        // Moves to the first snapshot key, from the current position, that is still present.
        void settle() {
            current_ = nullptr;
            while (position_ < keys_->size()) {
                current_ = owner_->objectForKey((*keys_)[position_]);
                if (current_) {
                    return;
                }
                ++position_;
            }
        }

        const OrderedDictionary* owner_ = nullptr;
        std::shared_ptr<const std::vector<Key>> keys_;
        std::size_t position_ = 0;
        RefPtr<Ref> current_;
    };

    Iterator begin() const { return Iterator(this); }
    std::default_sentinel_t end() const { return {}; }

protected:
    OrderedDictionary() = default;

private:
    struct Entry {
        Key key;
        RefPtr<Ref> object;
    };

    static constexpr std::size_t kLinearLimit = 16;
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    std::size_t findPosition(const LookupKey& key) const {
        if (!index_.empty()) {
            auto found = index_.find(key);
            return found == index_.end() ? kAbsent : found->second;
        }
        for (std::size_t position = 0; position < entries_.size(); ++position) {
            if (entries_[position].key == key) {
                return position;
            }
        }
        return kAbsent;
    }

    void rebuildIndex() {
        index_.clear();
        index_.reserve(entries_.size());
        for (std::size_t position = 0; position < entries_.size(); ++position) {
            index_.emplace(entries_[position].key, position);
        }
    }

    std::vector<Entry> entries_;
    std::unordered_map<Key, std::size_t, KeyHash, std::equal_to<>> index_;
};

}  // namespace engine
