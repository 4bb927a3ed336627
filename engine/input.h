// input.h: pointer (mouse or touch) and key state for the frame. Back ends feed raw events;
// headless runs script them with Input::Queue*, which the next frame applies in order.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace glyph {

enum class KeyCode : int32_t {
  None = 0,
  Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Space = 256, Return, Escape, Backspace, Tab, Left, Right, Up, Down,
  Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, F12, F11, F10,
};

enum class PointerPhase { Began, Moved, Ended };

struct InputEvent {
  // AppPause: the platform's notice that the app went to the background (focus lost, minimised:
  // paused = true) or came back (paused = false); the world passes it to OnApplicationPause.
  enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Quit, Scroll, AppPause } type;
  int pointerId = 0;  // 0 = mouse / first finger
  Vec2 position;      // screen pixels, y down
  KeyCode key = KeyCode::None;
  float scroll = 0;   // Scroll: wheel notches, positive away from the player (the view moves up)
  bool paused = false;  // AppPause
};

struct Touch {
  int fingerId = 0;
  Vec2 position;
  PointerPhase phase = PointerPhase::Began;
};

class Input {
 public:
  // Mouse button 0 mirrors the first pointer (mouse or first finger).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static Vec2 previousMousePosition();  // where the pointer was at the end of the last frame
  static float mouseScrollDelta();      // wheel notches this frame, positive away from the player
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();
  static bool quitRequested();

  // A layer over the whole screen (a full-screen ad) captures the keys and the pointer: while it
  // does, the reads above (but the pointer's position and a quit) answer as if nothing were
  // pressed, and the layer reads its keys with CaptorKeyDown. Its pointer presses still reach the
  // UI under the pointer, which is the layer's own. A capture starts at once; its release waits
  // for the next frame, so the key that closes the layer does not reach the screen under it too.
  static void Capture(bool captured);
  static bool captured();
  static bool CaptorKeyDown(KeyCode key);

  // Scripting (headless) and back ends: events apply at the start of the next frame.
  static void Queue(const InputEvent& event);
  static void QueuePointerDown(Vec2 position, int pointerId = 0);
  static void QueuePointerMove(Vec2 position, int pointerId = 0);
  static void QueuePointerUp(Vec2 position, int pointerId = 0);
  static void QueueKeyDown(KeyCode key);
  static void QueueKeyUp(KeyCode key);
  static void QueueScroll(float notches);
  static void QueueAppPause(bool paused);

  // Takes the events queued so far out of the queue (a replay on screen keeps the device's aside).
  static std::vector<InputEvent> TakeQueued();
  // Puts the pointer at `position` with no event (a replayed run starts where its pointer was).
  static void PlacePointer(Vec2 position);
  // The frame loop: applies queued events, returns them (the UI dispatches pointer events).
  static const std::vector<InputEvent>& BeginFrame();
  static void Reset();
};

}  // namespace glyph
