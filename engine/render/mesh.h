#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::render {

// One corner of a mesh triangle.
struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
  Color color = Color::White();  // times the material's colour (a model's part colours)
};

// Triangles in the object's own space: simple shapes made in code or a model read from a glTF
// binary. A mesh is plain data: the backend uploads it once and again whenever `Version()`
// changes.
class Mesh {
 public:
  Mesh();
  Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

  // A box of the given full size, centred on the origin.
  [[nodiscard]] static std::shared_ptr<Mesh> Box(const Vector3& size);
  // A sphere of the given diameter, centred on the origin.
  [[nodiscard]] static std::shared_ptr<Mesh> Sphere(float diameter, int segments = 24, int rings = 16);
  // A flat ground of width (x) by length (z) at y = 0, facing up.
  [[nodiscard]] static std::shared_ptr<Mesh> Plane(float width, float length);
  // A flat strip of the given width along a polyline (a road lane), facing up; the texture's
  // v runs along the strip in metres. Fewer than two distinct points give an empty mesh.
  [[nodiscard]] static std::shared_ptr<Mesh> Ribbon(const std::vector<Vector3>& points, float width);
  // A car body of a few boxes (chassis, cabin, four wheels) fitted in a box of this size
  // (width x height x length), standing on y = 0, nose towards +z.
  [[nodiscard]] static std::shared_ptr<Mesh> CarBody(const Vector3& size);

  [[nodiscard]] const std::vector<MeshVertex>& Vertices() const { return _vertices; }
  [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return _indices; }
  // Replaces the triangles; the backend uploads them again.
  void SetTriangles(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
  // Unique for the process, so backends can cache by it without trusting addresses.
  [[nodiscard]] std::uint64_t Id() const { return _id; }
  [[nodiscard]] std::uint64_t Version() const { return _version; }
  // Object-space bounds (zero for an empty mesh).
  [[nodiscard]] Vector3 BoundsMin() const { return _min; }
  [[nodiscard]] Vector3 BoundsMax() const { return _max; }

  // Appends another mesh's triangles moved by offset (building car bodies from boxes).
  void Append(const Mesh& other, const Vector3& offset);
  // Rewrites vertex positions, normals and colours in place, keeping the triangles (a mesh
  // rebuilt every frame, such as particles, without allocating); then call VerticesChanged.
  [[nodiscard]] std::vector<MeshVertex>& EditVertices() { return _vertices; }
  void VerticesChanged() {
    ++_version;
    UpdateBounds();
  }

 private:
  void UpdateBounds();
  std::vector<MeshVertex> _vertices;
  std::vector<std::uint32_t> _indices;
  std::uint64_t _id;
  std::uint64_t _version = 1;
  Vector3 _min{0}, _max{0};
};

// A mesh named by text, the content form of a renderer's mesh:
//   "box 1.8x1.2x4.2"  "sphere 0.5"  "plane 200x200"  "car 1.8x1.4x4.2"
//   "model cars/Hatchback/Body_LOD0.glb" (a glTF binary under the content folder)  or "" for none.
// Sizes are metres: box and car are width x height x length, sphere its diameter.
struct MeshShape {
  enum class Kind : std::uint8_t { None, Box, Sphere, Plane, Car, Model };
  Kind kind = Kind::None;
  Vector3 size{1, 1, 1};
  std::string model;  // Kind::Model: the file under the content folder

  // None (and a log line) for text that names no shape or has bad sizes.
  [[nodiscard]] static MeshShape Parse(std::string_view text);
  [[nodiscard]] std::string ToString() const;
  // The mesh this names; none for Kind::None.
  [[nodiscard]] std::shared_ptr<Mesh> Build() const;
  bool operator==(const MeshShape&) const = default;
};

}  // namespace engine::render
