#include "tools/content_gen/model_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tools::content_gen {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;
using engine::render::Image;
using engine::render::Mesh;
using engine::render::MeshVertex;
using engine::render::ModelPart;

namespace {

const Color kTrim(0.09f, 0.09f, 0.1f);
const Color kCabinGrey(0.18f, 0.18f, 0.2f);

constexpr float kPi = 3.14159265358979f;

// A rectangle of a picture in texture coordinates: u to the right, v down from the top row.
struct AtlasRect {
  float u0, v0, u1, v1;
};

// Where each kind of face of a body finds its picture. Sides are seen tail (left) to nose
// (right), the top tail to nose and left to right, the ends across the car; every one top down.
namespace body_atlas {
constexpr AtlasRect kSide{0.0f, 0.0f, 1.0f, 0.375f};
constexpr AtlasRect kTop{0.0f, 0.375f, 1.0f, 0.625f};
constexpr AtlasRect kFront{0.0f, 0.625f, 0.5f, 0.8125f};
constexpr AtlasRect kBack{0.5f, 0.625f, 1.0f, 0.8125f};
constexpr AtlasRect kGlassSide{0.0f, 0.8125f, 0.375f, 1.0f};
constexpr AtlasRect kGlassEnd{0.375f, 0.8125f, 0.625f, 1.0f};
constexpr AtlasRect kPlate{0.625f, 0.8125f, 0.875f, 1.0f};  // a bumper's front or back face
constexpr AtlasRect kTrimPlain{0.875f, 0.8125f, 1.0f, 1.0f};
}  // namespace body_atlas

// A wheel's picture: the side (tyre wall and rim, centred) and the tread (across, around).
namespace wheel_atlas {
constexpr AtlasRect kFace{0.0f, 0.0f, 0.5f, 1.0f};
constexpr AtlasRect kTread{0.5f, 0.0f, 1.0f, 1.0f};
}  // namespace wheel_atlas

Color Grey(float v) { return Color(v, v, v); }
// A pixel the car's paint leaves as it is (glass, lamps, plates, trim, tyres): the picture's alpha
// is where the paint goes.
Color Own(Color c) {
  c.a = 0.0f;
  return c;
}

// Paints every pixel of a region from its centre's place in the region (s across, t down, both
// 0 to 1) and the size of one pixel in those shares, so a line is never thinner than a pixel.
void PaintRegion(Image& image, const AtlasRect& r,
                 const std::function<Color(float s, float t, float ds, float dt)>& shade) {
  const int x0 = static_cast<int>(std::lround(r.u0 * static_cast<float>(image.width)));
  const int x1 = static_cast<int>(std::lround(r.u1 * static_cast<float>(image.width)));
  const int y0 = static_cast<int>(std::lround(r.v0 * static_cast<float>(image.height)));
  const int y1 = static_cast<int>(std::lround(r.v1 * static_cast<float>(image.height)));
  const float ds = 1.0f / static_cast<float>(std::max(x1 - x0, 1)),
              dt = 1.0f / static_cast<float>(std::max(y1 - y0, 1));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Color c = shade((static_cast<float>(x - x0) + 0.5f) * ds, (static_cast<float>(y - y0) + 0.5f) * dt, ds, dt);
      std::uint8_t* p = image.At(x, y);
      p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
      p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
      p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
      p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
    }
}

// Shares of a region to texture coordinates, kept a pixel and a half inside its edges so the
// filtered picture does not take its neighbour's colour.
Vector2 AtlasUv(const AtlasRect& r, float s, float t, float texel) {
  const float inset = 1.5f * texel;
  const float u = r.u0 + inset + std::clamp(s, 0.0f, 1.0f) * std::max(r.u1 - r.u0 - 2 * inset, 0.0f);
  const float v = r.v0 + inset + std::clamp(t, 0.0f, 1.0f) * std::max(r.v1 - r.v0 - 2 * inset, 0.0f);
  return Vector2(u, v);
}

