#pragma once
// The game's growable array, used for every collection the battle touches.
// Storage and count are public; capacity only grows (32 first, then doubling); indexing is
// unchecked against `size` (only against the capacity, in debug builds); removals write the
// default value into the slot that falls out of use. The deterministic shuffles draw from the
// battle sequence of MyRandom in a fixed order, so battle code that shuffles stays reproducible.
// Not synchronised: main thread only.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/MyRandom.h"
#include "platform/EngineRandom.h"

namespace core {

template <typename T>
class MFList {
public:
    // Positive when `left` sorts after `right`.
    using CompareFunc = std::function<int32_t(const T& left, const T& right)>;

    std::unique_ptr<T[]> buffer;
    int32_t size = 0;

    MFList() = default;
    // A copy gets the source's capacity as well as its items.
    MFList(const MFList& other) {
        if (other.buffer) Allocate(other.capacity_);
        CopyFrom(other);
    }
    MFList& operator=(const MFList& other) {
        if (this == &other) return *this;
        if (other.buffer) Allocate(other.capacity_);
        CopyFrom(other);
        return *this;
    }
    // A moved-from list is left released (no buffer, size 0), not with a stale count.
    MFList(MFList&& other) noexcept { Steal(other); }
    MFList& operator=(MFList&& other) noexcept {
        if (this != &other) Steal(other);
        return *this;
    }

    int32_t Capacity() const { return capacity_; }
    bool HasBuffer() const { return buffer != nullptr; }

    void Allocate(int32_t expectedSize) {
        if (buffer && capacity_ >= expectedSize) return;
        if (expectedSize < 0) throw std::length_error("MFList::Allocate: negative capacity");
        Reallocate(expectedSize);
    }

    void Add(const T& item) {
        if (!buffer || size == capacity_) {
            T copy = item;  // `item` may live in the buffer that is about to move
            AllocateMore();
            buffer[size++] = std::move(copy);
            return;
        }
        buffer[size++] = item;
    }
    // Takes the item's contents: a list of lists gets each row's storage as it stands, without a
    // deep copy.
    void Add(T&& item) {
        if (!buffer || size == capacity_) {
            T moved = std::move(item);  // `item` may live in the buffer that is about to move
            AllocateMore();
            buffer[size++] = std::move(moved);
            return;
        }
        buffer[size++] = std::move(item);
    }

    T& operator[](int32_t i) {
        assert(i >= 0 && i < capacity_);
        return buffer[i];
    }
    const T& operator[](int32_t i) const {
        assert(i >= 0 && i < capacity_);
        return buffer[i];
    }

    void CopyFrom(const MFList& other) {
        if (this == &other) return;
        if (!other.buffer) {
            for (int32_t i = 0; i < size; ++i) buffer[i] = T{};
            size = 0;
            return;
        }
        // Only the items are copied, and the storage grows only when they do not fit: a list
        // reused as a scratch copy allocates nothing once it has room. Slots this list used past
        // the new count fall out of use.
        Allocate(std::max(other.size, 1));
        std::copy(other.buffer.get(), other.buffer.get() + std::max(other.size, 0), buffer.get());
        for (int32_t i = std::max(other.size, 0); i < size; ++i) buffer[i] = T{};
        size = other.size;
    }

    void Clear() { size = 0; }
    void Release() {
        size = 0;
        buffer.reset();
        capacity_ = 0;
    }

