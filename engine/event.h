// event.h: static events as handler lists. Add, remove, raise in order; raising with none does
// nothing; a handler removed (or added) during a raise is safe: removal takes effect at once,
// additions are heard from the next raise.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace glyph {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;
  Event() = default;
  // One list per event: a copy would have to share it or split it, so there is none.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Token Add(Handler handler) {
    if (!list_) list_ = std::make_unique<List>();
    Token token = ++list_->lastToken;
    list_->entries.push_back({token, std::make_shared<Slot>(Slot{std::move(handler), true})});
    return token;
  }
  // Removes a handler by its token; unknown tokens are ignored.
  void Remove(Token token) {
    if (!list_) return;
    auto& entries = list_->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->token == token) {
        it->slot->alive = false;  // a raise in progress skips it (its copy keeps the slot alive)
        entries.erase(it);
        return;
      }
    }
  }
  void Clear() {
    if (!list_) return;
    for (auto& entry : list_->entries) entry.slot->alive = false;
    list_->entries.clear();
  }
  size_t Count() const { return list_ ? list_->entries.size() : 0; }

  void Raise(Args... args) const {
    if (!list_ || list_->entries.empty()) return;
    // Copy the list of shared handlers so removal during the raise cannot invalidate iteration.
    auto snapshot = list_->entries;
    for (auto& entry : snapshot) {
      if (entry.slot->alive && entry.slot->fn) entry.slot->fn(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Slot {
    Handler fn;
    bool alive;
  };
  struct Entry {
    Token token;
    std::shared_ptr<Slot> slot;
  };
  struct List {
    std::vector<Entry> entries;
    Token lastToken = 0;
  };
  // Made at the first Add: most events (every animator has two) are never followed, and one
  // pointer is all they carry.
  std::unique_ptr<List> list_;
};

// Removes its handler when it goes out of scope; components keep one per subscription.
template <class... Args>
class Subscription {
 public:
  Subscription() = default;
  Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
      : event_(&event), token_(event.Add(std::move(handler))) {}
  Subscription(Subscription&& o) noexcept : event_(o.event_), token_(o.token_) { o.event_ = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      event_ = o.event_;
      token_ = o.token_;
      o.event_ = nullptr;
    }
    return *this;
  }
  ~Subscription() { Reset(); }
  void Reset() {
    if (event_) event_->Remove(token_);
    event_ = nullptr;
  }
  bool active() const { return event_ != nullptr; }

 private:
  Event<Args...>* event_ = nullptr;
  typename Event<Args...>::Token token_ = 0;
};

}  // namespace glyph
