// SPDX-License-Identifier: MIT
// Every form of operator new and delete is replaced, all on malloc / free, so memory taken by
// one form and given back by another (as the GL driver's own code does) still matches, also
// under the address sanitizer.
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Gives the whole program one malloc-based allocator that can tally its calls. Start zeroes and
// opens the tally, the new forms and CountedMalloc add to it through Allocate, and Stop closes it
// and returns the total; frees are not counted. Both atomics are shared by all threads, so what
// another thread allocates meanwhile counts too.
std::atomic<bool> gCounting{false};
std::atomic<long> gCount{0};

void* Allocate(std::size_t n, std::size_t align = 0) {
    // Counted before the memory is asked for, so a failed allocation counts as well.
    if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which OrThrow would take for a failure.
    if (n == 0) n = 1;
    // malloc already aligns to max_align_t; the plain forms pass 0 and so skip this branch.
    if (align > alignof(std::max_align_t)) {
        // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
        // 128.
        n = (n + align - 1) / align * align;
        return std::aligned_alloc(align, n);
    }
    return std::malloc(n);
}
void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) { return OrThrow(Allocate(n)); }
void* operator new[](std::size_t n) { return OrThrow(Allocate(n)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    return OrThrow(Allocate(n, static_cast<std::size_t>(a)));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return OrThrow(Allocate(n, static_cast<std::size_t>(a)));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// The alignment can be ignored, as free also takes memory from aligned_alloc.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace alloc_count {

void Start() {
    // Zeroed before the flag goes up; the other way round, the reset could wipe out allocations
    // already counted.
    gCount = 0;
    gCounting = true;
}

void* CountedMalloc(std::size_t n) { return Allocate(n); }

long Stop() {
    gCounting = false;
    return gCount.load();
}

}  // namespace alloc_count
