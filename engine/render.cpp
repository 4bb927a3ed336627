// render.cpp: the camera's projection, world renderers and the frame's far-to-near build.
#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/backend.h"
#include "engine/frame_hooks.h"
#include "engine/game_object.h"
#include "engine/render_clip.h"
#include "engine/textures.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace glyph {
namespace {
constexpr float kPi = 3.14159265358979f;

WorldVertex LerpWorld(const WorldVertex& a, const WorldVertex& b, float t) {
  return {Vec3::Lerp(a.position, b.position, t), Color::Lerp(a.color, b.color, t),
          {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
}

Vec2 Screen() {
  return World::HasCurrent() ? World::Current().backend().screenSize() : Vec2{1280, 720};
}

Vec3 Bilinear(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float u, float v) {
  return Vec3::Lerp(Vec3::Lerp(a, b, u), Vec3::Lerp(d, c, u), v);
}
}  // namespace

// ---- camera ----
Vec3 CameraView::WorldToScreen(Vec3 world) const {
  Vec3 c = ToCamera(world);
  if (std::fabs(c.z) < 1e-6f) c.z = c.z < 0 ? -1e-6f : 1e-6f;
  Vec2 p = Project(c);
  return {p.x, p.y, c.z};
}

Ray CameraView::ScreenRay(Vec2 s) const {
  Vec3 dir{(s.x - center.x) / focal, -(s.y - center.y) / focal, 1};
  dir = rotation.Rotate(dir);
  return {eye, dir / dir.Length()};
}

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  // The first in creation order of the tagged ones, else of all.
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  for (Camera* c : World::Current().liveCameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (!first || c->creationOrder() < first->creationOrder()) first = c;
    if (c->CompareTag("MainCamera") && (!tagged || c->creationOrder() < tagged->creationOrder())) tagged = c;
  }
  return tagged ? tagged : first;
}

CameraView Camera::View(Vec2 screen) const {
  CameraView v;
  v.rotation = transform().rotation();
  v.inverse = v.rotation.Inverse();
  v.eye = transform().position() + v.rotation.Rotate(shakeOffset);
  v.screen = screen;
  v.center = {screen.x / 2, screen.y / 2};
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  v.focal = (screen.y / 2) / std::tan(fov * kPi / 360.0f);
  v.nearPlane = std::max(1e-3f, nearClipPlane);
  v.farPlane = farClipPlane;
  return v;
}

CameraView Camera::View() const { return View(Screen()); }

bool Camera::ScreenToWorldOnPlane(Vec2 screenPoint, float planeY, Vec3& world) const {
  Ray r = ScreenPointToRay(screenPoint);
  if (std::fabs(r.direction.y) < 1e-6f) return false;
  float t = (planeY - r.origin.y) / r.direction.y;
  if (t < 0) return false;
  world = r.origin + r.direction * t;
  return true;
}

// ---- render context ----
void RenderContext::Emit(const std::vector<Vertex>& triangles, const std::string& texture) {
  if (triangles.size() < 3) return;
  auto& cmds = out_.commands;
  // Merge with this renderer's previous command when it draws the same way (never across renderers:
  // their batches are reordered by depth afterwards).
  if (cmds.size() > itemStart_ && cmds.back().kind == DrawCommand::Kind::Triangles && cmds.back().texture == texture) {
    auto& v = cmds.back().vertices;
    v.insert(v.end(), triangles.begin(), triangles.end());
    return;
  }
  DrawCommand c;
  c.vertices = triangles;
  c.texture = texture;
  cmds.push_back(std::move(c));
}

void RenderContext::Flush() {
  for (auto& c : screen_.commands) {
    if (c.kind == DrawCommand::Kind::Text) out_.commands.push_back(std::move(c));
    else Emit(c.vertices, c.texture);
  }
  screen_.commands.clear();
}

void RenderContext::Polygon(const WorldVertex* corners, int count, const std::string& texture) {
  poly_.clear();
  for (int i = 0; i < count; ++i) {
    WorldVertex v = corners[i];
    v.position = view_.ToCamera(v.position);
    poly_.push_back(v);
  }
  CameraPolygon(texture);
}

void RenderContext::CameraPolygon(const std::string& texture) {
  bool allAhead = true, anyAhead = false, allBeyond = true;
  for (const auto& v : poly_) {
    allAhead &= v.position.z > view_.nearPlane;
    anyAhead |= v.position.z > view_.nearPlane;
    allBeyond &= v.position.z > view_.farPlane;
  }
  if (!anyAhead || allBeyond) return;
  if (!allAhead) {
    float near = view_.nearPlane;
    ClipPolygon(poly_, scratch_, [near](const WorldVertex& v) { return v.position.z - near; }, LerpWorld);
    if (poly_.size() < 3) return;
  }
  tris_.clear();
  for (size_t i = 1; i + 1 < poly_.size(); ++i) {
    for (size_t k : {size_t{0}, i, i + 1}) {
      const WorldVertex& w = poly_[k];
      tris_.push_back({view_.Project(w.position), w.color, w.uv});
    }
  }
  Emit(tris_, texture);
}

void RenderContext::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, const std::string& texture, Vec2 off,
                         Vec2 scale) {
  WorldVertex q[4] = {{a, color, {off.x, off.y}},
                      {b, color, {off.x + scale.x, off.y}},
                      {c, color, {off.x + scale.x, off.y + scale.y}},
                      {d, color, {off.x, off.y + scale.y}}};
  Polygon(q, 4, texture);
}

