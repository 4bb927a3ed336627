// drawing_controller.h: the drawing panel: records the dots a press visits, draws the line
// through them to the finger, and at the release matches the set against the known patterns and
// announces the shape.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "game/core/patterns.h"
#include "game/core/vocabulary.h"

namespace glyph {

class Animator;
class Camera;
class LineRenderer;
class PointNumber;

class DrawingController : public Component, public IPointerDownHandler, public IDragHandler {
 public:
  static inline DrawingController* Instance = nullptr;  // the current scene's panel

  std::vector<int32_t> values;   // dots visited since the last check, in order, each once
  std::vector<Vec3> LinePoints;  // their places in the panel, in order, a revisit appearing again
  LineRenderer* UI_Line = nullptr;
  Camera* CurrentCam = nullptr;  // the scene's main camera; carried
  RectTransform* Rect = nullptr; // the panel: the space the line's points are in
  static inline Event<> OnPatterCheck;  // after every check: the dots go dim again
  bool drawing = false;          // a press is in progress
  std::vector<DrawPattern> PosibleCombinations;  // the known patterns, in priority order (the game's spelling)
  Image* TargetImage = nullptr;  // carried
  static inline Event<SHAPE> OnShapeChanged;  // a drawn pattern matched: the figure takes it
  Animator* drawingPanelAnimator = nullptr;   // bools "Correct" and "Incorrect"
  static inline Event<bool> OnReactionShown;  // the panel shows its tick (true) or its cross (false)

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // Records a visit of dot `number` whose line point is `Postion`.
  void AddValue(int32_t number, Vec3 Postion);
  void DrawLine();
  void CheckForPattern();
  void SetToFalse();
  void ShowReaction(bool correct);  // the tick or the cross, for a moment

  // The pointer over the panel: each movement is swept from where the pointer was, so a fast
  // drag visits every dot its path crosses, in the order it crosses them.
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  // A stroke from the keyboard: the line ends at the last dot instead of at the pointer.
  void BeginKeyStroke();
  // The dots of the panel (its children carrying a PointNumber).
  std::vector<PointNumber*> Dots() const;
  PointNumber* DotNumbered(int32_t number) const;

 private:
  void BeginStroke(Vec2 screenPoint);
  void SweepTo(Vec2 screenPoint);
  bool pressTaken_ = false;   // this frame's press was taken by the panel itself
  // The press that starts the run, or continues it after a revive, is no drawing: released on no
  // dot it shows no cross. Frames of the last press and of the last start or continue.
  int64_t pressFrame_ = -1;
  bool bareTapPending_ = false;  // a tap on no dot, its cross waiting for the frame's end
  int64_t startFrame_ = -2;
  Subscription<> started_, revived_;
  Vec2 sweepFrom_;            // where the primary pointer was last swept to
  bool sweeping_ = false;
  bool keyStroke_ = false;
};

}  // namespace glyph