    int32_t IndexOf(const T& item) const {
        for (int32_t i = 0; i < size; ++i)
            if (buffer[i] == item) return i;
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    bool Remove(const T& item) {
        int32_t index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    bool FastRemove(const T& item) {
        int32_t index = IndexOf(item);
        if (index < 0) return false;
        FastRemoveAt(index);
        return true;
    }
    void RemoveAt(int32_t index) {
        if (index < 0 || !buffer || index >= size) return;
        std::move(buffer.get() + index + 1, buffer.get() + size, buffer.get() + index);
        buffer[--size] = T{};
    }
    void FastRemoveAt(int32_t index) {
        if (index < 0 || !buffer || index >= size) return;
        if (index != size - 1) buffer[index] = std::move(buffer[size - 1]);
        buffer[--size] = T{};
    }
    T Pop() {
        if (!buffer || size <= 0) return T{};
        T last = std::move(buffer[--size]);
        buffer[size] = T{};
        return last;
    }

    std::vector<T> ToArray() const {
        if (size <= 0) return {};
        return std::vector<T>(buffer.get(), buffer.get() + size);
    }

    // Swap-with-any-position shuffle: one Range draw per element, in index order; with exactly
    // two elements a boolean draw first, and a true draw leaves the list as it is.
    void Shuffle() {
        if (size < 2) return;
        if (size == 2 && MyRandom::GetBoolean()) return;
        for (int32_t i = 0; i < size; ++i) std::swap(buffer[i], buffer[MyRandom::Range(0, size - 1)]);
    }
    // `interations` random pair swaps, a drawn before b; a full Shuffle when it reaches `size`.
    void Shuffle(int32_t interations) {
        if (interations >= size) {
            Shuffle();
            return;
        }
        for (int32_t k = 0; k < interations; ++k) {
            int32_t a = MyRandom::Range(0, size - 1);
            int32_t b = MyRandom::Range(0, size - 1);
            std::swap(buffer[a], buffer[b]);
        }
    }
    // Not reproducible from the battle table: for presentation, the AI and tools only.
    void Shuffle_EngineRandomMath() { Shuffle_EngineRandomMath(platform::EngineRandom::General()); }
    void Shuffle_EngineRandomMath(platform::RandomStream& random) {
        if (size < 2) return;
        if (size == 2 && random.Value() > 0.5f) return;
        for (int32_t i = 0; i < size; ++i) std::swap(buffer[i], buffer[random.Range(0, size)]);
    }

    // Stable exchange sort that restarts each pass just before its first swap.
    template <typename Compare>
    void Sort(Compare&& comparer) {
        int32_t start = 0;
        while (start < size - 1) {
            bool swapped = false;
            for (int32_t i = start; i <= size - 2; ++i) {
                if (comparer(buffer[i], buffer[i + 1]) > 0) {
                    std::swap(buffer[i], buffer[i + 1]);
                    swapped = true;
                } else if (!swapped) {
                    start = i == 0 ? 0 : i - 1;
                }
            }
            if (!swapped) break;
        }
    }

    // Enumeration reads `size` afresh at every step, so a list that shrinks while it is walked
    // simply ends sooner.
    template <typename List, typename Ref>
    class BasicIterator {
    public:
        BasicIterator(List* list, int32_t index) : list_(list), index_(index) {}
        Ref operator*() const { return list_->buffer[index_]; }
        BasicIterator& operator++() {
            ++index_;
            return *this;
        }
        // The end is wherever `size` is now, not where it was when the walk began.
        bool operator!=(const BasicIterator&) const { return list_->buffer && index_ < list_->size; }

    private:
        List* list_;
        int32_t index_;
    };
    using Iterator = BasicIterator<MFList, T&>;
    using ConstIterator = BasicIterator<const MFList, const T&>;
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, 0); }
    ConstIterator begin() const { return ConstIterator(this, 0); }
    ConstIterator end() const { return ConstIterator(this, 0); }

private:
    void AllocateMore() { Reallocate(buffer ? std::max(capacity_ * 2, 32) : 32); }
    void Reallocate(int32_t capacity) {
        auto fresh = std::make_unique<T[]>(static_cast<size_t>(std::max(capacity, 0)));
        if (buffer) std::move(buffer.get(), buffer.get() + std::min(capacity_, capacity), fresh.get());
        buffer = std::move(fresh);
        capacity_ = capacity;
    }

    void Steal(MFList& other) {
        buffer = std::move(other.buffer);
        size = other.size;
        capacity_ = other.capacity_;
        other.size = 0;
        other.capacity_ = 0;
    }

    int32_t capacity_ = 0;
};

}  // namespace core
