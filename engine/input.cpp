// input.cpp: per-frame pointer and key state from queued events.
#include "engine/input.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace glyph {
namespace {
// Turns events queued between frames into the pointer, touch and key state that the getters
// report. Queue appends under a mutex; BeginFrame swaps the batch out, clears what lasts one frame
// and applies the events in order to what persists. A capture makes the button, touch, key and
// scroll reads answer empty while the state beneath is still updated.
struct InputState {
  // Guards the queue; the getters read the other fields without it, so they belong on the thread
  // that runs BeginFrame.
  std::mutex mutex;
  std::vector<InputEvent> queued;
  std::vector<InputEvent> frame;
  // held lasts from press to release; down and up are edges that live for one frame.
  std::set<KeyCode> held, down, up;
  struct Pointer {
    Vec2 position;
    PointerPhase phase;
    bool live;
  };
  std::map<int, Pointer> pointers;
  bool pointerDown = false, pointerUp = false, pointerHeld = false;
  Vec2 position, previous;
  float scroll = 0;
  bool quit = false;
  bool captured = false;
  bool captureWanted = false;  // what the next frame starts with
};
InputState& S() {
  static InputState s;
  return s;
}
}  // namespace

bool Input::GetMouseButtonDown(int b) { return b == 0 && !S().captured && S().pointerDown; }
bool Input::GetMouseButton(int b) { return b == 0 && !S().captured && S().pointerHeld; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && !S().captured && S().pointerUp; }
Vec2 Input::mousePosition() { return S().position; }
Vec2 Input::previousMousePosition() { return S().previous; }
float Input::mouseScrollDelta() { return S().captured ? 0.0f : S().scroll; }
int Input::touchCount() { return S().captured ? 0 : static_cast<int>(S().pointers.size()); }
Touch Input::GetTouch(int index) {
  if (S().captured) return {};
  // Touches are counted in ascending pointer id: with fingers 2 and 5 down, index 1 is finger 5,
  // and it becomes index 0 once finger 2 has left the map.
  int i = 0;
  for (auto& [id, p] : S().pointers) {
    if (i++ == index) return {id, p.position, p.phase};
  }
  return {};
}
bool Input::GetKey(KeyCode k) { return !S().captured && S().held.count(k) > 0; }
bool Input::GetKeyDown(KeyCode k) { return !S().captured && S().down.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return !S().captured && S().up.count(k) > 0; }
bool Input::anyKeyDown() { return !S().captured && (!S().down.empty() || S().pointerDown); }
bool Input::quitRequested() { return S().quit; }

void Input::Capture(bool captured) {
  InputState& s = S();
  s.captureWanted = captured;
  if (captured) s.captured = true;
}
bool Input::captured() { return S().captured; }
bool Input::CaptorKeyDown(KeyCode k) { return S().down.count(k) > 0; }

void Input::Queue(const InputEvent& e) {
  std::lock_guard lock(S().mutex);
  S().queued.push_back(e);
}
void Input::QueuePointerDown(Vec2 p, int id) { Queue({InputEvent::Type::PointerDown, id, p}); }
void Input::QueuePointerMove(Vec2 p, int id) { Queue({InputEvent::Type::PointerMove, id, p}); }
void Input::QueuePointerUp(Vec2 p, int id) { Queue({InputEvent::Type::PointerUp, id, p}); }
void Input::QueueKeyDown(KeyCode k) { Queue({InputEvent::Type::KeyDown, 0, {}, k}); }
void Input::QueueKeyUp(KeyCode k) { Queue({InputEvent::Type::KeyUp, 0, {}, k}); }
void Input::QueueScroll(float notches) { Queue({InputEvent::Type::Scroll, 0, {}, KeyCode::None, notches}); }
void Input::QueueAppPause(bool paused) {
  InputEvent e{InputEvent::Type::AppPause};
  e.paused = paused;
  Queue(e);
}

std::vector<InputEvent> Input::TakeQueued() {
  std::lock_guard lock(S().mutex);
  std::vector<InputEvent> taken;
  // Swapping under the lock puts an event from another thread either in this batch or in the next,
  // never in both.
  taken.swap(S().queued);
  return taken;
}

void Input::PlacePointer(Vec2 position) { S().position = S().previous = position; }

const std::vector<InputEvent>& Input::BeginFrame() {
  InputState& s = S();
  {
    std::lock_guard lock(s.mutex);
    // The returned reference points at this buffer, so its contents hold until the next BeginFrame
    // or Reset.
    s.frame.swap(s.queued);
    s.queued.clear();
  }
  s.captured = s.captureWanted;
  // Taken before the events apply, so the difference covers the whole frame: moves from x 10 to 14
  // to 20 leave previous at 10 and position at 20.
  s.previous = s.position;
  s.down.clear();
  s.up.clear();
  s.pointerDown = s.pointerUp = false;
  s.scroll = 0;
  // Ended touches leave; the rest become stationary/moved only through events.
  for (auto it = s.pointers.begin(); it != s.pointers.end();) {
    // A lifted touch stays listed for the frame of its release, so GetTouch can report Ended once.
    if (it->second.phase == PointerPhase::Ended) it = s.pointers.erase(it);
    else {
      // Began lasts one frame; a finger resting still reads Moved from then on.
      it->second.phase = PointerPhase::Moved;
      ++it;
    }
  }
  for (const auto& e : s.frame) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        s.pointers[e.pointerId] = {e.position, PointerPhase::Began, true};
        if (e.pointerId == 0) {
          s.pointerDown = s.pointerHeld = true;
          s.position = e.position;
        }
        break;
      case InputEvent::Type::PointerMove:
        // A move with no press before it adds no touch, so a hovering mouse changes only the
        // position.
        if (auto it = s.pointers.find(e.pointerId); it != s.pointers.end()) it->second.position = e.position;
        if (e.pointerId == 0) s.position = e.position;
        break;
      case InputEvent::Type::PointerUp:
        if (auto it = s.pointers.find(e.pointerId); it != s.pointers.end()) {
          it->second.position = e.position;
          // A tap that begins and ends within one batch shows only Ended here, though pointerDown
          // and pointerUp are both set.
          it->second.phase = PointerPhase::Ended;
        }
        if (e.pointerId == 0) {
          s.pointerUp = true;
          s.pointerHeld = false;
          s.position = e.position;
        }
        break;
      case InputEvent::Type::KeyDown:
        // A repeated KeyDown for a key already held makes no second down edge.
        if (!s.held.count(e.key)) s.down.insert(e.key);
        s.held.insert(e.key);
        break;
      case InputEvent::Type::KeyUp:
        // A release without a recorded press is ignored; a press and release in one batch set both
        // edges and leave the key not held.
        if (s.held.erase(e.key)) s.up.insert(e.key);
        break;
      case InputEvent::Type::Quit:
        // Stays set on later frames until Reset.
        s.quit = true;
        break;
      case InputEvent::Type::Scroll:
        // Notches add up over the batch: 1 and then -3 read as -2.
        s.scroll += e.scroll;
        break;
      case InputEvent::Type::AppPause:
        break;  // the world hands it to the components
    }
  }
  return s.frame;
}

void Input::Reset() {
  InputState& s = S();
  std::lock_guard lock(s.mutex);
  s.queued.clear();
  s.frame.clear();
  s.held.clear();
  s.down.clear();
  s.up.clear();
  s.pointers.clear();
  s.pointerDown = s.pointerUp = s.pointerHeld = false;
  s.position = s.previous = {};
  s.scroll = 0;
  s.quit = false;
  s.captured = s.captureWanted = false;
}

}  // namespace glyph
