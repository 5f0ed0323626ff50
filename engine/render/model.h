#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine::render {

// One part of a model as it is written: triangles in the model's space and the base colour of
// the part's material, which multiplies the model's picture where it has one (a painted car's
// parts are white and their picture holds the colours) and the renderer's colour.
struct ModelPart {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  Color color = Color::White();
};

// A glTF 2.0 binary (.glb) of the parts: one mesh, node and material each, positions, normals
// and texture coordinates as floats, indices as 32-bit integers. With a base-colour image, it
// is stored as a PNG in the binary's buffer and every part's material samples it (the parts'
// texture coordinates point into it: one atlas for the whole model). Its alpha is read back as a
// paint mask, not as coverage (Texture::AlphaIsPaintMask). The same parts and image give the same
// bytes.
[[nodiscard]] std::vector<std::uint8_t> WriteModelGlb(const std::vector<ModelPart>& parts,
                                                      const Image* baseColor = nullptr);

// A model as it is drawn: its parts merged into one mesh, and the one image they sample.
struct LoadedModel {
  std::shared_ptr<Mesh> mesh;        // none when the bytes are not a readable model
  std::shared_ptr<Texture> texture;  // none: the model samples white
};

// The triangles of every mesh a glTF binary's scene shows, with the nodes' transforms applied
// and each primitive's base colour (times its vertex colours) in the vertex colour, merged into
// one mesh, and the base-colour image of the first part that names one (a PNG in the binary).
// No mesh, with the reason in error, for bytes that are not a readable model; an image that
// cannot be read leaves the model without a texture, with the reason in textureError.
[[nodiscard]] LoadedModel ReadModelGlb(const std::vector<std::uint8_t>& bytes, std::string* error,
                                       std::string* textureError);
// Only the mesh of ReadModelGlb.
[[nodiscard]] std::shared_ptr<Mesh> LoadModelGlb(const std::vector<std::uint8_t>& bytes, std::string* error);

// Models by their file under the content folder ("cars/Hatchback/Body_LOD0.glb"), each read
// once and shared by every renderer that shows it, texture and all (so the traffic of one model
// stays one instanced draw). A file that is missing or unreadable logs one line and gives an
// empty mesh, which draws nothing; an image that cannot be read logs one line and the model
// samples white.
class ModelLibrary {
 public:
  [[nodiscard]] static std::shared_ptr<Mesh> Get(const std::string& file);
  [[nodiscard]] static LoadedModel GetModel(const std::string& file);
  // Forgets every model read (a test that rewrites a file, or a different content folder).
  static void Clear();
};

}  // namespace engine::render
