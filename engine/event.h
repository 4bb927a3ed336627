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
    Token token = ++nextToken_;
    handlers_.push_back({token, std::make_shared<Slot>(Slot{std::move(handler), true})});
    return token;
  }
  // Removes a handler by its token; unknown tokens are ignored.
  void Remove(Token token) {
    auto& list = handlers_;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->token == token) {
        it->slot->alive = false;  // a raise in progress skips it (its copy keeps the slot alive)
        list.erase(it);
        return;
      }
    }
  }
  void Clear() {
    for (auto& entry : handlers_) entry.slot->alive = false;
    handlers_.clear();
  }
  size_t Count() const { return handlers_.size(); }

  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    // Copy the list of shared handlers so removal during the raise cannot invalidate iteration.
    auto snapshot = handlers_;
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
  std::vector<Entry> handlers_;  // nothing is allocated for an event nobody follows (most of them)
  Token nextToken_ = 0;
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