bool Within(float x, float lo, float hi) { return x >= lo && x <= hi; }
// Within a line of this half width around a place, at least half a pixel.
bool OnLine(float x, float at, float halfWidth, float pixel) {
  return std::abs(x - at) <= std::max(halfWidth, pixel * 0.5f);
}

// Builds one part's triangles.
struct Builder {
  std::vector<MeshVertex> v;
  std::vector<std::uint32_t> i;

  void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& normal) {
    const auto base = static_cast<std::uint32_t>(v.size());
    v.push_back({a, normal, {0, 0}});
    v.push_back({b, normal, {1, 0}});
    v.push_back({c, normal, {1, 1}});
    i.insert(i.end(), {base, base + 1, base + 2});
  }
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& normal) {
    Triangle(a, b, c, normal);
    Triangle(a, c, d, normal);
  }
  // A convex side profile (z, y), in order round its edge, extruded across x from -half to +half.
  void Prism(const std::vector<Vector2>& profile, float half) {
    Vector2 centre(0);
    for (const Vector2& p : profile) centre += p;
    centre /= static_cast<float>(profile.size());
    const Vector3 mid0(-half, centre.y, centre.x), mid1(half, centre.y, centre.x);
    for (std::size_t k = 0; k < profile.size(); ++k) {
      const Vector2 a = profile[k], b = profile[(k + 1) % profile.size()];
      if (glm::length(b - a) < 1e-5f) continue;
      Triangle(mid1, Vector3(half, a.y, a.x), Vector3(half, b.y, b.x), Vector3(1, 0, 0));
      Triangle(mid0, Vector3(-half, b.y, b.x), Vector3(-half, a.y, a.x), Vector3(-1, 0, 0));
      // The side face's normal points away from the profile's middle.
      const Vector2 edge = glm::normalize(b - a);
      Vector2 out(edge.y, -edge.x);
      if (glm::dot(out, (a + b) * 0.5f - centre) < 0) out = -out;
      Quad(Vector3(-half, a.y, a.x), Vector3(half, a.y, a.x), Vector3(half, b.y, b.x), Vector3(-half, b.y, b.x),
           Vector3(0, out.y, out.x));
    }
  }
  void Box(const Vector3& centre, const Vector3& size, const Matrix4x4& turn = Matrix4x4(1.0f)) {
    auto box = Mesh::Box(size);
    const auto base = static_cast<std::uint32_t>(v.size());
    const glm::mat3 rot(turn);
    for (MeshVertex m : box->Vertices()) {
      m.position = centre + Vector3(turn * glm::vec4(m.position, 1.0f));
      m.normal = glm::normalize(rot * m.normal);
      v.push_back(m);
    }
    for (std::uint32_t k : box->Indices()) i.push_back(base + k);
  }
  // A cylinder along x (a tyre's tread and sides, or a flat disc when only the caps are wanted).
  // The band takes the wheel picture's tread once round; the caps its side, centred, with
  // `faceRadius` at the picture's edge (so a rim smaller than the tyre shows the middle of it).
  void Cylinder(float radius, float x0, float x1, int segments, bool band, float faceRadius, float texel) {
    auto face = [&](const Vector3& p, bool outside) {
      const float across = (outside ? p.z : -p.z) / faceRadius;
      return AtlasUv(wheel_atlas::kFace, 0.5f + 0.5f * across, 0.5f - 0.5f * p.y / faceRadius, texel);
    };
    for (int s = 0; s < segments; ++s) {
      const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      const Vector3 p0(0, std::sin(a0) * radius, std::cos(a0) * radius),
          p1(0, std::sin(a1) * radius, std::cos(a1) * radius);
      if (band) {
        const Vector3 n = glm::normalize(Vector3(0, std::sin((a0 + a1) * 0.5f), std::cos((a0 + a1) * 0.5f)));
        const float t0 = static_cast<float>(s) / static_cast<float>(segments);
        const float t1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        const auto base = static_cast<std::uint32_t>(v.size());
        v.push_back({Vector3(x0, p0.y, p0.z), n, AtlasUv(wheel_atlas::kTread, 0, t0, texel)});
        v.push_back({Vector3(x1, p0.y, p0.z), n, AtlasUv(wheel_atlas::kTread, 1, t0, texel)});
        v.push_back({Vector3(x1, p1.y, p1.z), n, AtlasUv(wheel_atlas::kTread, 1, t1, texel)});
        v.push_back({Vector3(x0, p1.y, p1.z), n, AtlasUv(wheel_atlas::kTread, 0, t1, texel)});
        i.insert(i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      for (bool outside : {true, false}) {
        const float x = outside ? x1 : x0;
        const Vector3 c(x, 0, 0), a(x, p0.y, p0.z), b(x, p1.y, p1.z);
        const auto base = static_cast<std::uint32_t>(v.size());
        const Vector3 n(outside ? 1.0f : -1.0f, 0, 0);
        v.push_back({c, n, face(c, outside)});
        v.push_back({outside ? a : b, n, face(outside ? a : b, outside)});
        v.push_back({outside ? b : a, n, face(outside ? b : a, outside)});
        i.insert(i.end(), {base, base + 1, base + 2});
      }
    }
  }
  ModelPart Part(const char* name, const Color& color) {
    return {name, std::make_shared<Mesh>(std::move(v), std::move(i)), color};
  }

  // Points every corner into the picture of its face's kind (by the face's main direction),
  // at its place in the part's bounds.
  void MapByFace(const AtlasRect& side, const AtlasRect& top, const AtlasRect& front, const AtlasRect& back,
                 float texel) {
    if (v.empty()) return;
    Vector3 lo = v.front().position, hi = lo;
    for (const MeshVertex& m : v) lo = glm::min(lo, m.position), hi = glm::max(hi, m.position);
    const Vector3 span = glm::max(hi - lo, Vector3(1e-4f));
    for (MeshVertex& m : v) {
      const Vector3 p = (m.position - lo) / span;  // 0 to 1 in the bounds
      const Vector3 a = glm::abs(m.normal);
      if (a.x >= a.y && a.x >= a.z) m.uv = AtlasUv(side, p.z, 1.0f - p.y, texel);
      else if (a.y >= a.z) m.uv = AtlasUv(top, p.z, p.x, texel);
      else if (m.normal.z > 0) m.uv = AtlasUv(front, p.x, 1.0f - p.y, texel);
      else m.uv = AtlasUv(back, 1.0f - p.x, 1.0f - p.y, texel);
    }
  }
  // Each box face (four corners in a row, as boxes are built) takes a whole picture of its own:
  // an end face the first, every other face the second.
  void MapBoxFaces(const AtlasRect& ends, const AtlasRect& others, float texel) {
    for (std::size_t f = 0; f + 4 <= v.size(); f += 4) {
      Vector3 lo = v[f].position, hi = lo;
      for (std::size_t k = f; k < f + 4; ++k) lo = glm::min(lo, v[k].position), hi = glm::max(hi, v[k].position);
      const Vector3 span = glm::max(hi - lo, Vector3(1e-4f));
      const Vector3 a = glm::abs(v[f].normal);
      const bool end = a.z > a.x && a.z > a.y;
      for (std::size_t k = f; k < f + 4; ++k) {
        const Vector3 p = (v[k].position - lo) / span;
        if (end) v[k].uv = AtlasUv(ends, v[k].normal.z > 0 ? p.x : 1.0f - p.x, 1.0f - p.y, texel);
        else if (a.x >= a.y) v[k].uv = AtlasUv(others, p.z, 1.0f - p.y, texel);
        else v[k].uv = AtlasUv(others, p.z, p.x, texel);
      }
    }
  }
};

// Where the cabin sits along the body, as shares of its length from the tail (-0.5) to the
// nose (0.5), and how much of the height the lower body takes.
struct Silhouette {
  float lowerShare;
  float cabinRear, cabinFront;  // at the waist
  float roofRear, roofFront;
};
Silhouette SilhouetteOf(BodyStyle style) {
  switch (style) {
    case BodyStyle::Hatch: return {0.52f, -0.47f, 0.18f, -0.42f, -0.02f};
    case BodyStyle::Sedan: return {0.52f, -0.26f, 0.2f, -0.16f, 0.04f};
    case BodyStyle::Coupe: return {0.56f, -0.24f, 0.14f, -0.12f, 0.0f};
    case BodyStyle::Van: return {0.42f, -0.49f, 0.3f, -0.49f, 0.2f};
    case BodyStyle::Truck: return {0.36f, 0.2f, 0.49f, 0.24f, 0.44f};
  }
  return {0.52f, -0.26f, 0.2f, -0.16f, 0.04f};
}

}  // namespace