void RenderContext::QuadStrips(Vec3 a, Vec3 b, Vec3 c, Vec3 d, int strips, Color color, const std::string& texture,
                               Vec2 off, Vec2 scale, int columns) {
  strips = std::clamp(strips, 1, 512);
  columns = std::clamp(columns, 1, 64);
  // Where each band ends along a→d: evenly in 1/depth when both edges lie ahead, else evenly.
  float za = view_.ToCamera((a + b) / 2).z, zd = view_.ToCamera((d + c) / 2).z;
  bool perspective = strips > 1 && za > view_.nearPlane && zd > view_.nearPlane && std::fabs(za - zd) > 1e-3f;
  auto cut = [&](int i) {
    float s = static_cast<float>(i) / strips;
    if (!perspective) return s;
    float z = 1 / (1 / za + (1 / zd - 1 / za) * s);
    return std::clamp((z - za) / (zd - za), 0.0f, 1.0f);
  };
  // A band is left out, before it is cut into quads, when all four of its corners lie beyond one
  // side of the view (camera space is an affine map of the world, so its corners follow from the
  // quad's own corners by the same interpolation): a long quad costs what its bands in view cost.
  const Vec3 ca = view_.ToCamera(a), cb = view_.ToCamera(b), cc = view_.ToCamera(c), cd = view_.ToCamera(d);
  const float right = view_.screen.x - view_.center.x, bottom = view_.screen.y - view_.center.y;
  auto outcode = [&](Vec3 p) {
    unsigned out = 0;
    if (p.z <= view_.nearPlane) out |= 1;
    if (p.z > view_.farPlane) out |= 2;
    if (view_.focal * p.x + view_.center.x * p.z < 0) out |= 4;
    if (view_.focal * p.x - right * p.z > 0) out |= 8;
    if (view_.focal * p.y - view_.center.y * p.z > 0) out |= 16;
    if (view_.focal * p.y + bottom * p.z < 0) out |= 32;
    return out;
  };
  for (int i = 0; i < strips; ++i) {
    float t0 = cut(i), t1 = cut(i + 1);
    // (Rounding can move a corner across a side by a millionth of its distance: such a band
    // would show as less than a pixel's sliver.)
    if ((outcode(Vec3::Lerp(ca, cd, t0)) & outcode(Vec3::Lerp(cb, cc, t0)) & outcode(Vec3::Lerp(ca, cd, t1)) &
         outcode(Vec3::Lerp(cb, cc, t1))) != 0)
      continue;
    Vec3 l0 = Vec3::Lerp(a, d, t0), r0 = Vec3::Lerp(b, c, t0);
    Vec3 l1 = Vec3::Lerp(a, d, t1), r1 = Vec3::Lerp(b, c, t1);
    for (int k = 0; k < columns; ++k) {
      float s0 = static_cast<float>(k) / columns, s1 = static_cast<float>(k + 1) / columns;
      Quad(Vec3::Lerp(l0, r0, s0), Vec3::Lerp(l0, r0, s1), Vec3::Lerp(l1, r1, s1), Vec3::Lerp(l1, r1, s0), color, texture,
           {off.x + scale.x * s0, off.y + scale.y * t0}, {scale.x * (s1 - s0), scale.y * (t1 - t0)});
    }
  }
}

