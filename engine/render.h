// render.h: world space to the screen. The main camera projects world points (x right, y up,
// z forward, as the road runs down +z) onto the logical screen (pixels, y down). Renderers draw
// world-space quads and meshes through a render context; the frame sorts them far to near (there
// is no depth buffer: painter's algorithm), then draws the UI canvases on top.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace glyph {

class World;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// One camera's projection for one screen size, computed once per frame.
struct CameraView {
  Vec3 eye;             // world position, shake included
  Quat rotation;        // world rotation of the camera
  Quat inverse;         // world to camera
  float focal = 1;      // pixels per unit at depth 1
  Vec2 center;          // screen middle
  Vec2 screen{1280, 720};
  float nearPlane = 0.3f, farPlane = 1000;

  Vec3 ToCamera(Vec3 world) const { return inverse.Rotate(world - eye); }
  // Camera space (z > 0 ahead) to screen pixels.
  Vec2 Project(Vec3 cam) const { return {center.x + focal * cam.x / cam.z, center.y - focal * cam.y / cam.z}; }
  // Screen pixels, y down; z = depth along the view (negative behind the camera).
  Vec3 WorldToScreen(Vec3 world) const;
  Ray ScreenRay(Vec2 screenPoint) const;
  Vec3 right() const { return rotation.Rotate({1, 0, 0}); }
  Vec3 up() const { return rotation.Rotate({0, 1, 0}); }
  Vec3 forward() const { return rotation.Rotate({0, 0, 1}); }
};

// A perspective camera looking down its own +z axis.
class Camera : public Component {
 public:
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;  // world units; geometry closer than this is cut away
  float farClipPlane = 1000;
  Color backgroundColor{0.05f, 0.05f, 0.1f, 1};
  Vec3 shakeOffset;            // camera-space offset (x right, y up) the game sets to jolt the picture

  // The enabled camera on an active object tagged "MainCamera", else the first enabled camera.
  static Camera* main();

  CameraView View(Vec2 screen) const;
  CameraView View() const;  // for the current world's screen size
  // Screen pixels (y down) and depth (z, world units ahead of the camera).
  Vec3 WorldToScreenPoint(Vec3 world) const { return View().WorldToScreen(world); }
  Ray ScreenPointToRay(Vec2 screenPoint) const { return View().ScreenRay(screenPoint); }
  // Where the ray through a screen point meets the horizontal plane y = planeY; false when it
  // runs parallel to it or meets it behind the camera.
  bool ScreenToWorldOnPlane(Vec2 screenPoint, float planeY, Vec3& world) const;
};

// A world-space vertex before projection.
struct WorldVertex {
  Vec3 position;
  Color color;
  Vec2 uv;
};

// What a renderer draws into: world-space geometry is cut at the near plane, projected, and
// written as screen-space triangles of this renderer's batch.
class RenderContext {
 public:
  RenderContext(const CameraView& view, DrawList& out) : view_(view), out_(out) {}
  const CameraView& view() const { return view_; }
  // Screen-space drawing for this renderer (shape helpers, text), sorted with its batch.
  DrawList& screen() { return screen_; }

  // A convex world polygon (corners in order).
  void Polygon(const WorldVertex* corners, int count, const std::string& texture = "");
  // A quad, corners a b c d in order (a = top left of the texture, then clockwise).
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, const std::string& texture = "", Vec2 uvOffset = {},
            Vec2 uvScale = {1, 1});
  // The same quad cut in `strips` bands from the a-b edge to the d-c edge (and `columns` across),
  // so that a texture mapped affinely per triangle stays close to perspective on a long ground
  // quad. Bands are spaced evenly on screen (evenly in 1/depth): short near the camera, long far.
  void QuadStrips(Vec3 a, Vec3 b, Vec3 c, Vec3 d, int strips, Color color, const std::string& texture = "",
                  Vec2 uvOffset = {}, Vec2 uvScale = {1, 1}, int columns = 1);
  // A sprite on a world quad: a texture, a painter drawn through the quad, or a flat rectangle.
  void SpriteQuad(const std::string& sprite, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color tint, Vec2 uvOffset = {},
                  Vec2 uvScale = {1, 1}, int strips = 1, int columns = 1);
  // A sprite facing the camera, centred on a world point, size in world units.
  void Billboard(const std::string& sprite, Vec3 center, Vec2 size, Color tint);

 private:
  friend void BuildFrame(World& world, DrawList& frame);
  void Emit(const std::vector<Vertex>& triangles, const std::string& texture);
  void Flush();  // moves screen() into the batch
  void CameraPolygon(const std::string& texture);  // poly_, already in camera space
  const CameraView& view_;
  DrawList& out_;
  DrawList screen_;
  size_t itemStart_ = 0;
  std::vector<WorldVertex> poly_, scratch_, camera_;
  std::vector<Vertex> tris_;
};

