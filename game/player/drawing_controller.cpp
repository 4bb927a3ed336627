// drawing_controller.cpp: visits, the line, the check and the pointer sweep.
#include "game/player/drawing_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/line_renderer.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/time.h"
#include "game/shell/audio_manager.h"
#include "game/player/point_number.h"
#include "game/core/run_events.h"

namespace glyph {
namespace {

// Where along a→b (0..1) the segment first enters a circle; -1 when it never does. A segment that
// starts inside the circle does not enter it.
float EntryAlong(Vec2 a, Vec2 b, Vec2 c, float r) {
  Vec2 d = b - a, f = a - c;
  float cc = Vec2::Dot(f, f) - r * r;
  if (cc <= 0) return -1;  // already inside
  float aa = Vec2::Dot(d, d);
  if (aa < 1e-12f) return -1;
  float bb = 2 * Vec2::Dot(f, d);
  float disc = bb * bb - 4 * aa * cc;
  if (disc < 0) return -1;
  float t = (-bb - std::sqrt(disc)) / (2 * aa);
  return t >= 0 && t <= 1 ? t : -1;
}

}  // namespace

void DrawingController::Awake() {
  Instance = this;
  CurrentCam = Camera::main();
  started_ = Subscription<>(RunEvents::OnGameStarted, [this] { startFrame_ = Time::frameCount(); });
  revived_ = Subscription<>(RunEvents::OnRevive, [this] { startFrame_ = Time::frameCount(); });
}

void DrawingController::Start() {
  if (!CurrentCam) CurrentCam = Camera::main();
  if (!Rect) Rect = GetComponent<RectTransform>();
}

void DrawingController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::vector<PointNumber*> DrawingController::Dots() const {
  return gameObject()->GetComponentsInChildren<PointNumber>();
}

PointNumber* DrawingController::DotNumbered(int32_t number) const {
  for (PointNumber* dot : Dots()) {
    if (dot->pointNumber == number && dot->isActiveAndEnabled()) return dot;
  }
  return nullptr;
}

void DrawingController::Update() {
  // The press and release are read anywhere on the screen. A press the panel did not take itself
  // (it began elsewhere) is swept from where the pointer is now.
  if (Input::GetMouseButtonDown(0)) {
    pressFrame_ = Time::frameCount();
    drawing = true;
    keyStroke_ = false;
    if (!pressTaken_) BeginStroke(Input::mousePosition());
  }
  pressTaken_ = false;
  // Catch up with the pointer's last position of the frame (presses outside the panel, or a back
  // end that reports no drag).
  if (sweeping_ && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) SweepTo(Input::mousePosition());
  if (Input::GetMouseButtonUp(0)) {
    sweeping_ = false;
    CheckForPattern();
  }
  DrawLine();
}

void DrawingController::OnPointerDown(PointerEventData& e) {
  if (e.pointerId != 0) return;
  pressTaken_ = true;
  BeginStroke(e.position);
}

void DrawingController::OnDrag(PointerEventData& e) {
  if (e.pointerId != 0 || !sweeping_) return;
  SweepTo(e.position);
}

void DrawingController::BeginStroke(Vec2 screenPoint) {
  sweeping_ = true;
  sweepFrom_ = screenPoint;
  // A press that lands on a dot visits it.
  for (PointNumber* dot : Dots()) {
    if (dot->isActiveAndEnabled() && dot->Contains(screenPoint)) {
      dot->OnPointerOver();
      break;
    }
  }
}

void DrawingController::SweepTo(Vec2 to) {
  Vec2 from = sweepFrom_;
  sweepFrom_ = to;
  if (from == to) return;
  struct Entry {
    float t;
    PointNumber* dot;
  };
  std::vector<Entry> entries;
  for (PointNumber* dot : Dots()) {
    if (!dot->isActiveAndEnabled()) continue;
    float t = EntryAlong(from, to, dot->ScreenCenter(), dot->ScreenRadius());
    if (t >= 0) entries.push_back({t, dot});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.t < b.t; });
  for (const Entry& e : entries) e.dot->OnPointerOver();
}

void DrawingController::BeginKeyStroke() {
  drawing = true;
  keyStroke_ = true;
}

void DrawingController::AddValue(int32_t number, Vec3 Postion) {
  if (std::find(values.begin(), values.end(), number) == values.end()) values.push_back(number);
  LinePoints.push_back(Postion);
}

void DrawingController::DrawLine() {
  if (!UI_Line) return;
  if (!drawing) {
    UI_Line->SetEnabled(false);
    return;
  }
  if (LinePoints.empty()) return;
  UI_Line->SetEnabled(true);
  int count = static_cast<int>(LinePoints.size());
  UI_Line->SetPositionCount(count + 1);
  for (int k = 0; k < count; ++k) UI_Line->SetPosition(k, LinePoints[static_cast<size_t>(k)]);
  // The line runs on to the finger; a keyboard stroke has no finger and ends at its last dot.
  Vec2 end{LinePoints.back().x, LinePoints.back().y};
  if (!keyStroke_ && Rect) RectTransformUtility::ScreenPointToLocalPointInRectangle(Rect, Input::mousePosition(), end);
  UI_Line->SetPosition(count, end);
}

void DrawingController::CheckForPattern() {
  Log::Info("Verify pattern");
  bool matched = false;
  for (const DrawPattern& pattern : PosibleCombinations) {
    if (pattern.CODE_MATCH(values)) {
      OnShapeChanged.Raise(pattern.MyShape);
      matched = true;
      break;
    }
  }
  // A bare tap may be the press that starts the run or continues it after a revive, which shows
  // no cross; that is known once the frame's routines have run (the continue waits in one), so the
  // tap's reaction waits for LateUpdate.
  const bool bareTap = !matched && values.empty() && !keyStroke_ && pressFrame_ >= 0;
  if (bareTap) bareTapPending_ = true;
  else ShowReaction(matched);
  Log::Info(matched ? "Valid Pattern" : "Invalid Pattern");
  // A sound for a drawn attempt; a bare tap (the one that starts the run, say) stays silent.
  if (matched) AudioManager::Play("correct");
  else if (!values.empty()) AudioManager::Play("wrong");
  LinePoints.clear();
  values.clear();
  if (UI_Line) UI_Line->SetPositions({Vec2{0, 0}});
  drawing = false;
  keyStroke_ = false;
  OnPatterCheck.Raise();
}

void DrawingController::LateUpdate() {
  if (!bareTapPending_) return;
  bareTapPending_ = false;
  // The start's (or the continue's) press began no later than the start it made.
  if (startFrame_ < pressFrame_) ShowReaction(false);
}

void DrawingController::ShowReaction(bool correct) {
  if (!drawingPanelAnimator) return;
  drawingPanelAnimator->SetBool(correct ? "Correct" : "Incorrect", true);
  Invoke([this] { SetToFalse(); }, 0.2f);
  OnReactionShown.Raise(correct);
}

void DrawingController::SetToFalse() {
  if (!drawingPanelAnimator) return;
  drawingPanelAnimator->SetBool("Incorrect", false);
  drawingPanelAnimator->SetBool("Correct", false);
}

}  // namespace glyph