void RenderContext::SpriteQuad(const std::string& sprite, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color tint, Vec2 off,
                               Vec2 scale, int strips, int columns) {
  switch (Textures::Resolve(sprite)) {
    case Textures::Kind::Texture: QuadStrips(a, b, c, d, strips, tint, sprite, off, scale, columns); return;
    case Textures::Kind::Missing: QuadStrips(a, b, c, d, 1, tint); return;  // flat: no need to cut
    case Textures::Kind::Painter: break;
  }
  // A painter draws on a nominal square; each of its vertices is carried onto the world quad, so
  // its straight edges stay straight in perspective.
  constexpr float kSide = 256;
  DrawList painted;
  Textures::Paint(painted, sprite, {0, 0, kSide, kSide}, tint);
  float pixelsPerSide = 0;
  {
    Vec3 ca = view_.ToCamera((a + b + c + d) / 4);
    if (ca.z > view_.nearPlane) pixelsPerSide = view_.focal * Vec3::Distance(a, b) / ca.z;
  }
  for (auto& cmd : painted.commands) {
    if (cmd.kind == DrawCommand::Kind::Text) {
      Vec3 p = view_.ToCamera(Bilinear(a, b, c, d, cmd.position.x / kSide, cmd.position.y / kSide));
      if (p.z <= view_.nearPlane || pixelsPerSide <= 0) continue;
      cmd.position = view_.Project(p);
      cmd.size *= pixelsPerSide / kSide;
      screen_.commands.push_back(std::move(cmd));
      continue;
    }
    // Into camera space at once; triangles wholly ahead project straight, the rest are cut.
    Vec3 ca = view_.ToCamera(a), cb = view_.ToCamera(b), cc = view_.ToCamera(c), cd = view_.ToCamera(d);
    size_t n = cmd.vertices.size() / 3 * 3;
    camera_.resize(n);
    bool allAhead = true;
    // A sprite's quad is a parallelogram (an affine image of a rectangle): there the bilinear map
    // is affine, a corner plus two edges, which is cheaper per vertex and equal up to rounding.
    const Vec3 eu = cb - ca, ev = cd - ca;
    const bool affine = Vec3::Distance(cc, cb + ev) <= 1e-6f * (1 + eu.Length() + ev.Length());
    for (size_t i = 0; i < n; ++i) {
      const Vertex& v = cmd.vertices[i];
      const float u = v.position.x / kSide, w = v.position.y / kSide;
      camera_[i] = {affine ? ca + eu * u + ev * w : Bilinear(ca, cb, cc, cd, u, w), v.color, v.uv};
      allAhead &= camera_[i].position.z > view_.nearPlane && camera_[i].position.z <= view_.farPlane;
    }
    if (allAhead) {
      tris_.resize(n);
      for (size_t i = 0; i < n; ++i) tris_[i] = {view_.Project(camera_[i].position), camera_[i].color, camera_[i].uv};
      Emit(tris_, cmd.texture);
      continue;
    }
    for (size_t i = 0; i < n; i += 3) {
      poly_.assign(camera_.begin() + static_cast<long>(i), camera_.begin() + static_cast<long>(i) + 3);
      CameraPolygon(cmd.texture);
    }
  }
}

void RenderContext::Billboard(const std::string& sprite, Vec3 center, Vec2 size, Color tint) {
  Vec3 c = view_.ToCamera(center);
  if (c.z <= view_.nearPlane || c.z > view_.farPlane) return;
  // A quad parallel to the image plane projects to a rectangle.
  Vec2 p = view_.Project(c);
  float w = size.x * view_.focal / c.z, h = size.y * view_.focal / c.z;
  Textures::Draw(screen_, sprite, {p.x - w / 2, p.y - h / 2, w, h}, tint);
}