namespace {

// The body's parts, their corners pointing into a picture whose pixels are `texel` wide.
std::vector<ModelPart> BodyParts(const Vector3& size, BodyStyle style, int lod, float texel) {
  const Silhouette s = SilhouetteOf(style);
  const float hw = size.x * 0.5f, hl = size.z * 0.5f;
  const float bottom = -size.y * 0.5f, top = size.y * 0.5f;
  const float waist = bottom + size.y * s.lowerShare;
  const float lower = waist - bottom;
  auto z = [&](float share) { return share * size.z; };

  Builder paint, glass, trim;
  // The lower body: nose and tail rounded off by chamfers at the close levels.
  const float hoodRise = style == BodyStyle::Truck || style == BodyStyle::Van ? 0.0f : lower * 0.08f;
  if (lod == 0) {
    // Inset a little where the bumpers and skirts sit on it, so their faces stand proud.
    const float nose = hl - 0.02f;
    paint.Prism({{-nose + 0.03f * size.z, bottom},
                 {nose - 0.04f * size.z, bottom},
                 {nose, bottom + 0.3f * lower},
                 {nose - 0.05f * size.z, waist - hoodRise},
                 {z(s.cabinFront), waist},
                 {-nose + 0.02f * size.z, waist},
                 {-nose, waist - 0.22f * lower},
                 {-nose, bottom + 0.25f * lower}},
                hw - 0.02f);
  } else if (lod == 1) {
    paint.Prism({{-hl, bottom}, {hl, bottom}, {hl, waist - 0.25f * lower}, {z(s.cabinFront), waist}, {-hl, waist}}, hw);
  } else {
    paint.Box(Vector3(0, (bottom + waist) * 0.5f, 0), Vector3(size.x, lower, size.z));
  }
  const float roof = lod == 2 ? top : top - size.y * 0.05f;
  const float cabinHalf = hw * 0.86f;
  glass.Prism({{z(s.cabinRear), waist}, {z(s.cabinFront), waist}, {z(s.roofFront), roof}, {z(s.roofRear), roof}},
              cabinHalf);
  if (style == BodyStyle::Truck) {
    // The load box behind the cab, as tall as the body.
    paint.Box(Vector3(0, (waist + top) * 0.5f, (-hl + z(0.17f)) * 0.5f),
              Vector3(size.x * 0.98f, top - waist, z(0.17f) + hl));
  }
  if (lod < 2) {
    // The roof over the glass, in the paint.
    const float length = z(s.roofFront) - z(s.roofRear);
    paint.Box(Vector3(0, roof + (top - roof) * 0.5f, z(s.roofRear) + length * 0.5f),
              Vector3(cabinHalf * 2.04f, top - roof, length + 0.04f));
  }
  // The picture carries the colours, so every part's own colour is white.
  using namespace body_atlas;
  paint.MapByFace(kSide, kTop, kFront, kBack, texel);
  glass.MapByFace(kGlassSide, kGlassSide, kGlassEnd, kGlassEnd, texel);
  std::vector<ModelPart> parts = {paint.Part("Paint", Color::White()), glass.Part("Glass", Color::White())};
  if (lod == 0) {
    const float bumperY = bottom + 0.22f * lower;
    trim.Box(Vector3(0, bumperY, hl - 0.04f), Vector3(size.x * 0.94f, 0.14f * size.y, 0.08f));
    trim.Box(Vector3(0, bumperY, -hl + 0.04f), Vector3(size.x * 0.94f, 0.14f * size.y, 0.08f));
    for (float side : {-1.0f, 1.0f})
      trim.Box(Vector3(side * (hw - 0.02f), bottom + 0.06f * size.y, 0), Vector3(0.04f, 0.1f * size.y, size.z * 0.6f));
    trim.MapBoxFaces(kPlate, kTrimPlain, texel);
    parts.push_back(trim.Part("Trim", Color::White()));
  }
  return parts;
}

// Where a style's doors end along the body, as shares of its length from the tail (-0.5).
std::vector<float> DoorEdges(BodyStyle style) {
  switch (style) {
    case BodyStyle::Hatch: return {-0.12f, 0.2f};
    case BodyStyle::Sedan: return {-0.24f, -0.02f, 0.21f};
    case BodyStyle::Coupe: return {-0.14f, 0.16f};
    case BodyStyle::Van: return {-0.32f, 0.02f, 0.05f, 0.31f};
    case BodyStyle::Truck: return {0.22f, 0.46f};
  }
  return {};
}

const Color kSeam = Grey(0.5f);
const Color kBodyPaint = Grey(0.94f);
const Color kGlassTint(0.1f, 0.13f, 0.17f);
const Color kSky(0.62f, 0.7f, 0.8f);
const Color kTrimDark = Grey(0.1f);

// The glass: dark, with a broad and a thin streak of sky across it.
Color GlassShade(float s, float t, float slope) {
  const float across = s * slope + (1.0f - t);
  if (std::abs(across - 0.55f * (1.0f + slope)) < 0.07f) return Own(kSky);
  if (std::abs(across - 0.8f * (1.0f + slope)) < 0.025f) return Own(Color(0.45f, 0.52f, 0.6f));
  return Own(kGlassTint);
}

// A number plate on a bumper's face, the bumper's dark trim round it.
Color PlateShade(float s, float t, float ds, float dt) {
  if (Within(s, 0.38f, 0.62f) && Within(t, 0.16f, 0.84f)) {
    if (s < 0.38f + ds || s > 0.62f - ds || t < 0.16f + dt || t > 0.84f - dt) return Grey(0.2f);
    // Five dark marks: the registration.
    const float k = (s - 0.4f) / 0.2f * 5.0f;
    if (k > 0 && k < 5 && std::fmod(k, 1.0f) < 0.6f && Within(t, 0.34f, 0.66f)) return Grey(0.15f);
    return Color(0.93f, 0.93f, 0.86f);
  }
  return kTrimDark;
}

Image BodyTexture(BodyStyle style, int lod) {
  using namespace body_atlas;
  const int size = kBodyTextureSizes[std::clamp(lod, 0, kModelLodCount - 1)];
  Image image(size, size);
  const Silhouette sil = SilhouetteOf(style);
  const float waist = 1.0f - sil.lowerShare;  // the waist's t on a side or an end, top down
  const float lower = sil.lowerShare;
  const std::vector<float> doors = DoorEdges(style);
  const bool boxy = style == BodyStyle::Van || style == BodyStyle::Truck;

  PaintRegion(image, kSide, [&](float s, float t, float ds, float dt) {
    // The truck's load box: ribbed panels from the tail to the cab.
    if (style == BodyStyle::Truck && s < 0.66f && t < 0.97f) {
      if (std::fmod(s, 0.11f) < std::max(0.006f, ds)) return kSeam;
      return kBodyPaint;
    }
    if (t > 0.95f) return Grey(0.72f);  // the sill
    if (t >= waist) {
      for (std::size_t k = 0; k < doors.size(); ++k) {
        const float edge = doors[k] + 0.5f;
        if (OnLine(s, edge, 0.003f, ds) && t < 0.93f) return kSeam;
        // The handle near each door's rear edge, below the waist.
        if (k + 1 < doors.size() && (k % 2 == 0 || style != BodyStyle::Van) && Within(s, edge + 0.025f, edge + 0.07f) &&
            Within(t, waist + 0.1f * lower, waist + 0.1f * lower + std::max(0.025f, dt)))
          return Grey(0.3f);
      }
      if (OnLine(t, waist + 0.45f * lower, 0.004f, dt) && Within(s, 0.05f, 0.95f)) return Grey(0.8f);  // the crease
      if (!boxy && std::hypot((s - 0.1f) * 3.0f, t - (waist + 0.18f * lower)) < std::max(0.03f, 2 * dt))
        return Grey(0.7f);  // the fuel cap
    }
    return kBodyPaint;
  });
  PaintRegion(image, kTop, [&](float s, float t, float ds, float dt) {
    const float hood = sil.cabinFront + 0.5f + 0.04f;
    if (style == BodyStyle::Truck && s < 0.66f) return std::fmod(s, 0.055f) < std::max(0.005f, ds) ? kSeam : kBodyPaint;
    if (OnLine(s, hood, 0.003f, ds) && Within(t, 0.1f, 0.9f)) return kSeam;
    if (s > hood && s < 0.98f && (OnLine(t, 0.12f, 0.004f, dt) || OnLine(t, 0.88f, 0.004f, dt))) return kSeam;
    if (!boxy && style != BodyStyle::Hatch) {
      const float trunk = sil.cabinRear + 0.5f - 0.03f;
      if (OnLine(s, trunk, 0.003f, ds) && Within(t, 0.1f, 0.9f)) return kSeam;
    }
    return kBodyPaint;
  });
  PaintRegion(image, kFront, [&](float s, float t, float ds, float dt) {
    const float h0 = waist + 0.1f * lower, h1 = waist + 0.32f * lower;
    for (float centre : {0.16f, 0.84f}) {
      if (Within(s, centre - 0.11f, centre + 0.11f) && Within(t, h0, h1)) {
        const bool rim = s < centre - 0.11f + ds || s > centre + 0.11f - ds || t < h0 + dt || t > h1 - dt;
        return Own(rim ? Grey(0.45f) : Color(1.0f, 1.0f, 0.97f));
      }
    }
    const float g0 = waist + 0.14f * lower, g1 = waist + 0.5f * lower;
    if (Within(s, 0.33f, 0.67f) && Within(t, g0, g1)) {
      const float share = (t - g0) / (g1 - g0);
      return Own(std::fmod(share, 0.2f) < std::max(0.07f, dt / (g1 - g0)) ? Grey(0.42f) : Grey(0.14f));  // the slats
    }
    if (Within(s, 0.26f, 0.74f) && Within(t, waist + 0.62f * lower, waist + 0.8f * lower)) return Own(Grey(0.2f));
    return kBodyPaint;
  });
  PaintRegion(image, kBack, [&](float s, float t, float ds, float dt) {
    const float h0 = waist + 0.08f * lower, h1 = waist + 0.28f * lower;
    for (float centre : {0.14f, 0.86f}) {
      if (Within(s, centre - 0.1f, centre + 0.1f) && Within(t, h0, h1)) {
        // A reversing lamp under the tail lamp's inner end.
        const bool inner = centre < 0.5f ? s > centre + 0.04f : s < centre - 0.04f;
        if (inner && t > h0 + (h1 - h0) * 0.62f) return Own(Color(0.93f, 0.93f, 0.9f));
        return Own(Color(0.78f, 0.1f, 0.08f));
      }
    }
    // Rear doors down the middle of a van or a truck's load box.
    if (boxy && OnLine(s, 0.5f, 0.003f, ds) && Within(t, 0.06f, 0.92f)) return kSeam;
    if (!boxy && OnLine(t, waist + 0.04f, 0.003f, dt) && Within(s, 0.08f, 0.92f)) return kSeam;  // the boot lid
    return kBodyPaint;
  });
  PaintRegion(image, kGlassSide, [&](float s, float t, float ds, float) {
    // The pillar between front and rear side windows.
    if ((style == BodyStyle::Sedan || style == BodyStyle::Van) && OnLine(s, 0.52f, 0.02f, ds)) return Own(Grey(0.06f));
    return GlassShade(s, t, 0.6f);
  });
  PaintRegion(image, kGlassEnd, [&](float s, float t, float, float) { return GlassShade(1.0f - s, t, 1.0f); });
  PaintRegion(image, kPlate, [&](float s, float t, float ds, float dt) { return Own(PlateShade(s, t, ds, dt)); });
  PaintRegion(image, kTrimPlain, [&](float, float t, float, float dt) {
    return Own(OnLine(t, 0.3f, 0.02f, dt) ? Grey(0.2f) : kTrimDark);
  });
  return image;
}

Image WheelTexture(int lod) {
  const int width = kWheelTextureWidths[std::clamp(lod, 0, kModelLodCount - 1)];
  Image image(width, width / 2);
  PaintRegion(image, wheel_atlas::kFace, [](float s, float t, float ds, float) {
    const float x = (s - 0.5f) * 2.0f, y = (t - 0.5f) * 2.0f;
    const float r = std::hypot(x, y);
    if (r > 0.62f) return OnLine(r, 0.82f, 0.02f, 2 * ds) ? Grey(0.17f) : Grey(0.07f);  // the wall's lettering ring
    if (r > 0.56f) return Grey(0.58f);                                                  // the rim's lip
    if (r < 0.06f) return Grey(0.4f);                                                   // the centre cap
    // Five spokes; between them, the dark of the brake behind.
    const float angle = std::atan2(y, x);
    const float sector = 2 * kPi / 5.0f;
    const float off = std::abs(std::remainder(angle + kPi * 0.5f, sector));
    if (r > 0.2f && off * r > 0.075f) return Grey(0.12f);
    // The wheel nuts round the hub.
    for (int k = 0; k < 5; ++k) {
      const float a = sector * (static_cast<float>(k) + 0.5f) - kPi * 0.5f;
      if (std::hypot(x - std::cos(a) * 0.13f, y - std::sin(a) * 0.13f) < std::max(0.025f, ds)) return Grey(0.3f);
    }
    return Grey(0.78f);
  });
  PaintRegion(image, wheel_atlas::kTread, [](float s, float t, float ds, float dt) {
    if (s < 0.08f || s > 0.92f) return Grey(0.08f);       // the shoulders
    if (OnLine(s, 0.5f, 0.03f, ds)) return Grey(0.035f);  // the groove round the middle
    const float phase = std::fmod(t * 24.0f + std::abs(s - 0.5f) * 1.6f, 1.0f);
    return phase < std::max(0.28f, dt * 24.0f) ? Grey(0.04f) : Grey(0.12f);  // chevron blocks
  });
  // Tyres and rims are never painted.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.At(x, y)[3] = 0;
  return image;
}

}  // namespace

