#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine::render {

// One part of a model as it is written: triangles in the model's space and the base colour of
// the part's material (a car body's paint is white, so the renderer's colour tints it; its
// windows are dark and stay dark).
struct ModelPart {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  Color color = Color::White();
};

// A glTF 2.0 binary (.glb) of the parts: one mesh, node and material each, positions, normals
// and texture coordinates as floats, indices as 32-bit integers. The same parts give the same
// bytes.
[[nodiscard]] std::vector<std::uint8_t> WriteModelGlb(const std::vector<ModelPart>& parts);

// The triangles of every mesh a glTF binary's scene shows, with the nodes' transforms applied
// and each primitive's base colour (times its vertex colours) in the vertex colour, merged into
// one mesh. None, with the reason in error, for bytes that are not a readable model.
[[nodiscard]] std::shared_ptr<Mesh> LoadModelGlb(const std::vector<std::uint8_t>& bytes, std::string* error);

// Models by their file under the content folder ("cars/Hatchback/Body_LOD0.glb"), each read
// once and shared by every renderer that shows it. A file that is missing or unreadable logs
// one line and gives an empty mesh, which draws nothing.
class ModelLibrary {
 public:
  [[nodiscard]] static std::shared_ptr<Mesh> Get(const std::string& file);
  // Forgets every model read (a test that rewrites a file, or a different content folder).
  static void Clear();
};

}  // namespace engine::render
