#include "model/cadmodel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <new>

// A model of 100k entities no longer fits the processor's caches, and every operation walks it.
// Taken from the general heap, each entity lies between its own strings and its members' and
// a walk reads a few bytes out of every kilobyte. From pools of their own, entities made one
// after another lie next to one another, and so do their strings on the heap.
//
// Freed entities go back to their pool for the next model, not to the system. Under the address
// sanitizer they come from the heap, so that it still sees every entity freed or overrun.

#if defined(__SANITIZE_ADDRESS__)
#define VELMAR_ENTITIES_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMAR_ENTITIES_FROM_HEAP 1
#endif
#endif

namespace {

#ifndef VELMAR_ENTITIES_FROM_HEAP
// Pools of one size each, every 16 bytes up to the largest entity: the standard pools' sizes
// step from 128 to 192 bytes, and a polyline of 160 would carry 32 bytes of nothing a million
// times over.
class EntityPools
{
public:
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kLargest = 512; // larger ones come from the heap
    static constexpr std::size_t kBlock = 64 * 1024;

    void* allocate(std::size_t size)
    {
        if (size > kLargest)
            return ::operator new(size);
        const std::size_t c = classOf(size);
        const std::lock_guard lock(m_mutex);
        Pool& pool = m_pools[c];
        if (pool.free) {
            FreeSlot* slot = pool.free;
            pool.free = slot->next;
            return slot;
        }
        const std::size_t slotSize = (c + 1) * kStep;
        if (pool.left < slotSize) {
            // Blocks are kept for the program's life, as the slots freed into them are.
            pool.next = static_cast<std::byte*>(::operator new(kBlock));
            pool.left = kBlock;
        }
        void* p = pool.next;
        pool.next += slotSize;
        pool.left -= slotSize;
        return p;
    }

    void deallocate(void* p, std::size_t size)
    {
        if (size > kLargest) {
            ::operator delete(p);
            return;
        }
        const std::lock_guard lock(m_mutex);
        Pool& pool = m_pools[classOf(size)];
        pool.free = ::new (p) FreeSlot{pool.free};
    }

private:
    struct FreeSlot
    {
        FreeSlot* next;
    };
    struct Pool
    {
        FreeSlot* free = nullptr;
        std::byte* next = nullptr;
        std::size_t left = 0;
    };
    static std::size_t classOf(std::size_t size) { return (std::max<std::size_t>(size, 1) - 1) / kStep; }

    std::mutex m_mutex;
    std::array<Pool, kLargest / kStep> m_pools{};
};

// Made on first use and never destroyed: entities of models that are themselves static may be
// freed after every other static object is gone.
EntityPools& entityPools()
{
    alignas(EntityPools) static unsigned char storage[sizeof(EntityPools)];
    static auto* const pools = ::new (storage) EntityPools();
    return *pools;
}
#endif

} // namespace

void* CmEntity::operator new(std::size_t size)
{
#ifdef VELMAR_ENTITIES_FROM_HEAP
    return ::operator new(size);
#else
    return entityPools().allocate(size);
#endif
}

void CmEntity::operator delete(void* p, std::size_t size)
{
    if (!p)
        return;
#ifdef VELMAR_ENTITIES_FROM_HEAP
    ::operator delete(p); // not every compiler declares the sized form by default
#else
    entityPools().deallocate(p, size);
#endif
}
