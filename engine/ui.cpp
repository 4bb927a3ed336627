// ui.cpp: canvas layout (anchored rectangles), image fills, texts, drawing and raycasts.
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/backend.h"
#include "engine/render_clip.h"
#include "engine/text_metrics.h"
#include "engine/textures.h"
#include "engine/world.h"

namespace glyph {
namespace {
constexpr float kPi = 3.14159265358979f;

// Componentwise product, for applying a scale or a fraction to each axis on its own.
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The outermost canvas above (or on) an object.
const Canvas* RootCanvasOf(const GameObject& o, const GameObject** canvasObject) {
  // The loop runs on to the top of the tree instead of stopping at the first canvas, so the last
  // one found, the outermost, wins. canvasObject is written only when a canvas is found.
  const Canvas* found = nullptr;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
      found = c;
      *canvasObject = t->gameObject();
    }
  }
  return found;
}

// The root of each layout chain. The canvas rectangle is centred on its pivot, so a 1280×720
// canvas has origin (640, 360) and local {-640, -360, 1280, 720}. The element scale stays at 1:
// the canvas object's own localScale is not applied.
UiPlacement CanvasPlacement(const Canvas& canvas, Vec2 screen) {
  UiPlacement p;
  p.canvas = &canvas;
  p.screen = screen;
  p.canvasScale = canvas.ScaleFactor(screen);
  Vec2 size = canvas.CanvasSize(screen);
  p.origin = size / 2;
  p.local = {-size.x / 2, -size.y / 2, size.x, size.y};
  return p;
}

// The child's placement inside its parent's.
UiPlacement ChildPlacement(const UiPlacement& parent, const GameObject& child) {
  // These defaults, anchors over the whole parent and no size offset, are what make an object
  // without a RectTransform fill its parent.
  Vec2 aMin{0, 0}, aMax{1, 1}, pos{0, 0}, delta{0, 0}, pivot{0.5f, 0.5f};
  if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
    aMin = rt->anchorMin;
    aMax = rt->anchorMax;
    pos = rt->anchoredPosition;
    delta = rt->sizeDelta;
    pivot = rt->pivot;
  }
  const Rect& P = parent.local;
  // lo and hi are the anchor corners in the parent's pivot space. With the parent {-640, -360,
  // 1280, 720}, centre anchors, sizeDelta (100, 100) and anchoredPosition (0, 50), both corners
  // are (0, 0), the size is (100, 100) and the pivot lands at (0, 50), which is (640, 410) on the
  // canvas.
  Vec2 lo{P.x + aMin.x * P.w, P.y + aMin.y * P.h};
  Vec2 hi{P.x + aMax.x * P.w, P.y + aMax.y * P.h};
  Vec2 size = (hi - lo) + delta;
  Vec2 pivotInParent = lo + Mul(hi - lo, pivot) + pos;
  // Copying the parent carries the canvas, screen size and canvas scale down the chain; only
  // local, origin and scale differ per element.
  UiPlacement out = parent;
  out.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // The offset is measured in the parent's units, so it takes the parent's scale. The child's own
  // scale acts around its pivot and must not move it.
  out.origin = parent.origin + Mul(parent.scale, pivotInParent);
  Vec3 s = child.transform().localScale;
  out.scale = Mul(parent.scale, {s.x, s.y});
  return out;
}

Vec2 ScreenOf(const GameObject& o) { return o.world().backend().screenSize(); }

std::vector<const Canvas*> RootCanvases(World& world) {
  std::vector<const Canvas*> out;
  // A copy, so sorting leaves the world's own list in its order.
  std::vector<Canvas*> live = world.liveCanvases();
  std::sort(live.begin(), live.end(), [](const Canvas* a, const Canvas* b) { return a->creationOrder() < b->creationOrder(); });
  for (Canvas* c : live) {
    if (!c->isActiveAndEnabled()) continue;
    const GameObject* root = nullptr;
    // A nested canvas finds an outer one as its root and is left out here; it is visited as part
    // of that outer canvas's walk, and listing it too would draw it twice.
    if (RootCanvasOf(*c->gameObject(), &root) == c) out.push_back(c);
  }
  // The stable sort keeps the creation order from the first sort among canvases with equal
  // sortingOrder.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// Visits every active object under a canvas in drawing order with its placement.
template <class F>
void Walk(const GameObject& o, const UiPlacement& p, F& visit) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  // The parent is visited before its children, so children draw over it.
  visit(o, p);
  // children() refers to the live vector, so a visit must not add, remove or re-parent children of
  // an object being walked: that would invalidate this iteration.
  for (Transform* child : o.transform().children()) {
    const GameObject& c = *child->gameObject();
    if (!c.activeInHierarchy() || c.destroyed()) continue;
    Walk(c, ChildPlacement(p, c), visit);
  }
}

