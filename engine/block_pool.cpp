// block_pool.cpp: slabs of 64 KB cut into blocks as they are asked for, a free list per size on
// each thread. The slabs are listed once, so they stay reachable (leak checkers see them).
#include "engine/block_pool.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace glyph::block_pool {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLYPH_PLAIN_BLOCKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(GLYPH_PLAIN_BLOCKS)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStep = 16, kLargest = 512, kClasses = kLargest / kStep, kSlab = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Shelf {
  std::array<FreeBlock*, kClasses> free{};
  char* cut = nullptr;  // the part of the current slab not yet handed out: fresh blocks of any
  char* end = nullptr;  // size follow each other, as the parts of an object are made
};

thread_local Shelf t_shelf;

// Past the first 2 MB, slabs are cut from 2 MB stretches that the system is asked to back with
// large pages. A long level's objects lie over a hundred MB and are walked out of order (placed,
// cleared, swept): in 4 KB pages nearly every object visited also missed the address cache and
// waited for a page-table walk. A small program (a shipped level is some 200 KB) stays in ordinary
// pages and commits no 2 MB page it does not need. Where there are no large pages the stretches
// are ordinary memory.
constexpr std::size_t kLargePage = 2 * 1024 * 1024;
constexpr std::size_t kOrdinarySlabs = kLargePage / kSlab;

char* NewSlab() {
  static std::mutex mutex;
  static std::vector<void*> slabs;
  static char* stretchCut = nullptr;  // the part of the current 2 MB stretch not yet a slab
  static char* stretchEnd = nullptr;
  std::lock_guard lock(mutex);
  if (slabs.size() < kOrdinarySlabs) {
    void* slab = ::operator new(kSlab, std::align_val_t{kStep});
    slabs.push_back(slab);
    return static_cast<char*>(slab);
  }
  if (stretchCut == stretchEnd) {
    void* stretch = ::operator new(kLargePage, std::align_val_t{kLargePage});
#if defined(__linux__)
    madvise(stretch, kLargePage, MADV_HUGEPAGE);  // a hint: refused, the pages stay ordinary
#endif
    slabs.push_back(stretch);
    stretchCut = static_cast<char*>(stretch);
    stretchEnd = stretchCut + kLargePage;
  }
  char* slab = stretchCut;
  stretchCut += kSlab;
  return slab;
}

}  // namespace

bool Pooled() { return kPooled; }

void* Allocate(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t c = (size - 1) / kStep;
  Shelf& shelf = t_shelf;
  if (FreeBlock* block = shelf.free[c]) {
    shelf.free[c] = block->next;
    if (const char* next = reinterpret_cast<const char*>(block->next)) {
      // The block of this size handed out next is asked for now, for its writer and for the link
      // it holds: after a long level's clear the freed blocks are far from the caches, and every
      // allocation waited for memory. Its first few lines, written out (a compiler may drop a loop
      // that does nothing but ask).
      __builtin_prefetch(next, 1);
      if (c >= 64 / kStep - 1) __builtin_prefetch(next + 64, 1);
      if (c >= 128 / kStep - 1) __builtin_prefetch(next + 128, 1);
      if (c >= 192 / kStep - 1) __builtin_prefetch(next + 192, 1);
    }
    return block;
  }
  const std::size_t bytes = (c + 1) * kStep;
  if (shelf.end - shelf.cut < static_cast<std::ptrdiff_t>(bytes)) {
    shelf.cut = NewSlab();  // what was left of the last one (less than a block) stays unused
    shelf.end = shelf.cut + kSlab;
  }
  void* block = shelf.cut;
  shelf.cut += bytes;
  return block;
}

void Free(void* block, std::size_t size) {
  if (!block) return;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = (size - 1) / kStep;
  Shelf& shelf = t_shelf;
  auto* free = static_cast<FreeBlock*>(block);
  free->next = shelf.free[c];
  shelf.free[c] = free;
}

}  // namespace glyph::block_pool
