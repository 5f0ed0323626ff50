/*
 * Builds triangle meshes for simple shapes and turns shape text into them. MeshShape::Parse reads
 * text into a kind with sizes or a model path, and Build hands that to the matching Mesh factory
 * or to the model library. Box, Plane and CarBody are put together from AddQuad faces, while
 * Sphere and Ribbon lay out rows of vertices and index between them. SetTriangles and Append both
 * store geometry, raise the version and recompute the bounds.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/model.h"

namespace engine::render {
namespace {

// Atomic, so meshes constructed on different threads still get different ids.
std::atomic<std::uint64_t> g_nextMeshId{1};

// Four corners of one face, counter-clockwise seen from outside.
void AddQuad(std::vector<MeshVertex>& v, std::vector<std::uint32_t>& idx, const Vector3& a, const Vector3& b,
             const Vector3& c, const Vector3& d, const Vector3& normal) {
  // Read before the corners go in, so the indices name these four: with 8 vertices already there,
  // the triangles are 8, 9, 10 and 8, 10, 11.
  const auto base = static_cast<std::uint32_t>(v.size());
  v.push_back({a, normal, {0, 0}});
  v.push_back({b, normal, {1, 0}});
  v.push_back({c, normal, {1, 1}});
  v.push_back({d, normal, {0, 1}});
  idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A positive, finite size.
bool ParseSize(std::string_view text, float& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be the number, so "2m" fails. from_chars also accepts "inf" and "nan",
  // which isfinite turns away.
  return ec == std::errc() && p == end && std::isfinite(out) && out > 0.0f;
}

}  // namespace

Mesh::Mesh() : _id(g_nextMeshId++) {}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) : Mesh() {
  SetTriangles(std::move(vertices), std::move(indices));
  // SetTriangles has already raised the version; a mesh constructed with its geometry starts at 1
  // regardless.
  _version = 1;
}

void Mesh::SetTriangles(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
  // An index past the vertices would read outside the buffer on the GPU: drop such triangles.
  std::vector<std::uint32_t> kept;
  kept.reserve(indices.size());
  // One or two leftover indices are ignored: 7 indices give two triangles.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) {
      Debug::LogWarning(engine::LogTag{"Render"}, "mesh triangle names a vertex it does not have; dropped");
      continue;
    }
    kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
  }
  // Moved only now, because the checks above need vertices.size().
  _vertices = std::move(vertices);
  _indices = std::move(kept);
  ++_version;
  UpdateBounds();
}

void Mesh::Append(const Mesh& other, const Vector3& offset) {
  // Must be read before the other mesh's vertices are added: with 24 vertices here, its index 3
  // becomes 27.
  const auto base = static_cast<std::uint32_t>(_vertices.size());
  for (MeshVertex v : other._vertices) {
    v.position += offset;
    _vertices.push_back(v);
  }
  for (std::uint32_t i : other._indices) _indices.push_back(base + i);
  ++_version;
  UpdateBounds();
}

void Mesh::UpdateBounds() {
  if (_vertices.empty()) {
    _min = _max = Vector3(0);
    return;
  }
  // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
  // it.
  _min = _max = _vertices[0].position;
  for (const auto& v : _vertices) {
    _min = glm::min(_min, v.position);
    _max = glm::max(_max, v.position);
  }
}

// Centred on the origin. Faces share no corners, because each needs its own normal and texture
// coordinates: 24 vertices and 36 indices.
std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
  const Vector3 h = size * 0.5f;
  std::vector<MeshVertex> v;
  std::vector<std::uint32_t> i;
  AddQuad(v, i, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
  AddQuad(v, i, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
  AddQuad(v, i, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
  AddQuad(v, i, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
  AddQuad(v, i, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
  AddQuad(v, i, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
  return std::make_shared<Mesh>(std::move(v), std::move(i));
}

std::shared_ptr<Mesh> Mesh::Sphere(float diameter, int segments, int rings) {
  // With fewer segments or rings the surface would enclose no volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  const float r = diameter * 0.5f;
  std::vector<MeshVertex> v;
  std::vector<std::uint32_t> idx;
  for (int y = 0; y <= rings; ++y) {
    const float theta = Mathf::PI * static_cast<float>(y) / static_cast<float>(rings);
    // One column more than there are segments: the last repeats the first one's position with u =
    // 1 instead of 0, so the texture does not run backwards across the closing strip.
    for (int x = 0; x <= segments; ++x) {
      const float phi = 2.0f * Mathf::PI * static_cast<float>(x) / static_cast<float>(segments);
      const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      v.push_back({n * r, n, {static_cast<float>(x) / segments, static_cast<float>(y) / rings}});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int y = 0; y < rings; ++y)
    for (int x = 0; x < segments; ++x) {
      // With 8 segments a row holds 9 vertices, so the quad at y = 1, x = 2 starts at 11 and gives
      // 11, 20, 12 and 12, 20, 21.
      const std::uint32_t a = static_cast<std::uint32_t>(y) * row + static_cast<std::uint32_t>(x);
      idx.insert(idx.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
    }
  return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float length) {
  const float hx = width * 0.5f, hz = length * 0.5f;
  std::vector<MeshVertex> v;
  std::vector<std::uint32_t> i;
  AddQuad(v, i, {-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}, {0, 1, 0});
  return std::make_shared<Mesh>(std::move(v), std::move(i));
}

std::shared_ptr<Mesh> Mesh::Ribbon(const std::vector<Vector3>& points, float width) {
  // Repeated points have no direction; keep the distinct ones.
  std::vector<Vector3> pts;
  // Each point is compared with the last one kept, so tiny steps count once they add up to more
  // than 0.0001.
  for (const Vector3& p : points)
    if (pts.empty() || glm::length2(p - pts.back()) > 1e-8f) pts.push_back(p);
  auto mesh = std::make_shared<Mesh>();
  // Written as a negation so that a NaN width gives the empty mesh too.
  if (pts.size() < 2 || !(width > 0.0f)) return mesh;
  std::vector<MeshVertex> v;
  std::vector<std::uint32_t> idx;
  const float half = width * 0.5f;
  float along = 0.0f;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    // The side direction at a joint is the average of its two segments' sides.
    Vector3 dir{0};
    if (k > 0) dir += Vec3::Normalized(pts[k] - pts[k - 1]);
    if (k + 1 < pts.size()) dir += Vec3::Normalized(pts[k + 1] - pts[k]);
    // Flattened so the ribbon stays level from side to side on a slope.
    dir.y = 0;
    dir = Vec3::Normalized(dir);
    if (glm::length2(dir) < 1e-8f) dir = Vector3(0, 0, 1);
    const Vector3 side{dir.z, 0, -dir.x};  // right of the travel direction, left-handed
    // Measured in 3D, height included, so v follows the distance travelled and the texture does
    // not stretch with the spacing of the points.
    if (k > 0) along += Vec3::Distance(pts[k], pts[k - 1]);
    v.push_back({pts[k] - side * half, {0, 1, 0}, {0, along}});
    v.push_back({pts[k] + side * half, {0, 1, 0}, {1, along}});
  }
  for (std::uint32_t k = 0; k + 1 < pts.size(); ++k) {
    // Point k owns vertices 2k (left) and 2k + 1 (right), so the strip from point 1 to point 2
    // uses 2, 4, 3 and 3, 4, 5.
    const std::uint32_t a = k * 2;
    idx.insert(idx.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  mesh->SetTriangles(std::move(v), std::move(idx));
  return mesh;
}

std::shared_ptr<Mesh> Mesh::CarBody(const Vector3& size) {
  auto mesh = std::make_shared<Mesh>();
  // Stands on y = 0, unlike Box. For size 2 x 1.5 x 4 the wheel is min(0.675, 0.8) = 0.675 high,
  // the chassis spans 0.3375 to 1.0125, and the cabin fills the remaining 0.4875 up to 1.5.
  const float wheel = std::min(size.y * 0.45f, size.z * 0.2f);
  const float chassisH = size.y * 0.45f;
  const float chassisY = wheel * 0.5f + chassisH * 0.5f;
  mesh->Append(*Box({size.x * 0.92f, chassisH, size.z}), {0, chassisY, 0});
  const float cabinH = size.y - (chassisY + chassisH * 0.5f);
  if (cabinH > 0.0f)
    mesh->Append(*Box({size.x * 0.8f, cabinH, size.z * 0.5f}), {0, size.y - cabinH * 0.5f, -size.z * 0.08f});
  // Half the wheel's thickness in from the side, so its outer face is flush with the full width.
  const float wx = size.x * 0.5f - wheel * 0.2f, wz = size.z * 0.32f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) mesh->Append(*Box({wheel * 0.4f, wheel, wheel}), {sx * wx, wheel * 0.5f, sz * wz});
  return mesh;
}

MeshShape MeshShape::Parse(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Stays at its default kind until the text has passed every check, so each early return hands
  // back a shape that names nothing.
  MeshShape shape;
  if (text.empty() || text == "none") return shape;
  const auto space = text.find(' ');
  const std::string_view kind = text.substr(0, space);
  std::string_view rest = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (kind == "model") {
    // A relative file inside the content folder; a way out of it names nothing.
    const bool outside = rest.empty() || rest.front() == '/' || rest.find("..") != std::string_view::npos ||
                         rest.find('\\') != std::string_view::npos;
    // The test for two dots is a plain text search, so a file name such as "a..b" is refused as
    // well.
    if (outside) {
      Debug::LogWarning(
          engine::LogTag{"Render"},
          fmt::format("mesh \"{}\" does not name a model file inside the content folder; drawing nothing", text));
      return shape;
    }
    shape.kind = Kind::Model;
    shape.model = std::string(rest);
    return shape;
  }
  std::vector<float> sizes;
  while (!rest.empty()) {
    const auto x = rest.find('x');
    float value = 0;
    // Spaces around a number fail here: "box 2x1x4" gives 2, 1, 4, but "box 2 x 1 x 4" gives no
    // sizes.
    if (!ParseSize(rest.substr(0, x), value)) {
      sizes.clear();
      break;
    }
    sizes.push_back(value);
    rest = x == std::string_view::npos ? std::string_view() : rest.substr(x + 1);
    // A trailing x ends the loop with nothing left to parse; clearing the sizes keeps "sphere 2x"
    // from passing as "sphere 2".
    if (x != std::string_view::npos && rest.empty()) sizes.clear();
  }
  Kind k = Kind::None;
  std::size_t want = 0;
  if (kind == "box") k = Kind::Box, want = 3;
  else if (kind == "car") k = Kind::Car, want = 3;
  else if (kind == "plane") k = Kind::Plane, want = 2;
  else if (kind == "sphere") k = Kind::Sphere, want = 1;
  // An unknown kind, a bad number and a wrong count of sizes all end here, since a bad number has
  // emptied the list.
  if (k == Kind::None || sizes.size() != want) {
    Debug::LogWarning(engine::LogTag{"Render"},
                      fmt::format("mesh \"{}\" is not a shape (box WxHxL, car WxHxL, plane WxL, sphere D, model FILE); "
                                  "drawing nothing",
                                  text));
    return shape;
  }
  shape.kind = k;
  // A plane's second number is its length, so it goes to z, where ToString and Build read it; a
  // sphere's diameter fills all three axes.
  if (want == 3) shape.size = {sizes[0], sizes[1], sizes[2]};
  else if (want == 2) shape.size = {sizes[0], 0, sizes[1]};
  else shape.size = Vector3(sizes[0]);
  return shape;
}

// Writes the form Parse reads, so sizes that Parse accepted come back unchanged.
std::string MeshShape::ToString() const {
  switch (kind) {
    case Kind::Box: return fmt::format("box {}x{}x{}", size.x, size.y, size.z);
    case Kind::Car: return fmt::format("car {}x{}x{}", size.x, size.y, size.z);
    case Kind::Plane: return fmt::format("plane {}x{}", size.x, size.z);
    case Kind::Sphere: return fmt::format("sphere {}", size.x);
    case Kind::Model: return "model " + model;
    case Kind::None: break;
  }
  return "";
}

// The basic shapes are built anew on each call, so callers wanting to share one must keep the
// pointer. A shape of kind None gives null, not an empty mesh.
std::shared_ptr<Mesh> MeshShape::Build() const {
  switch (kind) {
    case Kind::Box: return Mesh::Box(size);
    case Kind::Car: return Mesh::CarBody(size);
    case Kind::Plane: return Mesh::Plane(size.x, size.z);
    case Kind::Sphere: return Mesh::Sphere(size.x);
    case Kind::Model: return ModelLibrary::Get(model);
    case Kind::None: break;
  }
  return nullptr;
}

}  // namespace engine::render
