// The engine's blocks: every size, well past the first slabs (a long level's worth), each block
// its own; a freed block goes back to its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/block_pool.h"

namespace glyph {
namespace {

struct Handed {
  unsigned char* at;
  size_t size;
};

// Fills a block with bytes that name it, so any two blocks that overlap spoil each other.
void Mark(const Handed& b, size_t index) {
  for (size_t i = 0; i < b.size; ++i) b.at[i] = static_cast<unsigned char>(index * 31 + i);
}
bool Marked(const Handed& b, size_t index) {
  for (size_t i = 0; i < b.size; ++i)
    if (b.at[i] != static_cast<unsigned char>(index * 31 + i)) return false;
  return true;
}

TEST(BlockPool, BlocksOfEverySizeStayTheirOwnFarPastTheFirstSlabs) {
  std::vector<Handed> blocks;
  size_t total = 0;
  // Some 12 MB in every size the pool keeps (and one above it), in the mixed order a level's
  // objects, components and lists are made in.
  for (size_t round = 0; total < 12u * 1024 * 1024; ++round) {
    for (size_t size : {224u, 112u, 160u, 16u, 48u, 32u, 512u, 1u, 600u}) {
      const size_t asked = size + round % 3;
      Handed b{static_cast<unsigned char*>(block_pool::Allocate(asked)), asked};
      ASSERT_NE(b.at, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(b.at) % 16, 0u) << asked;  // aligned for any object
      Mark(b, blocks.size());
      blocks.push_back(b);
      total += asked;
    }
  }
  size_t spoiled = 0;
  for (size_t i = 0; i < blocks.size(); ++i) spoiled += Marked(blocks[i], i) ? 0 : 1;
  EXPECT_EQ(spoiled, 0u);
  for (const Handed& b : blocks) block_pool::Free(b.at, b.size);
}

TEST(BlockPool, AFreedBlockIsHandedOutAgainForItsSize) {
  void* first = block_pool::Allocate(200);
  block_pool::Free(first, 200);
  void* again = block_pool::Allocate(208);  // the same step of 16 bytes
  std::memset(again, 0x5a, 208);
  if (block_pool::Pooled()) EXPECT_EQ(again, first);
  block_pool::Free(again, 208);
}

}  // namespace
}  // namespace glyph
