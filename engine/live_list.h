// live_list.h: the enabled components of one class, for whoever walks them every frame without
// searching the world (the world's renderers, cameras and canvases, the physics' colliders, the
// road's pieces). A component joins on enable and leaves on disable in constant time: the last
// one takes the leaver's place, so the list is in no particular order. Each component keeps its
// place in a field of its own (-1 while it is not listed).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyph {

template <class T>
class LiveList {
 public:
  const std::vector<T*>& items() const { return items_; }

  void Join(T* item, int32_t T::*slot) {
    item->*slot = static_cast<int32_t>(items_.size());
    items_.push_back(item);
  }

  void Leave(T* item, int32_t T::*slot) {
    const int32_t at = item->*slot;
    if (at < 0) return;
    T* last = items_.back();
    items_[static_cast<size_t>(at)] = last;
    last->*slot = at;
    items_.pop_back();
    item->*slot = -1;
  }

 private:
  std::vector<T*> items_;
};

}  // namespace glyph