PaintedModel BodyModel(const Vector3& size, BodyStyle style, int lod) {
  PaintedModel model;
  model.texture = BodyTexture(style, lod);
  model.parts = BodyParts(size, style, lod, 1.0f / static_cast<float>(model.texture.width));
  return model;
}

PaintedModel WheelModel(float radius, float width, int lod) {
  const int segments = lod == 0 ? 18 : lod == 1 ? 12 : 8;
  PaintedModel model;
  model.texture = WheelTexture(lod);
  const float texel = 1.0f / static_cast<float>(model.texture.height);
  Builder tyre, rim;
  tyre.Cylinder(radius, -width * 0.5f, width * 0.5f, segments, true, radius, texel);
  model.parts.push_back(tyre.Part("Tyre", Color::White()));
  if (lod < 2) {
    // The rims stand a hair outside the tyre's sides, so they are seen.
    rim.Cylinder(radius * 0.62f, -width * 0.5f - 0.004f, width * 0.5f + 0.004f, segments, false, radius, texel);
    model.parts.push_back(rim.Part("Rim", Color::White()));
  }
  return model;
}

std::vector<std::uint8_t> ModelFileBytes(const ModelFile& file) {
  return engine::render::WriteModelGlb(file.parts, file.texture ? &*file.texture : nullptr);
}

