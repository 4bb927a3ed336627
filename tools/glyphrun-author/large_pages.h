// large_pages.h: the memory of a command that reads a long song, faulted in 2 MB pages.
#pragma once
#include <cstddef>

namespace glyph::author {

// Makes the heap hold blocks of up to 32 MB (instead of a mapping each), grows it at once by
// `bytes` and asks the system to back that stretch with 2 MB pages. A fresh 4 KB page costs the
// kernel well over a microsecond to hand out, so the notes and text buffers of a 200,000-note song
// (some 15 MB) cost several milliseconds of page faults, about as much as reading the song; in
// 2 MB pages they cost a few dozen faults. Where the system has no such pages (or the allocator
// is not the C library's, as under a sanitizer) nothing changes but the growth of the heap.
void UseLargePages(size_t bytes);

}  // namespace glyph::author
