// large_pages.cpp: see large_pages.h.
#include "tools/glyphrun-author/large_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace glyph::author {
namespace {
void* volatile g_below = nullptr;  // the block below the first large page, kept
}  // namespace

void UseLargePages(size_t bytes) {
  constexpr size_t kPage = size_t{2} << 20;
  constexpr size_t kLargestHeapBlock = size_t{32} << 20;  // the most the C library allows
  if (bytes == 0) return;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kLargestHeapBlock * 2));  // a freed block is kept for the next
  mallopt(M_TOP_PAD, static_cast<int>(bytes < kLargestHeapBlock ? bytes : kLargestHeapBlock));
  mallopt(M_ARENA_MAX, 1);  // the blocks of every thread from this heap (else a thread's come from its own)
  // One block grows the heap by all of it (freed at once, the stretch stays the heap's top).
  void* volatile probe = std::malloc(kPage);
  const auto start = reinterpret_cast<uintptr_t>(static_cast<void*>(probe));
  std::free(static_cast<void*>(probe));
  const auto top = reinterpret_cast<uintptr_t>(sbrk(0));
  // Only when the block came from the heap just below its end: the C library's allocator.
  if (start == 0 || start >= top || top - start > bytes + 2 * kLargestHeapBlock) return;
  const uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
  const uintptr_t last = top & ~(kPage - 1);
  if (first >= last) return;
  madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  // The stretch below the first whole 2 MB page is taken by a block never used (nor touched), so
  // the next blocks start in large pages. The C library puts a block of n bytes in n + 8 rounded
  // up to 16, the next block's data 16 bytes after its start: n = gap - 8 fills the gap.
  if (first - start > 64) g_below = std::malloc(first - start - sizeof(size_t));
}

}  // namespace glyph::author