// ---- renderers ----
void Renderer::SetTextureOffset(const std::string& property, Vec2 offset) {
  if (property == "_MainTex") textureOffset = offset;
}

float Renderer::SortDepth(const CameraView& view) const { return view.ToCamera(transform().position()).z; }

bool Renderer::WorldBounds(Vec3&, Vec3&) const { return false; }

bool Renderer::DrawKey(const CameraView&, std::string&) const { return false; }

namespace {
bool g_drawReuse = true;

template <typename T>
void AppendBytes(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The view's values a projection reads, bit for bit.
void AppendView(std::string& key, const CameraView& v) {
  AppendBytes(key, v.eye);
  AppendBytes(key, v.rotation);
  AppendBytes(key, v.inverse);
  AppendBytes(key, v.focal);
  AppendBytes(key, v.center);
  AppendBytes(key, v.screen);
  AppendBytes(key, v.nearPlane);
  AppendBytes(key, v.farPlane);
}
}  // namespace

void SetDrawReuse(bool on) { g_drawReuse = on; }

bool OutsideView(const CameraView& view, Vec3 center, Vec3 half) {
  // Each corner against each side of the view in camera space; out when all lie beyond one side.
  const float right = view.screen.x - view.center.x, bottom = view.screen.y - view.center.y;
  unsigned all = 0x3f;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                center.z + ((i & 4) ? half.z : -half.z)};
    Vec3 c = view.ToCamera(corner);
    unsigned out = 0;
    if (c.z <= view.nearPlane) out |= 1;
    if (c.z > view.farPlane) out |= 2;
    if (view.focal * c.x + view.center.x * c.z < 0) out |= 4;   // left of the screen
    if (view.focal * c.x - right * c.z > 0) out |= 8;           // right of it
    if (view.focal * c.y - view.center.y * c.z > 0) out |= 16;  // above it
    if (view.focal * c.y + bottom * c.z < 0) out |= 32;         // below it
    all &= out;
    if (!all) return false;
  }
  return all != 0;
}

namespace {
// The box around points, its half extents doubled: a painter's texts may reach past its quad.
void BoundsOf(const Vec3* points, int count, Vec3& center, Vec3& half) {
  Vec3 lo = points[0], hi = points[0];
  for (int i = 1; i < count; ++i) {
    lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y), std::min(lo.z, points[i].z)};
    hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y), std::max(hi.z, points[i].z)};
  }
  center = (lo + hi) / 2;
  half = hi - lo;
}
}  // namespace

bool SpriteRenderer::WorldBounds(Vec3& center, Vec3& half) const {
  const Transform& t = transform();
  const float hw = size.x / 2, hh = size.y / 2;
  switch (facing) {
    case Facing::Camera: {
      Vec3 s = t.lossyScale();
      float r = std::max(std::fabs(size.x * s.x), std::fabs(size.y * s.y));
      center = t.position();
      half = {r, r, r};
      return true;
    }
    case Facing::Upright: {
      Vec3 p[4] = {t.TransformPoint({-hw, hh, 0}), t.TransformPoint({hw, hh, 0}), t.TransformPoint({hw, -hh, 0}),
                   t.TransformPoint({-hw, -hh, 0})};
      BoundsOf(p, 4, center, half);
      return true;
    }
    case Facing::Ground: {
      Vec3 p[4] = {t.TransformPoint({-hw, 0, hh}), t.TransformPoint({hw, 0, hh}), t.TransformPoint({hw, 0, -hh}),
                   t.TransformPoint({-hw, 0, -hh})};
      BoundsOf(p, 4, center, half);
      return true;
    }
  }
  return false;
}

void SpriteRenderer::Corners(Vec3 (&p)[4]) const {
  const Transform& t = transform();
  const float hw = size.x / 2, hh = size.y / 2;
  if (facing == Facing::Ground) {
    p[0] = t.TransformPoint({-hw, 0, hh});
    p[1] = t.TransformPoint({hw, 0, hh});
    p[2] = t.TransformPoint({hw, 0, -hh});
    p[3] = t.TransformPoint({-hw, 0, -hh});
  } else {
    p[0] = t.TransformPoint({-hw, hh, 0});
    p[1] = t.TransformPoint({hw, hh, 0});
    p[2] = t.TransformPoint({hw, -hh, 0});
    p[3] = t.TransformPoint({-hw, -hh, 0});
  }
}

