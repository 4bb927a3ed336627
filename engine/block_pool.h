// block_pool.h: memory for the scene's objects and components. A long level holds a few hundred
// thousand of them, made together when it is placed and destroyed together when it is cleared;
// the general allocator then spends much of the time sorting and merging its free lists, and
// scatters one obstacle's parts over the heap. Blocks here come from slabs by size (steps of
// 16 bytes up to 512) and go back to a free list of their size on the freeing thread, never to
// the system: the parts of one obstacle are made next to each other, and a level placed again
// reuses the blocks of the last one. Under the address sanitizer the ordinary allocator is used,
// so it still sees every use after free.
#pragma once
#include <cstddef>
#include <memory>

namespace glyph::block_pool {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size);  // `size` as it was allocated
bool Pooled();  // false under the address sanitizer: every block is then the ordinary allocator's

// For containers and shared objects of the engine (std::allocate_shared, node containers).
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}  // NOLINT: converting, as allocators are
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const { return true; }
};

}  // namespace glyph::block_pool