// Drawing and raycasting share this walk, which is what keeps the order of hits the same as the
// order of drawing.
template <class F>
void WalkCanvases(World& world, Vec2 screen, F visit) {
  for (const Canvas* c : RootCanvases(world)) Walk(*c->gameObject(), CanvasPlacement(*c, screen), visit);
}
}  // namespace

// ---- placement ----
Rect UiPlacement::ToScreen() const {
  Vec2 a = origin + Mul(scale, {local.x, local.y});
  Vec2 b = origin + Mul(scale, {local.x + local.w, local.y + local.h});
  // A negative scale swaps the corners, so min and max restore an upright rectangle with a width
  // and height of at least zero.
  float x0 = std::min(a.x, b.x) * canvasScale, x1 = std::max(a.x, b.x) * canvasScale;
  float y0 = std::min(a.y, b.y) * canvasScale, y1 = std::max(a.y, b.y) * canvasScale;
  // The flip to y down makes the upper edge y1 the rectangle's top. On a 1280×720 screen at scale
  // 1, origin (640, 410) with local {-50, -50, 100, 100} gives {590, 260, 100, 100}.
  return {x0, screen.y - y1, x1 - x0, y1 - y0};
}

Vec2 UiPlacement::LocalToScreen(Vec2 l) const {
  Vec2 c = origin + Mul(scale, l);
  return {c.x * canvasScale, screen.y - c.y * canvasScale};
}

// Undoes LocalToScreen step by step. An axis scaled to zero has no inverse, so it yields 0 instead
// of dividing by zero.
Vec2 UiPlacement::ScreenToLocal(Vec2 s) const {
  Vec2 c{s.x / canvasScale, (screen.y - s.y) / canvasScale};
  Vec2 d = c - origin;
  return {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0};
}

// Computes the placement afresh from the canvas down, without caching. Active state is not
// checked, so hidden objects can be measured too. out is left untouched on failure.
bool PlaceUi(const GameObject& object, UiPlacement& out) {
  const GameObject* canvasObject = nullptr;
  const Canvas* canvas = RootCanvasOf(object, &canvasObject);
  if (!canvas) return false;
  std::vector<const GameObject*> chain;
  for (const Transform* t = &object.transform(); t && t->gameObject() != canvasObject; t = t->parent())
    chain.push_back(t->gameObject());
  UiPlacement p = CanvasPlacement(*canvas, ScreenOf(object));
  // The chain was gathered from the object upwards, but each placement needs its parent's, so it
  // is applied in reverse. For the canvas object itself the chain is empty and the canvas
  // placement is the answer.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = ChildPlacement(p, **it);
  out = p;
  return true;
}

