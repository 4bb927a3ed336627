// routine.h: routines are C++20 coroutines that span frames. A component starts one with
// StartCoroutine(SomeMethod(args)); its first step runs at once, and each co_await names what it
// waits for. Write routines as member functions (not capturing lambdas: g++ 12 miscompiles them).
//
//   Routine Blink(float seconds) {
//     co_await WaitForSeconds(seconds);        // game time: stands still while timeScale is 0
//     co_await WaitForSecondsRealtime(1.0f);   // real time: runs on while the game is paused
//     co_await NextFrame();                    // resume next frame, after Update
//     co_await WaitForEndOfFrame();            // resume at the end of this frame
//     co_await WaitUntil([this] { return ready; });
//     co_await Other();                        // run another routine to its end first
//   }
#pragma once
#include "engine/portable.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace glyph {

struct RoutineRecord;

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedUpdate, Until };

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    Routine get_return_object() { return Routine(coroutine_handle<promise_type>::from_promise(*this)); }
    suspend_always initial_suspend() noexcept { return {}; }
    suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Sets the wait of the routine that awaits it.
struct RoutineWait {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline RoutineWait NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline RoutineWait WaitForSeconds(double seconds) { return {WaitKind::GameSeconds, seconds, {}}; }
inline RoutineWait WaitForSecondsRealtime(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline RoutineWait WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline RoutineWait WaitForFixedUpdate() { return {WaitKind::FixedUpdate, 0, {}}; }
inline RoutineWait WaitUntil(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }
inline RoutineWait WaitWhile(std::function<bool()> predicate) {
  return {WaitKind::Until, 0, [p = std::move(predicate)] { return !p(); }};
}

// Names a started routine so it can be stopped; 0 = none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace glyph
