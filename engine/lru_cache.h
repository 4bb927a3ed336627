// lru_cache.h: a bounded cache of values by key that forgets the least recently used first; the
// painters keep their rendered texts in one.
#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace glyph {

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