std::vector<ModelPart> SteeringWheelParts(int lod) {
  const int segments = lod == 0 ? 16 : lod == 1 ? 10 : 6;
  constexpr float kRadius = 0.18f, kTube = 0.028f;
  Builder rim, centre;
  const float step = 2 * kPi / static_cast<float>(segments);
  const float chord = 2 * kRadius * std::sin(step * 0.5f) + kTube * 0.5f;
  for (int s = 0; s < segments; ++s) {
    const float a = step * (static_cast<float>(s) + 0.5f);
    const Matrix4x4 turn = glm::rotate(Matrix4x4(1.0f), a, Vector3(0, 0, 1));
    rim.Box(Vector3(std::cos(a) * kRadius, std::sin(a) * kRadius, 0), Vector3(kTube, chord, kTube), turn);
  }
  centre.Box(Vector3(0), Vector3(0.09f, 0.09f, 0.05f));
  if (lod < 2) {
    for (float a : {0.0f, kPi, -kPi * 0.5f}) {
      const Matrix4x4 turn = glm::rotate(Matrix4x4(1.0f), a, Vector3(0, 0, 1));
      centre.Box(Vector3(std::cos(a), std::sin(a), 0) * (kRadius * 0.5f), Vector3(kRadius, 0.022f, 0.016f), turn);
    }
  }
  return {rim.Part("Rim", kTrim), centre.Part("Hub", kCabinGrey)};
}