bool SpriteRenderer::DrawKey(const CameraView& view, std::string& key) const {
  key.clear();
  AppendView(key, view);
  AppendBytes(key, Textures::Generation());
  AppendBytes(key, facing);
  AppendBytes(key, color);
  AppendBytes(key, textureOffset);
  AppendBytes(key, textureScale);
  AppendBytes(key, flipX);
  AppendBytes(key, flipY);
  AppendBytes(key, strips);
  AppendBytes(key, columns);
  AppendBytes(key, size);
  AppendBytes(key, sprite.name.size());
  key += sprite.name;
  // Where it stands: every transform up to the root, as the world point math reads them.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    AppendBytes(key, t->localPosition);
    AppendBytes(key, t->localRotation);
    AppendBytes(key, t->localScale);
  }
  return true;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  Transform& t = transform();
  Vec2 off = textureOffset, scale = textureScale;
  if (flipX) {
    off.x += scale.x;
    scale.x = -scale.x;
  }
  if (flipY) {
    off.y += scale.y;
    scale.y = -scale.y;
  }
  switch (facing) {
    case Facing::Camera: {
      Vec3 s = t.lossyScale();
      ctx.Billboard(sprite.name, t.position(), {size.x * std::fabs(s.x), size.y * std::fabs(s.y)}, color);
      return;
    }
    case Facing::Upright:
    case Facing::Ground: {
      Vec3 p[4];
      Corners(p);
      ctx.SpriteQuad(sprite.name, p[0], p[1], p[2], p[3], color, off, scale, strips, columns);
      return;
    }
  }
}

Mesh Mesh::GroundPlane(float width, float length, int segments) {
  Mesh m;
  segments = std::max(1, segments);
  for (int i = 0; i <= segments; ++i) {
    float v = static_cast<float>(i) / segments;
    float z = length / 2 - length * v;  // far edge first: v = 0 at +z
    m.vertices.push_back({-width / 2, 0, z});
    m.vertices.push_back({width / 2, 0, z});
    m.uv.push_back({0, v});
    m.uv.push_back({1, v});
  }
  for (int i = 0; i < segments; ++i) {
    int a = i * 2, b = a + 1, c = a + 3, d = a + 2;
    m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
  }
  return m;
}

