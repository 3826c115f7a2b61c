#include "model/cadmodel.h"

#include <memory_resource>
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
// Made on first use and never destroyed: entities of models that are themselves static may be
// freed after every other static object is gone.
std::pmr::memory_resource& entityPools()
{
    alignas(std::pmr::synchronized_pool_resource) static unsigned char
        storage[sizeof(std::pmr::synchronized_pool_resource)];
    static auto* const pools =
        ::new (storage) std::pmr::synchronized_pool_resource(std::pmr::pool_options{4096, 1024});
    return *pools;
}
#endif

} // namespace

void* CmEntity::operator new(std::size_t size)
{
#ifdef VELMAR_ENTITIES_FROM_HEAP
    return ::operator new(size);
#else
    return entityPools().allocate(size, alignof(std::max_align_t));
#endif
}

void CmEntity::operator delete(void* p, std::size_t size)
{
    if (!p)
        return;
#ifdef VELMAR_ENTITIES_FROM_HEAP
    ::operator delete(p); // not every compiler declares the sized form by default
#else
    entityPools().deallocate(p, size, alignof(std::max_align_t));
#endif
}
