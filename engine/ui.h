// ui.h: screen-space UI. A Canvas lays out its children in canvas units (a 1280×720 reference
// scaled to the screen); each element's RectTransform is an anchored rectangle with a pivot,
// relative to its parent. Canvas space has x to the right and y UP from the bottom-left corner (as
// anchored positions are written: a message at (0.5, 0.65) of the canvas sits above the middle);
// screen space is pixels with y DOWN from the top-left, as the pointer reports them.
// Graphics (Image, Text, LineRenderer) draw in hierarchy order, so later siblings lie on top and
// receive the pointer first. Inactive objects and disabled components neither draw nor hear events.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace glyph {

class World;
class Canvas;

// An element's rectangle. Without one, an object under a canvas fills its parent.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};   // fractions of the parent's rectangle
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition;        // the pivot relative to the anchors' reference point
  Vec2 sizeDelta{100, 100};     // size beyond the anchors' span (the size when both anchors meet)
  Vec2 pivot{0.5f, 0.5f};       // fractions of this rectangle

  // This rectangle in its own space (origin at the pivot, y up).
  Rect rect() const;
  // The pivot in the parent's space (origin at the parent's pivot, y up); z = 0.
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 local);  // moves anchoredPosition so the pivot lands there
  // Screen pixels (y down) of the whole rectangle, after scales.
  Rect ScreenRect() const;
  Vec2 ScreenPivot() const;
  // Anchors stretched over the whole parent, no offset.
  void Stretch();
};

// Draws its children over the screen. Canvases draw in order of sortingOrder, then creation.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0 = scale by width, 1 = by height, between: blended
  int sortingOrder = 0;
  // When set, a compact screen (see IsCompactScreen) is this many canvas units along its short
  // side instead: a phone's screen, where the reference's blend would leave controls too small
  // for a finger.
  float compactShortSide = 0;

  float ScaleFactor(Vec2 screen) const;  // screen pixels per canvas unit
  Vec2 CanvasSize(Vec2 screen) const;    // canvas units
};

// A screen taller than wide, or more than twice as wide as tall: a phone's, upright or sideways.
bool IsCompactScreen(Vec2 screen);
inline bool IsPortraitScreen(Vec2 screen) { return screen.y > screen.x; }

// The drawing state handed to graphics.
struct UiDrawContext {
  DrawList& list;
  float scale;   // screen pixels per unit of the element (canvas scale × the elements' scales)
  Vec2 screen;
};

// Something drawn in a rectangle; a raycast target receives the pointer.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // The colour drawn: color × the tint of a button or slider driving it.
  Color drawColor() const { return color * tint_; }
  void SetStateTint(Color tint) { tint_ = tint; }
  // Draws into the element's screen rectangle.
  virtual void DrawUi(UiDrawContext& context, Rect screenRect) = 0;
  // Whether a screen point hits this graphic (its rectangle by default).
  virtual bool Raycast(Vec2 screenPoint, Rect screenRect) const { return screenRect.Contains(screenPoint); }

 private:
  Color tint_ = Color::White();
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
  // Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;       // 0..1, used when type is Filled
  bool fillClockwise = true;  // radial fills

  void DrawUi(UiDrawContext& context, Rect screenRect) override;
  // The screen region a fill keeps, as convex polygons (empty when nothing shows).
  std::vector<std::vector<Vec2>> FillRegions(Rect screenRect) const;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };

// Line height of a font size (DejaVu Sans: ascent + descent).
inline float TextLineHeight(float fontSize) { return fontSize * 1.164f; }

// What a line wider than its text's rect does: runs past it, is cut with "…", or is drawn smaller.
enum class TextOverflow { Overflow, Ellipsis, Shrink };

class Text : public Graphic {
 public:
  std::string text;  // UTF-8; '\n' starts a new line
  float fontSize = 24;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  float lineSpacing = 1;
  TextOverflow horizontalOverflow = TextOverflow::Overflow;

  void DrawUi(UiDrawContext& context, Rect screenRect) override;
  // A line as drawn in a rect `width` wide at `size` (cut or shrunk by horizontalOverflow).
  std::string FittedLine(const std::string& line, float width, float size, float* drawnSize) const;

 private:
  // The last fitted line, kept: measuring every frame would cost a layout of the font.
  mutable std::string fitFrom_, fitTo_;
  mutable float fitWidth_ = -1, fitSize_ = 0, fitDrawn_ = 0;
};

// What a pointer event says.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;         // screen pixels, y down
  Vec2 delta;            // since the pointer's previous event
  Vec2 pressPosition;    // where the press began
  bool pressed = false;  // the pointer is down
  GameObject* pointerPress = nullptr;     // the object that took the press
  GameObject* pointerEnter = nullptr;     // the object under the pointer that heard "enter"
  GameObject* pointerCurrentRaycast = nullptr;  // the topmost raycast target under the pointer
};

// Pointer handlers a component may implement. A press goes to the nearest object (from the
// topmost target up through its parents) with a handler; up and drag go to the pressed one.
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// A control that tints its target graphic by state (normal, hovered, pressed, disabled).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // found on the same object when left empty
  ColorBlock colors;

  bool isPressed() const { return pressed_; }
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void ApplyTint();

 protected:
  bool pressed_ = false;
  bool hovered_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  // Every button's press, before its own handlers (a trace of what the window did follows it).
  static inline Event<const Button&> AnyPressed;
  void OnPointerDown(PointerEventData& e) override;
  // A click counts only for a press begun while the button could take it: a press made while it
  // was held never clicks it once it is free.
  void OnPointerClick(PointerEventData& e) override;
  void Click();  // as if tapped (when interactable and enabled)

 private:
  bool pressTaken_ = false;  // the press under way began while interactable
};

// A value between min and max set by pressing and dragging along the slider.
class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);               // raises onValueChanged when it changes
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

  void Start() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  void DragTo(Vec2 screenPoint);
  float value_ = 0;
  Vec2 offset_;
};

class RectTransformUtility {
 public:
  // A screen point (pixels, y down) in the rectangle's own space (origin at its pivot, y up).
  // False when the rectangle is not under a canvas.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint, Vec2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint);
};

// Drawing and raycasts, for the frame and for tests.
void DrawCanvases(World& world, DrawList& frame);
// The topmost raycast target under a screen point (the last one drawn), or null.
Graphic* RaycastUi(World& world, Vec2 screenPoint);
// Where an object lies: its canvas, the pivot in canvas units, the accumulated scale and its own
// rectangle. False when it is not under a canvas.
struct UiPlacement {
  const Canvas* canvas = nullptr;
  Vec2 origin;        // pivot, canvas units (y up from the bottom-left)
  Vec2 scale{1, 1};   // element units to canvas units
  Rect local;         // own rectangle around the pivot, element units
  Vec2 screen;        // screen size in pixels
  float canvasScale = 1;
  Rect ToScreen() const;
  Vec2 LocalToScreen(Vec2 local) const;
  Vec2 ScreenToLocal(Vec2 screenPoint) const;
};
bool PlaceUi(const GameObject& object, UiPlacement& out);

}  // namespace glyph
