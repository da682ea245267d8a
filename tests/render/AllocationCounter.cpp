/*
 * Replaces the global operator new with one over malloc that bumps an atomic counter while a flag
 * is up; Start zeroes the count before raising the flag, and Stop lowers it before reading.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gCount{0};
}  // namespace

void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace alloc_count {

void Start() {
    gCount = 0;
    gCounting = true;
}

long Stop() {
    gCounting = false;
    return gCount.load();
}

}  // namespace alloc_count