ModelPart SegmentPart(const char* name, const Vector3& extent, float width, float depth, const Color& color) {
  const float length = glm::length(extent);
  const Vector3 along = length > 0 ? extent / length : Vector3(0, 0, 1);
  // The block's depth lies upwards, or forwards for a segment that points up or down.
  const Vector3 up = std::abs(along.y) > 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const Matrix4x4 turn = glm::mat4_cast(engine::Quat::LookRotation(along, up));
  Builder block;
  block.Box(extent * 0.5f, Vector3(width, depth, length), turn);
  return block.Part(name, color);
}

std::vector<ModelPart> DashboardParts(float width, int lod) {
  Builder board, panel;
  board.Box(Vector3(0), Vector3(width, 0.22f, 0.4f));
  std::vector<ModelPart> parts = {board.Part("Board", kCabinGrey)};
  if (lod < 2) {
    // The instruments before the driver's seat (left-hand drive).
    panel.Box(Vector3(-width * 0.25f, kDashboardDialHeight, -0.16f), Vector3(0.36f, 0.12f, 0.06f));
    parts.push_back(panel.Part("Instruments", kTrim));
  }
  if (lod == 0) {
    // The rev counter and the speedometer faces.
    Builder dials;
    for (float dx : {-0.08f, 0.08f})
      dials.Box(Vector3(-width * 0.25f + dx, kDashboardDialHeight, kDashboardDialFront + 0.005f),
                Vector3(0.1f, 0.09f, 0.01f));
    parts.push_back(dials.Part("Dials", Color(0.85f, 0.85f, 0.8f)));
  }
  return parts;
}

}  // namespace tools::content_gen
