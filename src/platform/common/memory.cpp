// Large pages for the big buffers: transparent huge pages, asked for with
// madvise over the 2 MiB-aligned part of a range (the kernel backs only whole
// aligned pages).
#include <sys/mman.h>

#include <cstdint>

#include "platform/platform.h"

void platformAdviseLargePages(void* data, size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    if (!data || end <= begin) return;
    // A refusal (no transparent huge pages in this kernel) leaves small pages.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
