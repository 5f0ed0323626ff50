#include "tools/content_gen/model_generator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tools::content_gen {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;
using engine::render::Mesh;
using engine::render::MeshVertex;
using engine::render::ModelPart;

namespace {

const Color kPaint = Color::White();
const Color kGlass(0.08f, 0.1f, 0.13f);
const Color kTrim(0.09f, 0.09f, 0.1f);
const Color kTyre(0.06f, 0.06f, 0.06f);
const Color kRim(0.72f, 0.72f, 0.75f);
const Color kCabinGrey(0.18f, 0.18f, 0.2f);

constexpr float kPi = 3.14159265358979f;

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
  void Cylinder(float radius, float x0, float x1, int segments, bool band) {
    for (int s = 0; s < segments; ++s) {
      const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      const Vector3 p0(0, std::sin(a0) * radius, std::cos(a0) * radius),
          p1(0, std::sin(a1) * radius, std::cos(a1) * radius);
      if (band) {
        const Vector3 n = glm::normalize(Vector3(0, std::sin((a0 + a1) * 0.5f), std::cos((a0 + a1) * 0.5f)));
        Quad(Vector3(x0, p0.y, p0.z), Vector3(x1, p0.y, p0.z), Vector3(x1, p1.y, p1.z), Vector3(x0, p1.y, p1.z), n);
      }
      Triangle(Vector3(x1, 0, 0), Vector3(x1, p0.y, p0.z), Vector3(x1, p1.y, p1.z), Vector3(1, 0, 0));
      Triangle(Vector3(x0, 0, 0), Vector3(x0, p1.y, p1.z), Vector3(x0, p0.y, p0.z), Vector3(-1, 0, 0));
    }
  }
  ModelPart Part(const char* name, const Color& color) {
    return {name, std::make_shared<Mesh>(std::move(v), std::move(i)), color};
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

std::vector<ModelPart> BodyParts(const Vector3& size, BodyStyle style, int lod) {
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
  std::vector<ModelPart> parts = {paint.Part("Paint", kPaint), glass.Part("Glass", kGlass)};
  if (lod == 0) {
    const float bumperY = bottom + 0.22f * lower;
    trim.Box(Vector3(0, bumperY, hl - 0.04f), Vector3(size.x * 0.94f, 0.14f * size.y, 0.08f));
    trim.Box(Vector3(0, bumperY, -hl + 0.04f), Vector3(size.x * 0.94f, 0.14f * size.y, 0.08f));
    for (float side : {-1.0f, 1.0f})
      trim.Box(Vector3(side * (hw - 0.02f), bottom + 0.06f * size.y, 0), Vector3(0.04f, 0.1f * size.y, size.z * 0.6f));
    parts.push_back(trim.Part("Trim", kTrim));
  }
  return parts;
}

std::vector<ModelPart> WheelParts(float radius, float width, int lod) {
  const int segments = lod == 0 ? 18 : lod == 1 ? 12 : 8;
  Builder tyre, rim;
  tyre.Cylinder(radius, -width * 0.5f, width * 0.5f, segments, true);
  std::vector<ModelPart> parts;
  parts.push_back(tyre.Part("Tyre", kTyre));
  if (lod < 2) {
    // The rims stand a hair outside the tyre's sides, so they are seen.
    rim.Cylinder(radius * 0.62f, -width * 0.5f - 0.004f, width * 0.5f + 0.004f, segments, false);
    parts.push_back(rim.Part("Rim", kRim));
  }
  return parts;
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