Mesh Mesh::Box(Vec3 s) {
  Mesh m;
  Vec3 h = s / 2;
  // Six faces, four corners each.
  const Vec3 faces[6][4] = {
      {{-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}},  // front (-z)
      {{h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}},      // back
      {{-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}},      // top
      {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}},  // bottom
      {{-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}},  // left
      {{h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}},      // right
  };
  for (const auto& f : faces) {
    int base = static_cast<int>(m.vertices.size());
    for (int k = 0; k < 4; ++k) m.vertices.push_back(f[k]);
    m.uv.insert(m.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

// ---- mesh chunks ----
struct Mesh::Chunks {
  size_t vertexCount = 0, indexCount = 0;  // the counts it was made for
  // A box of the tree: a leaf holds triangles [first, first + count) of `order`; an inner node
  // holds its two children's.
  struct Node {
    Vec3 lo, hi;
    int left = -1, right = -1;
    int first = 0, count = 0;
  };
  std::vector<Node> nodes;  // the root first, when there is any triangle
  std::vector<int> order;   // triangle numbers, leaf by leaf
};

namespace {
constexpr int kChunkTriangles = 32;

int BuildChunkNode(Mesh::Chunks& c, const std::vector<Mesh::Chunks::Node>& leaves, int begin, int end) {
  const int at = static_cast<int>(c.nodes.size());
  c.nodes.emplace_back();
  if (end - begin == 1) {
    c.nodes[static_cast<size_t>(at)] = leaves[static_cast<size_t>(begin)];
    return at;
  }
  const int mid = begin + (end - begin) / 2;
  const int left = BuildChunkNode(c, leaves, begin, mid);
  const int right = BuildChunkNode(c, leaves, mid, end);
  Mesh::Chunks::Node& n = c.nodes[static_cast<size_t>(at)];
  const Mesh::Chunks::Node& l = c.nodes[static_cast<size_t>(left)];
  const Mesh::Chunks::Node& r = c.nodes[static_cast<size_t>(right)];
  n.lo = {std::min(l.lo.x, r.lo.x), std::min(l.lo.y, r.lo.y), std::min(l.lo.z, r.lo.z)};
  n.hi = {std::max(l.hi.x, r.hi.x), std::max(l.hi.y, r.hi.y), std::max(l.hi.z, r.hi.z)};
  n.left = left;
  n.right = right;
  return at;
}

std::shared_ptr<const Mesh::Chunks> MakeChunks(const Mesh& mesh) {
  auto c = std::make_shared<Mesh::Chunks>();
  c->vertexCount = mesh.vertices.size();
  c->indexCount = mesh.triangles.size();
  const size_t nv = mesh.vertices.size();
  auto vertex = [&](size_t t, int k) { return static_cast<size_t>(mesh.triangles[t * 3 + static_cast<size_t>(k)]); };
  // Triangles whose three indices name vertices (the others are never drawn).
  for (size_t t = 0; t < mesh.triangles.size() / 3; ++t)
    if (vertex(t, 0) < nv && vertex(t, 1) < nv && vertex(t, 2) < nv) c->order.push_back(static_cast<int>(t));
  if (c->order.empty()) return c;
  // Neighbours along the mesh's longest side share a run.
  Vec3 lo = mesh.vertices[0], hi = lo;
  for (const Vec3& v : mesh.vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  const Vec3 size = hi - lo;
  auto along = [&](Vec3 v) { return size.z >= size.x && size.z >= size.y ? v.z : size.x >= size.y ? v.x : v.y; };
  std::vector<float> key(mesh.triangles.size() / 3);
  for (int t : c->order) {
    const size_t i = static_cast<size_t>(t);
    key[i] = along(mesh.vertices[vertex(i, 0)]) + along(mesh.vertices[vertex(i, 1)]) + along(mesh.vertices[vertex(i, 2)]);
  }
  std::stable_sort(c->order.begin(), c->order.end(), [&](int a, int b) { return key[static_cast<size_t>(a)] < key[static_cast<size_t>(b)]; });
  std::vector<Mesh::Chunks::Node> leaves;
  for (size_t first = 0; first < c->order.size(); first += kChunkTriangles) {
    Mesh::Chunks::Node leaf;
    leaf.first = static_cast<int>(first);
    leaf.count = static_cast<int>(std::min<size_t>(kChunkTriangles, c->order.size() - first));
    leaf.lo = leaf.hi = mesh.vertices[vertex(static_cast<size_t>(c->order[first]), 0)];
    for (int k = 0; k < leaf.count; ++k) {
      const size_t t = static_cast<size_t>(c->order[first + static_cast<size_t>(k)]);
      for (int j = 0; j < 3; ++j) {
        const Vec3& v = mesh.vertices[vertex(t, j)];
        leaf.lo = {std::min(leaf.lo.x, v.x), std::min(leaf.lo.y, v.y), std::min(leaf.lo.z, v.z)};
        leaf.hi = {std::max(leaf.hi.x, v.x), std::max(leaf.hi.y, v.y), std::max(leaf.hi.z, v.z)};
      }
    }
    leaves.push_back(leaf);
  }
  c->nodes.reserve(leaves.size() * 2);
  BuildChunkNode(*c, leaves, 0, static_cast<int>(leaves.size()));
  return c;
}
}  // namespace

const Mesh::Chunks& Mesh::chunks() const {
  if (!chunks_ || chunks_->vertexCount != vertices.size() || chunks_->indexCount != triangles.size())
    chunks_ = MakeChunks(*this);
  return *chunks_;
}

bool MeshRenderer::WorldBounds(Vec3& center, Vec3& half) const {
  const Mesh::Chunks& c = mesh.chunks();
  if (c.nodes.empty()) return false;
  const Vec3 lo = c.nodes[0].lo, hi = c.nodes[0].hi;
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = transform().TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  BoundsOf(corners, 8, center, half);
  return true;
}

void MeshRenderer::Draw(RenderContext& ctx) {
  if (mesh.vertices.empty() || mesh.triangles.size() < 3) return;
  const Mesh::Chunks& chunks = mesh.chunks();
  if (chunks.nodes.empty()) return;
  const CameraView& view = ctx.view();
  Transform& t = transform();
  // The object's map to the world as a matrix, for the boxes only (vertices go through the
  // transform itself, as they always have).
  const Vec3 o = t.TransformPoint({0, 0, 0});
  const Vec3 ex = t.TransformPoint({1, 0, 0}) - o, ey = t.TransformPoint({0, 1, 0}) - o, ez = t.TransformPoint({0, 0, 1}) - o;
  auto abs3 = [](Vec3 v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
  const Vec3 ax = abs3(ex), ay = abs3(ey), az = abs3(ez);
  visible_.clear();
  stack_.assign(1, 0);
  while (!stack_.empty()) {
    const Mesh::Chunks::Node& n = chunks.nodes[static_cast<size_t>(stack_.back())];
    stack_.pop_back();
    const Vec3 c = (n.lo + n.hi) / 2, h = (n.hi - n.lo) / 2;
    const Vec3 wc = o + ex * c.x + ey * c.y + ez * c.z;
    Vec3 wh = ax * h.x + ay * h.y + az * h.z;
    // A hair wider than the box, so rounding never leaves out a triangle at its edge.
    const float slack = 1e-4f * (1 + std::fabs(wc.x) + std::fabs(wc.y) + std::fabs(wc.z) + wh.x + wh.y + wh.z);
    wh = wh + Vec3{slack, slack, slack};
    if (OutsideView(view, wc, wh)) continue;
    if (n.left < 0) {
      for (int k = 0; k < n.count; ++k) visible_.push_back(chunks.order[static_cast<size_t>(n.first + k)]);
      continue;
    }
    stack_.push_back(n.right);
    stack_.push_back(n.left);
  }
  if (visible_.empty()) return;
  std::sort(visible_.begin(), visible_.end());  // the mesh's own order, for equal depths below

  // The vertices those triangles use, into the world and the camera's depth once each.
  const size_t nv = mesh.vertices.size();
  if (stamp_.size() != nv) {
    stamp_.assign(nv, 0);
    world_.resize(nv);
    depth_.resize(nv);
    frame_ = 0;
  }
  if (++frame_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    frame_ = 1;
  }
  order_.clear();
  for (int tri : visible_) {
    size_t idx[3];
    for (int k = 0; k < 3; ++k) idx[k] = static_cast<size_t>(mesh.triangles[static_cast<size_t>(tri) * 3 + static_cast<size_t>(k)]);
    if (idx[0] >= nv || idx[1] >= nv || idx[2] >= nv) continue;  // indices changed in place without Changed()
    float z = 0;
    for (int k = 0; k < 3; ++k) {
      const size_t i = idx[k];
      if (stamp_[i] != frame_) {
        stamp_[i] = frame_;
        Color col = i < mesh.colors.size() ? mesh.colors[i] * color : color;
        Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
        uv = {textureOffset.x + uv.x * textureScale.x, textureOffset.y + uv.y * textureScale.y};
        world_[i] = {t.TransformPoint(mesh.vertices[i]), col, uv};
        depth_[i] = view.ToCamera(world_[i].position).z;
      }
      z += depth_[i];
    }
    order_.push_back({z, tri});
  }
  // Far triangles first within the mesh too.
  std::stable_sort(order_.begin(), order_.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  for (const auto& [z, tri] : order_) {
    WorldVertex corners[3];
    for (int k = 0; k < 3; ++k)
      corners[k] = world_[static_cast<size_t>(mesh.triangles[static_cast<size_t>(tri) * 3 + static_cast<size_t>(k)])];
    ctx.Polygon(corners, 3, texture);
  }
}

// ---- the frame ----
void BuildFrame(World& world, DrawList& frame) {
  Camera* camera = Camera::main();
  if (camera) {
    frame.clearColor = camera->backgroundColor;
    CameraView view = camera->View(frame.size);
    // A renderer's commands: drawn into the batch this frame, or kept by the renderer from before.
    struct Item {
      int order;
      float depth;
      size_t begin, end;
      const std::vector<DrawCommand>* kept;
    };
    std::vector<Item> items;
    DrawList batch;
    RenderContext ctx(view, batch);
    // The live renderers in creation order (ties of the sort below keep it), less those whose
    // bounds lie outside the view.
    std::vector<Renderer*> renderers = world.liveRenderers();
    std::sort(renderers.begin(), renderers.end(),
              [](const Renderer* a, const Renderer* b) { return a->creationOrder() < b->creationOrder(); });
    std::string key;
    for (Renderer* r : renderers) {
      if (!r->isActiveAndEnabled()) continue;
      Vec3 center, half;
      if (r->WorldBounds(center, half) && OutsideView(view, center, half)) continue;
      // A renderer whose inputs are those of the frame before draws what it drew then. (A whole
      // build leaves what they keep as it is.)
      const bool keyed = g_drawReuse && r->DrawKey(view, key);
      const bool same = keyed && key == r->drawnKey_;
      if (same && r->drawnKept_) {
        if (!r->drawn_.empty()) items.push_back({r->sortingOrder, r->SortDepth(view), 0, r->drawn_.size(), &r->drawn_});
        continue;
      }
      ctx.itemStart_ = batch.commands.size();
      r->Draw(ctx);
      ctx.Flush();
      if (same) {
        r->drawn_.assign(batch.commands.begin() + static_cast<long>(ctx.itemStart_), batch.commands.end());
        r->drawnKept_ = true;
      } else if (g_drawReuse) {
        r->drawn_.clear();
        r->drawnKept_ = false;
        if (keyed) r->drawnKey_.swap(key);
        else r->drawnKey_.clear();
      }
      if (batch.commands.size() > ctx.itemStart_)
        items.push_back({r->sortingOrder, r->SortDepth(view), ctx.itemStart_, batch.commands.size(), nullptr});
    }
    // Painter's algorithm: by sorting order, then far to near; ties keep creation order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.order != b.order) return a.order < b.order;
      return a.depth > b.depth;
    });
    // Batches in a row that draw the same way join one command (as DrawList::Triangles joins
    // them), allocated once at its whole size: appending batch by batch grew the frame's largest
    // vectors again and again every frame. This frame's commands are moved, kept ones copied.
    struct Part {
      const DrawCommand* command;
      bool own;
    };
    std::vector<Part> order;
    order.reserve(batch.commands.size());
    for (const Item& it : items)
      for (size_t i = it.begin; i < it.end; ++i)
        order.push_back(it.kept ? Part{&(*it.kept)[i], false} : Part{&batch.commands[i], true});
    const auto take = [](const Part& p) {
      return p.own ? std::move(const_cast<DrawCommand&>(*p.command)) : DrawCommand(*p.command);
    };
    for (size_t i = 0; i < order.size();) {
      const DrawCommand& first = *order[i].command;
      if (first.kind == DrawCommand::Kind::Text) {
        frame.commands.push_back(take(order[i]));
        ++i;
        continue;
      }
      size_t end = i + 1, total = first.vertices.size();
      while (end < order.size() && order[end].command->kind == DrawCommand::Kind::Triangles &&
             order[end].command->texture == first.texture)
        total += order[end++].command->vertices.size();
      std::vector<Vertex> vertices;
      if (order[i].own) vertices = std::move(const_cast<DrawCommand&>(first).vertices);
      if (end - i > 1 || !order[i].own) {
        vertices.reserve(total);
        if (!order[i].own) vertices.insert(vertices.end(), first.vertices.begin(), first.vertices.end());
        for (size_t k = i + 1; k < end; ++k)
          vertices.insert(vertices.end(), order[k].command->vertices.begin(), order[k].command->vertices.end());
      }
      frame.Triangles(std::move(vertices), first.texture);
      i = end;
    }
  }
  DrawCanvases(world, frame);
}

}  // namespace glyph
