// text_fonts.h: what both painters (the accelerated one and the software one) share for texts:
// SDL2_ttf started once, the shipped fonts' bytes, fonts opened by size and weight, a text
// rendered white (its coverage in alpha), and a bounded least-recently-used cache of rendered texts.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/font_files.h"

namespace glyph {

// SDL2_ttf is started once per process; false (with a log line) when it cannot start.
bool EnsureTtf();

// Fonts by pixel size and weight, opened on first use.
class FontShelf {
 public:
  FontShelf() = default;
  ~FontShelf();
  FontShelf(const FontShelf&) = delete;
  FontShelf& operator=(const FontShelf&) = delete;
  // Null when SDL2_ttf or the font is missing.
  TTF_Font* Get(int pixels, bool bold);

 private:
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// The text in white, its coverage in the alpha channel, lines broken at '\n'; null on failure.
SDL_Surface* RenderWhiteText(TTF_Font* font, const std::string& text);
// One rendered text's cache key: the text, its pixel size and weight.
std::string TextKey(const std::string& text, int pixels, bool bold);

// Values by key, at most `limit` of them: finding one makes it the most recent, adding one past
// the limit drops the least recently used (its destructor releases what it holds).
template <class V>
class LruCache {
 public:
  explicit LruCache(size_t limit) : limit_(limit) {}
  V* Find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
  }
  V& Add(const std::string& key, V value) {
    if (auto it = index_.find(key); it != index_.end()) {
      order_.erase(it->second);
      index_.erase(it);
    }
    while (!order_.empty() && order_.size() >= limit_) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(key, std::move(value));
    index_[key] = order_.begin();
    return order_.front().second;
  }
  size_t size() const { return order_.size(); }

 private:
  size_t limit_;
  std::list<std::pair<std::string, V>> order_;  // front = most recently used
  std::unordered_map<std::string, typename std::list<std::pair<std::string, V>>::iterator> index_;
};

}  // namespace glyph
