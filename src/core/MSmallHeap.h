#pragma once
// A binary min-heap over a growable array: slot 0 is unused, the root is slot 1 and the
// children of slot i are 2i and 2i + 1; `size` is one more than the number of items.
// Init (directly or through ResetHeap) must run before Add. The two comparisons must agree
// with each other; by default items are ordered by their hash codes. Main thread only.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace core {

template <typename T>
class MSmallHeap {
public:
    using Compare = std::function<bool(const T& left, const T& right)>;

    std::unique_ptr<T[]> buffer;
    int32_t size = 0;
    bool isInited = false;
    Compare compareFuncIfLeftIsSmallerThanOrEqualsRight;
    Compare compareFuncIfLeftIsSmallerThanRight;

    int32_t Capacity() const { return capacity_; }
    int32_t Count() const { return size > 0 ? size - 1 : 0; }

    // A null comparison is replaced by the default one.
    void Init(Compare smallerOrEqual = nullptr, Compare smaller = nullptr) {
        if (!buffer || capacity_ < 64) Reallocate(64);
        buffer[0] = T{};
        size = 1;
        compareFuncIfLeftIsSmallerThanOrEqualsRight =
            smallerOrEqual ? std::move(smallerOrEqual)
                           : Compare([](const T& l, const T& r) { return HashCode(l) <= HashCode(r); });
        compareFuncIfLeftIsSmallerThanRight =
            smaller ? std::move(smaller)
                    : Compare([](const T& l, const T& r) { return HashCode(l) < HashCode(r); });
        isInited = true;
    }

    void ResetHeap() {
        if (!isInited)
            Init();
        else
            size = 1;
    }

    void Add(const T& item) {
        if (!isInited) throw std::logic_error("MSmallHeap::Add on a heap that was never initialised");
        if (size == capacity_) {
            T copy = item;  // `item` may live in the buffer that is about to move
            Reallocate(std::max(capacity_ * 2, 32));
            buffer[size] = std::move(copy);
        } else {
            buffer[size] = item;
        }
        ++size;
        SiftUp(size - 1);
    }

    // The smallest item, or the default value when the heap is empty.
    T GetSmallestItem() {
        if (!isInited) {
            Init();
            return T{};
        }
        return size > 1 ? buffer[1] : T{};
    }

    T PopRoot() {
        if (!isInited) Init();
        if (size <= 1) return T{};
        T root = std::move(buffer[1]);
        --size;
        if (size > 1) buffer[1] = std::move(buffer[size]);
        buffer[size] = T{};
        SiftDown(1);
        return root;
    }

    // Re-positions the first slot holding `item` after its ordering key changed; its new slot,
    // or 0 when it is not in the heap.
    int32_t UpdateItem(const T& item) {
        if (!isInited) {
            Init();
            return 0;
        }
        for (int32_t i = 1; i < size; ++i)
            if (buffer[i] == item) return UpdateItemAt(i);
        return 0;
    }

    // Re-positions the item in slot `itemIndex`; its new slot, or 0 for a slot that holds no item.
    int32_t UpdateItemAt(int32_t itemIndex) {
        if (!isInited) {
            Init();
            return 0;
        }
        if (itemIndex < 1 || itemIndex >= size) return 0;
        return SiftDown(SiftUp(itemIndex));
    }

    void Release() {
        isInited = false;
        buffer.reset();
        capacity_ = 0;
        compareFuncIfLeftIsSmallerThanOrEqualsRight = nullptr;
        compareFuncIfLeftIsSmallerThanRight = nullptr;
        size = 0;
    }

private:
    // Integers and enumerations are their own hash codes, compared as signed numbers; other
    // types use std::hash.
    static auto HashCode(const T& item) {
        if constexpr (std::is_enum_v<T>)
            return static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(item));
        else if constexpr (std::is_integral_v<T>)
            return static_cast<int64_t>(item);
        else
            return std::hash<T>{}(item);
    }

    bool SmallerOrEqual(int32_t a, int32_t b) const {
        return compareFuncIfLeftIsSmallerThanOrEqualsRight(buffer[a], buffer[b]);
    }
    bool Smaller(int32_t a, int32_t b) const {
        return compareFuncIfLeftIsSmallerThanRight(buffer[a], buffer[b]);
    }

    int32_t SiftUp(int32_t i) {
        while (i > 1) {
            int32_t p = i / 2;
            if (SmallerOrEqual(p, i)) break;
            std::swap(buffer[p], buffer[i]);
            i = p;
        }
        return i;
    }

    int32_t SiftDown(int32_t i) {
        int32_t c = 2 * i;
        while (c < size) {
            int32_t best = Smaller(c, i) ? c : i;
            if (c + 1 < size && Smaller(c + 1, best)) best = c + 1;
            if (best == i) break;
            std::swap(buffer[i], buffer[best]);
            i = best;
            c = 2 * best;
        }
        return i;
    }

    void Reallocate(int32_t capacity) {
        auto fresh = std::make_unique<T[]>(static_cast<size_t>(capacity));
        if (buffer) std::move(buffer.get(), buffer.get() + std::min(capacity_, capacity), fresh.get());
        buffer = std::move(fresh);
        capacity_ = capacity;
    }

    int32_t capacity_ = 0;
};

}  // namespace core