// ---- rect transform ----
Rect RectTransform::rect() const {
  UiPlacement p;
  if (PlaceUi(*gameObject(), p)) return p.local;
  // With no canvas there is no parent rectangle for the anchors to span, so sizeDelta alone is
  // taken as the size.
  return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

Vec3 RectTransform::localPosition() const {
  const Transform* parent = transform().parent();
  UiPlacement pp;
  // With no parent, no canvas above the parent, or a canvas on this very object, there is no
  // rectangle to anchor to and the anchored position stands as it is.
  if (!parent || !PlaceUi(*parent->gameObject(), pp) || GetComponent<Canvas>()) return {anchoredPosition.x, anchoredPosition.y, 0};
  const Rect& P = pp.local;
  Vec2 lo{P.x + anchorMin.x * P.w, P.y + anchorMin.y * P.h};
  Vec2 hi{P.x + anchorMax.x * P.w, P.y + anchorMax.y * P.h};
  // Must stay the same formula as pivotInParent in ChildPlacement, or the reported position would
  // differ from the drawn one.
  Vec2 at = lo + Mul(hi - lo, pivot) + anchoredPosition;
  return {at.x, at.y, 0};
}

// The anchored position adds straight into localPosition(), so shifting it by the difference lands
// the pivot exactly, whatever the anchors are. z is ignored.
void RectTransform::SetLocalPosition(Vec3 local) {
  Vec3 now = localPosition();
  anchoredPosition += Vec2{local.x - now.x, local.y - now.y};
}

Rect RectTransform::ScreenRect() const {
  UiPlacement p;
  return PlaceUi(*gameObject(), p) ? p.ToScreen() : Rect{};
}

Vec2 RectTransform::ScreenPivot() const {
  UiPlacement p;
  // The pivot is the origin of the element's own space, hence the point (0, 0).
  return PlaceUi(*gameObject(), p) ? p.LocalToScreen({0, 0}) : Vec2{};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

// ---- canvas ----
bool IsCompactScreen(Vec2 screen) { return screen.x > 0 && screen.y > 0 && (screen.y > screen.x || screen.x > 2 * screen.y); }

float Canvas::ScaleFactor(Vec2 screen) const {
  // Guards the logarithms and divisions below: an unset reference or an empty screen gets scale 1,
  // so the result is always positive and CanvasSize can divide by it.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  if (compactShortSide > 0 && IsCompactScreen(screen)) return std::min(screen.x, screen.y) / compactShortSide;
  // Blending in log space gives a geometric mean: with match 0.5, a screen twice the reference
  // width and equal in height gives logs 1 and 0, so the scale is 2^0.5, about 1.41, not 1.5.
  float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::CanvasSize(Vec2 screen) const { return screen / ScaleFactor(screen); }

// ---- image ----
std::vector<std::vector<Vec2>> Image::FillRegions(Rect r) const {
  float f = Clamp01(fillAmount);
  // Simple is tested before the zero check below, so fillAmount has no effect on a simple image.
  if (type == Type::Simple || f >= 1) return {{{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}};
  if (f <= 0) return {};
  auto box = [](float x, float y, float w, float h) {
    return std::vector<Vec2>{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  };
  switch (fillMethod) {
    case FillMethod::Horizontal:
      return {fillOrigin == 1 ? box(r.x + r.w * (1 - f), r.y, r.w * f, r.h) : box(r.x, r.y, r.w * f, r.h)};
    case FillMethod::Vertical:
      // Screen y points down, so filling from the bottom starts at r.y + r.h * (1 - f), while
      // filling from the top starts at r.y.
      return {fillOrigin == 1 ? box(r.x, r.y, r.w, r.h * f) : box(r.x, r.y + r.h * (1 - f), r.w, r.h * f)};
    case FillMethod::Radial360: {
      // Angles clockwise from the top, on screen (y down): dir(a) = (sin a, -cos a).
      static const float kStart[4] = {180, 90, 0, 270};  // bottom, right, top, left
      float start = kStart[std::clamp(fillOrigin, 0, 3)] * kPi / 180;
      float sweep = f * 2 * kPi * (fillClockwise ? 1 : -1);
      // A sector is split into wedges of at most a quarter turn, since a triangle cannot span 180°
      // or more. f = 0.6 gives 3 wedges of 72°. The small subtraction stops rounding from adding a
      // sliver wedge at exact quarters.
      int chunks = std::max(1, static_cast<int>(std::ceil(f * 4 - 1e-4f)));
      Vec2 c = r.Center();
      // Long enough that even a 90° wedge's outer edge, about 0.71 R from the centre, lies beyond
      // the rectangle's corners.
      float R = 2 * (r.w + r.h) + 1;
      std::vector<std::vector<Vec2>> out;
      for (int i = 0; i < chunks; ++i) {
        float a0 = start + sweep * i / chunks, a1 = start + sweep * (i + 1) / chunks;
        out.push_back({c, {c.x + R * std::sin(a0), c.y - R * std::cos(a0)}, {c.x + R * std::sin(a1), c.y - R * std::cos(a1)}});
      }
      return out;
    }
  }
  return {};
}

void Image::DrawUi(UiDrawContext& ctx, Rect r) {
  Color c = drawColor();
  // A turn of the element in its plane (a spinning record) turns its picture about its centre.
  const Vec3 right = transform().localRotation.Rotate({1, 0, 0});
  if ((type == Type::Simple || fillAmount >= 1) && std::fabs(right.y) > 1e-5f) {
    DrawList turned;
    Textures::Draw(turned, sprite.name, r, c);
    const Vec2 center = r.Center();
    // A quarter turn counter-clockwise gives right = (0, 1), so cs = 0 and sn = -1, and a vertex
    // at (1, 0) from the centre moves to (0, -1), which is up on screen.
    const float cs = right.x, sn = -right.y;  // screen y points down
    for (DrawCommand& command : turned.commands) {
      for (Vertex& v : command.vertices) {
        const Vec2 d{v.position.x - center.x, v.position.y - center.y};
        v.position = {center.x + d.x * cs - d.y * sn, center.y + d.x * sn + d.y * cs};
      }
      ctx.list.commands.push_back(std::move(command));
    }
    return;
  }
  if (type == Type::Simple || fillAmount >= 1) {
    Textures::Draw(ctx.list, sprite.name, r, c);
    return;
  }
  if (fillAmount <= 0) return;
  // The whole picture is laid out first and then cut by each region, so a partial fill uncovers
  // the picture instead of squeezing it.
  DrawList full;
  Textures::Draw(full, sprite.name, r, c);
  for (const auto& region : FillRegions(r)) ClipDrawList(full, region, ctx.list);
}

// ---- text ----
void Text::DrawUi(UiDrawContext& ctx, Rect r) {
  if (text.empty()) return;
  std::vector<std::string> lines;
  size_t from = 0;
  while (true) {
    size_t nl = text.find('\n', from);
    lines.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    // The last piece is added before leaving, so text ending in '\n' yields a final empty line
    // that still counts towards the height.
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  float size = fontSize * ctx.scale;
  float lh = TextLineHeight(size) * lineSpacing;
  float total = lh * static_cast<float>(lines.size());
  int a = static_cast<int>(alignment);
  // TextAnchor lists three columns for each of three rows, so its order matters here: MiddleRight
  // is 5, giving row 1 and column 2.
  int row = a / 3, col = a % 3;
  float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - total) / 2 : r.y + r.h - total;
  float x = col == 0 ? r.x : col == 1 ? r.x + r.w / 2 : r.x + r.w;
  TextAlign align = col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
  for (const auto& line : lines) {
    // Blank lines draw nothing but still advance y below.
    if (!line.empty()) {
      float drawn = size;
      if (horizontalOverflow == TextOverflow::Overflow) ctx.list.Text(line, {x, y}, size, drawColor(), align, bold);
      else {
        const std::string fitted = FittedLine(line, r.w, size, &drawn);
        // A smaller line keeps its middle where the full size's would be.
        ctx.list.Text(fitted, {x, y + (TextLineHeight(size) - TextLineHeight(drawn)) / 2}, drawn, drawColor(), align, bold);
      }
    }
    y += lh;
  }
}

// Ellipsis changes the text and keeps the size; Shrink keeps the text and changes the size;
// Overflow changes neither. drawnSize may be null when the caller needs only the text.
std::string Text::FittedLine(const std::string& line, float width, float size, float* drawnSize) const {
  if (line != fitFrom_ || width != fitWidth_ || size != fitSize_) {
    fitFrom_ = line;
    fitWidth_ = width;
    fitSize_ = size;
    fitDrawn_ = size;
    if (horizontalOverflow == TextOverflow::Ellipsis) {
      fitTo_ = FitTextToWidth(line, width, size, bold);
    } else {
      fitTo_ = line;
      if (horizontalOverflow == TextOverflow::Shrink) fitDrawn_ = FontSizeToFit(line, width, size, bold);
    }
  }
  if (drawnSize) *drawnSize = fitDrawn_;
  return fitTo_;
}

// ---- drawing and raycasts ----
void DrawCanvases(World& world, DrawList& frame) {
  Vec2 screen = frame.size;
  WalkCanvases(world, screen, [&](const GameObject& o, const UiPlacement& p) {
    Rect r = p.ToScreen();
    // The absolute value keeps font sizes positive on an element mirrored by a negative scale.
    UiDrawContext ctx{frame, p.canvasScale * std::fabs(p.scale.y), screen};
    for (const auto& c : o.components()) {
      if (c->destroyed() || !c->isActiveAndEnabled()) continue;
      if (auto* g = dynamic_cast<Graphic*>(c.get())) g->DrawUi(ctx, r);
    }
  });
}

Graphic* RaycastUi(World& world, Vec2 point) {
  Graphic* top = nullptr;
  WalkCanvases(world, world.backend().screenSize(), [&](const GameObject& o, const UiPlacement& p) {
    Rect r = p.ToScreen();
    for (const auto& c : o.components()) {
      if (c->destroyed() || !c->isActiveAndEnabled()) continue;
      auto* g = dynamic_cast<Graphic*>(c.get());
      // Later hits overwrite earlier ones, and the walk never stops early, because the last
      // graphic drawn is the topmost.
      if (g && g->raycastTarget && g->Raycast(point, r)) top = g;
    }
  });
  return top;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                              Vec2& localPoint) {
  UiPlacement p;
  // A null rectangle or one without a canvas gives false, with localPoint left as it was.
  if (!rect || !PlaceUi(*rect->gameObject(), p)) return false;
  localPoint = p.ScreenToLocal(screenPoint);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint) {
  UiPlacement p;
  return rect && PlaceUi(*rect->gameObject(), p) && p.ToScreen().Contains(screenPoint);
}

}  // namespace glyph
