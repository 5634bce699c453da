/*
 * Supplies the arithmetic for placing and measuring things in 2D. Affine2 builds a transform from
 * position, rotation and scale, chains it with others and inverts it, while transformed_bounds()
 * carries a Rect through one. All of these are plain values without shared state.
 */
#pragma once
// Small value types shared by the engine: vectors, colours, rectangles and 2D affine transforms.
#include <cmath>

namespace corv {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  Vec2 xy() const { return {x, y}; }
};

inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// The factor isn't clamped: from 0 to 10, 1.5 gives 15.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y is the lower-left corner (world space, y up)
  // Edges count as inside here, while overlaps() is strict: two rectangles that only share an edge
  // do not overlap.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Row-major 2x3 matrix: [a c tx; b d ty].
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales first, then rotates, then moves; pos.z is ignored. With scale (2, 1), 90 degrees and
  // position (5, 0), the point (1, 0) goes to (2, 0), (0, 2) and finally (5, 2).
  static Affine2 trs(Vec3 pos, float rot_z_deg, Vec2 scale) {
    const float rad = rot_z_deg * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
  }
  // The right-hand transform applies first, so a parent's matrix goes on the left of its child's.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, for directions and extents.
  Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float determinant() const { return a * d - b * c; }
  // Returns false for a degenerate (zero-area) transform.
  bool inverse(Affine2& out) const {
    const float det = determinant();
    // On failure, out keeps its old value.
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    // The last two terms are the negated translation taken through the inverted 2x2 part.
    out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    return true;
  }
};

// The bounding rectangle of a local rectangle's four corners after the transform.
inline Rect transformed_bounds(const Affine2& m, const Rect& local) {
  const Vec2 corners[4] = {{local.x, local.y}, {local.x + local.w, local.y},
                           {local.x + local.w, local.y + local.h}, {local.x, local.y + local.h}};
  // Starts from a real corner; starting from zero would pull the origin into the bounds.
  Vec2 lo = m.apply(corners[0]), hi = lo;
  for (const Vec2& c : corners) {
    const Vec2 p = m.apply(c);
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace corv
