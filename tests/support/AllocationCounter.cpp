// GCC pairs the replaced operator new with the library's inlined deletes and warns about a
// mismatch that is not there: both sides here go through malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace testsupport {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace testsupport

namespace {
void* Counted(std::size_t size) {
    if (testsupport::counting.load(std::memory_order_relaxed)) testsupport::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
