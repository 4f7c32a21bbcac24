/*
 * Keeps freed blocks in per-thread lists, one bucket for each requested size, and hands them out
 * again last in, first out. Buckets are claimed when a block is freed, not when one is allocated,
 * so a first request for a size goes to the heap. Whatever still sits in the lists is deleted when
 * the thread ends.
 */
#include "core/Routine.h"

#include <array>

namespace core {
namespace {

// A handful of frame sizes is all a running game has (one per routine function); a size that
// finds no bucket, and a bucket's blocks beyond the cap, go straight back to the heap.
constexpr size_t BUCKETS = 16;
constexpr int32_t MAX_FREE_PER_SIZE = 64;

// The link is written into the free block's own memory, so the lists need no storage of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    struct Bucket {
        size_t size = 0;
        FreeBlock* head = nullptr;
        int32_t count = 0;
    };
    std::array<Bucket, BUCKETS> buckets{};

    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists() {
        for (Bucket& bucket : buckets)
            while (bucket.head != nullptr) {
                FreeBlock* block = bucket.head;
                bucket.head = block->next;
                ::operator delete(static_cast<void*>(block));
            }
    }

    Bucket* Find(size_t size) {
        for (Bucket& bucket : buckets)
            if (bucket.size == size) return &bucket;
        return nullptr;
    }
    // Size 0 marks an unclaimed bucket. A claim lasts as long as the thread's lists, even when the
    // bucket runs empty.
    Bucket* FindOrClaim(size_t size) {
        if (Bucket* bucket = Find(size)) return bucket;
        for (Bucket& bucket : buckets)
            if (bucket.size == 0) {
                bucket.size = size;
                return &bucket;
            }
        return nullptr;
    }
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

}  // namespace

void* RoutineFramePool::Allocate(size_t size) {
    if (FreeLists::Bucket* bucket = Lists().Find(size); bucket != nullptr && bucket->head != nullptr) {
        FreeBlock* block = bucket->head;
        bucket->head = block->next;
        --bucket->count;
        return block;
    }
    // Even the smallest block must be able to hold the link once it is freed. Its bucket is still
    // keyed by the size requested, not the rounded one.
    return ::operator new(size < sizeof(FreeBlock) ? sizeof(FreeBlock) : size);
}

// The size must equal the one passed to Allocate, since the block will be handed to the next
// request for that size.
void RoutineFramePool::Free(void* block, size_t size) noexcept {
    if (block == nullptr) return;
    FreeLists::Bucket* bucket = Lists().FindOrClaim(size);
    if (bucket == nullptr || bucket->count >= MAX_FREE_PER_SIZE) {
        ::operator delete(block);
        return;
    }
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = bucket->head;
    bucket->head = freed;
    ++bucket->count;
}

int32_t RoutineFramePool::FreeCount(size_t size) {
    const FreeLists::Bucket* bucket = Lists().Find(size);
    return bucket == nullptr ? 0 : bucket->count;
}

}  // namespace core
