// math.h: vectors, colours, rectangles and rotations the engine and game share.
#pragma once
#include <algorithm>
#include <cmath>

namespace glyph {

// Small value types for positions, rotations, colours and screen areas, with plain arithmetic and
// no checks for division by zero. Defaults differ: vectors and rectangles start at zero, Quat at
// the identity and Color at opaque white. Quat::Euler builds one rotation per axis and joins them
// with the quaternion product; Rotate then applies the result to a vector through Cross. Rotate
// and Inverse rely on unit length, which nothing here restores after many products.
struct Vec2 {
  float x = 0, y = 0;
  Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  // Compares the floats exactly, without a tolerance, so two positions reached by different sums
  // may differ.
  bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  // t is not limited to 0..1: from 0 to 10, t = 1.5 gives 15.
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

// Rotation as Euler angles in degrees, applied Z, then X, then Y (yaw last).
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;
  static Quat Identity() { return {}; }
  static Quat Euler(Vec3 degrees);
  // The right factor acts first: (a * b).Rotate(v) matches a.Rotate(b.Rotate(v)), apart from
  // rounding.
  Quat operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
  }
  Vec3 Rotate(Vec3 v) const {
    // v' = q v q*
    Vec3 u{x, y, z};
    // Two cross products replace the full product for a unit quaternion. For 90 degrees about z, w
    // and z are 0.707; v = (1, 0, 0) gives t = (0, 1.414, 0), and the sum is (1, 0, 0) + (0, 1, 0)
    // + (-1, 0, 0) = (0, 1, 0).
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  // The conjugate equals the inverse only at unit length, so no division is done.
  Quat Inverse() const { return {w, -x, -y, -z}; }
  static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
};

inline Quat Quat::Euler(Vec3 d) {
  // Degrees to radians, halved, because a quaternion stores half the angle: 90 degrees becomes
  // 0.785, whose cosine and sine are both 0.707.
  constexpr float k = 3.14159265358979f / 360.0f;
  Quat qx{std::cos(d.x * k), std::sin(d.x * k), 0, 0};
  Quat qy{std::cos(d.y * k), 0, std::sin(d.y * k), 0};
  Quat qz{std::cos(d.z * k), 0, 0, std::sin(d.z * k)};
  return qy * qx * qz;
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color FromHex(unsigned rgb, float a = 1) {
    // Takes red from the top byte of 0xRRGGBB and ignores higher bits, so alpha comes only from
    // the argument: 0xFF8000 gives 1, 0.502, 0.
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
  }
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // screen pixels, y down
  // The left and top edges count but the right and bottom do not, so a point on the edge two
  // neighbours share belongs to one of them, and an empty rectangle contains nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace glyph