// The base of everything drawn in the world. Disabled renderers (and inactive objects) draw nothing.
class Renderer : public Component {
 public:
  int sortingOrder = 0;        // lower first; equal orders sort far to near
  Color color = Color::White();
  Vec2 textureOffset;          // the main texture's offset (scrolls a road)
  Vec2 textureScale{1, 1};     // and its tiling

  // Sets a texture property; only the main texture ("_MainTex") exists.
  void SetTextureOffset(const std::string& property, Vec2 offset);
  bool isVisible() const { return isActiveAndEnabled(); }

  virtual void Draw(RenderContext& context) = 0;
  // Distance used to sort far to near; the object's depth by default.
  virtual float SortDepth(const CameraView& view) const;
  // A world box (centre, half extents) holding all this renderer draws, so the frame can leave
  // out what lies behind the camera, beyond its far plane or beside the view without asking it
  // to draw. False (the default) when it cannot tell: it is always asked.
  virtual bool WorldBounds(Vec3& center, Vec3& half) const;
  // Everything this renderer's drawing depends on in this view, written into `key`, so a frame
  // whose key equals the last one's reuses what it drew then. False (the default) when it cannot
  // tell: it draws every frame.
  virtual bool DrawKey(const CameraView& view, std::string& key) const;

 private:
  friend void BuildFrame(World& world, DrawList& frame);
  // What the last frames drew, kept once the same key came twice in a row (a renderer that changes
  // every frame copies nothing).
  std::string drawnKey_;
  std::vector<DrawCommand> drawn_;
  bool drawnKept_ = false;
};

// Whether nothing of the box (centre, half extents) can show in the view: all of it behind the
// near plane, beyond the far plane, or beyond one edge of the screen.
bool OutsideView(const CameraView& view, Vec3 center, Vec3 half);

// A sprite on a quad: facing the camera, standing in the object's local x-y plane, or lying on the
// ground in its local x-z plane (far edge at +z).
class SpriteRenderer : public Renderer {
 public:
  enum class Facing { Camera, Upright, Ground };
  Sprite sprite;
  Vec2 size{1, 1};     // world units, before the object's scale
  Facing facing = Facing::Upright;
  int strips = 1;      // bands for long ground quads (see RenderContext::QuadStrips)
  int columns = 1;     // and cuts across them
  bool flipX = false, flipY = false;

  // Final: the key holds what this Draw reads, and a Draw of a subclass could read more.
  void Draw(RenderContext& context) final;
  bool WorldBounds(Vec3& center, Vec3& half) const override;
  bool DrawKey(const CameraView& view, std::string& key) const final;

 private:
  // The four world corners Draw puts the sprite on (Upright and Ground).
  void Corners(Vec3 (&corners)[4]) const;
};

// Triangles in the object's local space.
struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;        // optional, one per vertex
  std::vector<Color> colors;   // optional, one per vertex
  std::vector<int> triangles;  // three indices each

  // A flat rectangle on the local x-z plane, centred, cut into `segments` rows along z.
  static Mesh GroundPlane(float width, float length, int segments = 1);
  // A box centred on the origin.
  static Mesh Box(Vec3 size);

  // The triangles grouped by place: runs of neighbouring triangles (along the mesh's longest
  // side) with their bounds, in a tree of boxes, so a frame visits only the groups in view and a
  // long road costs what its visible stretch costs. Made at the first draw and again whenever the
  // number of vertices or triangle indices changes; after moving vertices or changing indices in
  // place, call Changed(). Colours and texture coordinates are read at every draw.
  struct Chunks;
  const Chunks& chunks() const;
  void Changed() { chunks_.reset(); }

 private:
  mutable std::shared_ptr<const Chunks> chunks_;  // copied with the mesh: it describes the same triangles
};

class MeshRenderer : public Renderer {
 public:
  Mesh mesh;
  std::string texture;  // "" = the vertex colours (or the tint) alone

  // Only the triangles of groups in view are carried into camera space and sorted far to near.
  void Draw(RenderContext& context) override;
  bool WorldBounds(Vec3& center, Vec3& half) const override;

 private:
  // Reused from frame to frame: the vertices this frame needs, moved into the world once each.
  std::vector<WorldVertex> world_;
  std::vector<float> depth_;
  std::vector<uint32_t> stamp_;
  uint32_t frame_ = 0;
  std::vector<int> visible_, stack_;
  std::vector<std::pair<float, int>> order_;
};

// Draws the frame: world renderers through the main camera far to near, then the canvases.
void BuildFrame(World& world, DrawList& frame);
// Whether frames reuse what a renderer drew while its key stayed the same (on by default; off
// builds every renderer whole, which tests and benchmarks compare against).
void SetDrawReuse(bool on);

}  // namespace glyph
