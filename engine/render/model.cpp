/*
 * Writes parts as one glTF binary and reads such binaries back as a single merged mesh with at
 * most one texture. Writing packs vertex streams, indices and an optional PNG into buffer 0, with
 * views and accessors that refer to each other by list position. Reading lets tinygltf parse the
 * container, walks the scene's nodes with their accumulated transforms, and appends each triangle
 * primitive to shared vertex and index lists, checking where its elements lie before they are
 * read. Geometry that fails a check fails the whole model, while a bad picture costs only the
 * texture. ModelLibrary keeps the results by path in one map behind a mutex.
 */
#include "engine/render/model.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <utility>

#include <fmt/format.h>
#include <tiny_gltf.h>

#include "engine/assets/addressables.h"
#include "engine/core/log.h"

namespace engine::render {
namespace {

// Appends raw floats or indices to the one buffer, each view starting on four bytes.
int AddView(tinygltf::Model& model, const void* data, std::size_t bytes, int target) {
  // The padding must come before byteOffset is taken. A PNG can have any length, so with 10 bytes
  // in the buffer two zeros are added and the next view starts at 12; the padding belongs to no
  // view's byteLength.
  auto& buffer = model.buffers[0].data;
  while (buffer.size() % 4 != 0) buffer.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = bytes;
  view.target = target;
  const auto* p = static_cast<const unsigned char*>(data);
  buffer.insert(buffer.end(), p, p + bytes);
  model.bufferViews.push_back(view);
  // Views, like accessors, are named by their position in the model's list, so entries may only be
  // added at the end while a model is being built.
  return static_cast<int>(model.bufferViews.size() - 1);
}

// Describes a whole view, from its first byte, as count elements of one type. The count is in
// elements, not components: 24 positions are 72 floats but a count of 24.
int AddAccessor(tinygltf::Model& model, int view, int componentType, std::size_t count, int type) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.byteOffset = 0;
  a.componentType = componentType;
  a.count = count;
  a.type = type;
  model.accessors.push_back(std::move(a));
  return static_cast<int>(model.accessors.size() - 1);
}

// Where one accessor's elements lie in its buffer; false when they would read outside it.
struct Span {
  // Points into the model's own buffer and owns nothing, so a Span is valid only while that model
  // lives and its buffers are not resized.
  const unsigned char* data = nullptr;
  // Bytes from the start of one element to the start of the next, at least one element's size.
  std::size_t stride = 0;
  std::size_t count = 0;
};
// Follows accessor, view and buffer, testing each index before it is used, and fills out only on
// success. The component type and shape must match exactly, as nothing is converted, and sparse
// accessors are refused because their values do not all lie in the one view.
bool AccessorSpan(const tinygltf::Model& model, int index, int componentType, int type, Span& out) {
  if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) return false;
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
  if (a.componentType != componentType || a.type != type || a.sparse.isSparse) return false;
  if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size()) return false;
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) return false;
  const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  const int elementSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(componentType)) *
                          tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type));
  // A component type the library does not know gives no positive size.
  if (elementSize <= 0) return false;
  // A stride of 0 in the file means tightly packed, so the element's own size is the step.
  const std::size_t stride = view.byteStride != 0 ? view.byteStride : static_cast<std::size_t>(elementSize);
  const std::size_t begin = view.byteOffset + a.byteOffset;
  // Must stand before the next line, where count - 1 would wrap round for zero. An attribute or
  // index list with no elements therefore counts as unreadable.
  if (a.count == 0) return false;
  // The last element needs only its own bytes, not a full stride. Three float triples at stride 32
  // end 32 * 2 + 12 = 76 bytes after begin, not 96, which is what lets interleaved attributes fit
  // their view.
  const std::size_t end = begin + stride * (a.count - 1) + static_cast<std::size_t>(elementSize);
  if (stride < static_cast<std::size_t>(elementSize) || end > view.byteOffset + view.byteLength || end > buffer.size())
    return false;
  out = {buffer.data() + begin, stride, a.count};
  return true;
}

// Copies the bytes out, since a file's offsets need not suit T's alignment. With stride 32, float
// component 1 of element 2 is read at byte 32 * 2 + 4 * 1 = 68. It checks no range: s must come
// from a successful AccessorSpan, with i below its count.
template <class T>
T Read(const Span& s, std::size_t i, std::size_t component) {
  T v;
  std::memcpy(&v, s.data + s.stride * i + sizeof(T) * component, sizeof(T));
  return v;
}

// The node's transform relative to its parent: the full matrix if it has one, otherwise built from
// whichever of translation, rotation and scale are present, and identity if none are.
Matrix4x4 NodeMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Matrix4x4 m(1.0f);
    // Both glTF and glm store columns first, so value c * 4 + r goes to m[c][r] and values 12 to
    // 14 land in the translation column.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(node.matrix[static_cast<std::size_t>(c * 4 + r)]);
    return m;
  }
  // Each step multiplies on the right, so a point is scaled first, then rotated, then moved. With
  // scale 2 and translation 5 along x, a point at x = 1 ends at 7; another order would scale the
  // translation too.
  Matrix4x4 m(1.0f);
  if (node.translation.size() == 3)
    m = glm::translate(m, Vector3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                                  static_cast<float>(node.translation[2])));
  // glTF stores a quaternion as x, y, z, w, while the constructor takes w first, hence index 3
  // leading.
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                   static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3)
    m = glm::scale(m, Vector3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                              static_cast<float>(node.scale[2])));
  return m;
}

// One triangle primitive into the merged lists; false when it cannot be read.
bool AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const Matrix4x4& transform,
                     std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
  // The mode is -1 when the library found none set, which means triangles. The other modes, strips
  // and fans included, are skipped with true, so they do not fail the model.
  if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points and lines: not drawn
  // Gives -1 for an attribute the primitive lacks. AccessorSpan refuses that index, which is what
  // makes POSITION required.
  auto attribute = [&](const char* name) {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? -1 : it->second;
  };
  Span positions;
  if (!AccessorSpan(model, attribute("POSITION"), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, positions))
    return false;
  Span normals, uvs, colors;
  // An optional attribute may be absent, but one that is present must be readable and have one
  // element per position. The vertex loop relies on this when it uses the same i for all the
  // streams.
  const bool hasNormals = attribute("NORMAL") >= 0;
  if (hasNormals &&
      (!AccessorSpan(model, attribute("NORMAL"), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, normals) ||
       normals.count != positions.count))
    return false;
  const bool hasUvs = attribute("TEXCOORD_0") >= 0;
  if (hasUvs &&
      (!AccessorSpan(model, attribute("TEXCOORD_0"), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, uvs) ||
       uvs.count != positions.count))
    return false;
  // Only four-float colours are accepted; colours stored as bytes, shorts or RGB triples fail the
  // primitive.
  const bool hasColors = attribute("COLOR_0") >= 0;
  if (hasColors &&
      (!AccessorSpan(model, attribute("COLOR_0"), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, colors) ||
       colors.count != positions.count))
    return false;

  // Stays white, which changes nothing when multiplied, for a primitive with no valid material.
  Color base = Color::White();
  if (prim.material >= 0 && static_cast<std::size_t>(prim.material) < model.materials.size()) {
    const auto& factor = model.materials[static_cast<std::size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
    if (factor.size() == 4)
      base = Color(static_cast<float>(factor[0]), static_cast<float>(factor[1]), static_cast<float>(factor[2]),
                   static_cast<float>(factor[3]));
  }
  // Normals need the inverse transpose to stay perpendicular under uneven scale. Stretching x by 2
  // turns the normal (1, 1, 0) into (0.5, 1, 0) before it is normalised, where the plain matrix
  // would tilt it the wrong way.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // Taken before any vertex is added. The file's indices count from the primitive's own first
  // vertex, so if 24 vertices are already merged, its index 3 becomes 27.
  const auto first = static_cast<std::uint32_t>(vertices.size());
  for (std::size_t i = 0; i < positions.count; ++i) {
    MeshVertex v;
    const Vector3 p(Read<float>(positions, i, 0), Read<float>(positions, i, 1), Read<float>(positions, i, 2));
    // The 1 in w makes the translation apply; normals go through a 3x3 matrix and so are not
    // moved.
    v.position = Vector3(transform * glm::vec4(p, 1.0f));
    if (hasNormals) {
      const Vector3 n(Read<float>(normals, i, 0), Read<float>(normals, i, 1), Read<float>(normals, i, 2));
      const Vector3 moved = normalMatrix * n;
      const float length = glm::length(moved);
      // A normal too short to give a direction becomes straight up instead of being divided by
      // nearly zero.
      v.normal = length > 1e-6f ? moved / length : Vector3(0, 1, 0);
    } else {
      v.normal = Vector3(0);  // summed from the faces below
    }
    if (hasUvs) v.uv = Vector2(Read<float>(uvs, i, 0), Read<float>(uvs, i, 1));
    v.color = base;
    if (hasColors) {
      v.color.r *= Read<float>(colors, i, 0);
      v.color.g *= Read<float>(colors, i, 1);
      v.color.b *= Read<float>(colors, i, 2);
      v.color.a *= Read<float>(colors, i, 3);
    }
    vertices.push_back(v);
  }
  // Without an index list the vertices are taken in threes as they stand. Seven positions give
  // corners 0 to 2 and 3 to 5, and the last one is in no triangle.
  if (prim.indices < 0) {
    for (std::uint32_t i = 0; i + 2 < positions.count; i += 3)
      indices.insert(indices.end(), {first + i, first + i + 1, first + i + 2});
    return true;
  }
  // The accessor is looked up here first because its own component type decides how wide an index
  // is; AccessorSpan is then asked for that same type.
  const tinygltf::Accessor* a = static_cast<std::size_t>(prim.indices) < model.accessors.size()
                                    ? &model.accessors[static_cast<std::size_t>(prim.indices)]
                                    : nullptr;
  if (!a) return false;
  // Marks where this primitive's triangles begin, so the face sums below leave earlier primitives
  // alone.
  const std::size_t firstIndex = indices.size();
  Span idx;
  if (!AccessorSpan(model, prim.indices, a->componentType, TINYGLTF_TYPE_SCALAR, idx)) return false;
  for (std::size_t i = 0; i < idx.count; ++i) {
    std::uint32_t k = 0;
    // All three unsigned widths are widened to the mesh's 32 bits; signed or float indices are
    // refused.
    switch (a->componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: k = Read<std::uint8_t>(idx, i, 0); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: k = Read<std::uint16_t>(idx, i, 0); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: k = Read<std::uint32_t>(idx, i, 0); break;
      default: return false;
    }
    // Compared with this primitive's own vertex count, before first is added. A larger k could
    // otherwise pick a vertex of another primitive or lie past the end of the list, which the
    // normal pass below indexes directly.
    if (k >= positions.count) return false;
    indices.push_back(first + k);
  }
  if (!hasNormals) {
    // Without normals, each corner takes the sum of its triangles' faces.
    for (std::size_t t = firstIndex; t + 2 < indices.size(); t += 3) {
      MeshVertex& a0 = vertices[indices[t]];
      MeshVertex& b0 = vertices[indices[t + 1]];
      MeshVertex& c0 = vertices[indices[t + 2]];
      // Left unnormalised on purpose of weight: its length is twice the triangle's area, so larger
      // faces pull a shared corner's normal further. Legs of 2 and 3 at a right angle add a vector
      // of length 6. The positions are already transformed, so normalMatrix is not needed here.
      const Vector3 face = glm::cross(b0.position - a0.position, c0.position - a0.position);
      for (MeshVertex* v : {&a0, &b0, &c0}) v->normal += face;
    }
    // Runs only once the faces are all summed. A vertex in no triangle, or one whose faces cancel
    // out, gets the up direction.
    for (std::size_t i = first; i < vertices.size(); ++i) {
      const float length = glm::length(vertices[i].normal);
      vertices[i].normal = length > 1e-6f ? vertices[i].normal / length : Vector3(0, 1, 0);
    }
  }
  return true;
}

// A model is one file: the library may read no other (an image or buffer whose uri names one is
// not loaded), so a hostile file cannot make it read anything off the disk.
bool NoFileExists(const std::string&, void*) { return false; }
// The library's path expansion step, which here changes nothing.
std::string SamePath(const std::string& path, void*) { return path; }
bool ReadNoFile(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "a model reads no other file (" + path + ")\n";
  return false;
}
bool WriteNoFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "a model writes no file\n";
  return false;
}

// Reports success without touching the pixels, so parsing goes on and the image keeps the view
// index and MIME type that ReadBaseColor works from.
bool KeepImageUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                        void*) {
  return true;
}

// The image the first part with a base-colour texture names, decoded; none when no part names
// one, or (with the reason in error) when it cannot be read. A merged mesh keeps one texture, so
// a model's parts share one atlas.
std::shared_ptr<Texture> ReadBaseColor(const tinygltf::Model& model, std::string& error) {
  // The search goes through the file's mesh list in order, not through the nodes, so it does not
  // depend on which meshes the scene shows.
  int textureIndex = -1;
  for (const tinygltf::Mesh& mesh : model.meshes) {
    for (const tinygltf::Primitive& prim : mesh.primitives) {
      if (prim.material < 0 || static_cast<std::size_t>(prim.material) >= model.materials.size()) continue;
      textureIndex =
          model.materials[static_cast<std::size_t>(prim.material)].pbrMetallicRoughness.baseColorTexture.index;
      if (textureIndex >= 0) break;
    }
    if (textureIndex >= 0) break;
  }
  // Leaves error empty, which is how the caller tells a model with no picture from one whose
  // picture is broken.
  if (textureIndex < 0) return nullptr;
  if (static_cast<std::size_t>(textureIndex) >= model.textures.size()) {
    error = fmt::format("texture {} does not exist", textureIndex);
    return nullptr;
  }
  const int source = model.textures[static_cast<std::size_t>(textureIndex)].source;
  if (source < 0 || static_cast<std::size_t>(source) >= model.images.size()) {
    error = fmt::format("image {} does not exist", source);
    return nullptr;
  }
  const tinygltf::Image& image = model.images[static_cast<std::size_t>(source)];
  // An image given by a uri has no view, so it ends here.
  if (image.bufferView < 0 || static_cast<std::size_t>(image.bufferView) >= model.bufferViews.size()) {
    error = "the image is not in the binary";
    return nullptr;
  }
  if (image.mimeType != "image/png") {
    error = fmt::format("the image is \"{}\", not a PNG", image.mimeType);
    return nullptr;
  }
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(image.bufferView)];
  // The offset is tested first so that the subtraction cannot wrap. In a buffer of 100 bytes, a
  // view at 90 with length 20 is refused because 20 is more than the 10 left.
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size() ||
      view.byteOffset > model.buffers[static_cast<std::size_t>(view.buffer)].data.size() ||
      view.byteLength > model.buffers[static_cast<std::size_t>(view.buffer)].data.size() - view.byteOffset) {
    error = "the image lies outside the buffer";
    return nullptr;
  }
  const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  std::optional<Image> pixels = DecodePng(buffer.data() + view.byteOffset, view.byteLength, &error);
  if (!pixels) return nullptr;
  auto texture = std::make_shared<Texture>(image.name.empty() ? "Model Texture" : image.name);
  texture->SetAlphaIsPaintMask(true);
  if (!texture->SetPixels(pixels->width, pixels->height, std::move(pixels->rgba))) {
    error = "the image's pixels do not match its size";
    return nullptr;
  }
  return texture;
}

}  // namespace

// Stores the picture first, then for each part three vertex streams and an index list, followed by
// the material, mesh and node that refer to them. The MeshVertex colours are not written; colour
// goes out only as the part's own.
std::vector<std::uint8_t> WriteModelGlb(const std::vector<ModelPart>& parts, const Image* baseColor) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "content_gen";
  // AddView writes to buffers[0], so this one buffer must exist before the first call.
  model.buffers.emplace_back();
  tinygltf::Scene scene;
  int textureIndex = -1;
  if (baseColor) {
    const std::vector<std::uint8_t> png = EncodePng(*baseColor);
    // If encoding gives no bytes, textureIndex stays -1 and the parts are written without a
    // picture.
    if (!png.empty()) {
      tinygltf::Image image;
      image.name = "BaseColor";
      image.mimeType = "image/png";
      // Target 0 marks the view as neither vertex nor index data.
      image.bufferView = AddView(model, png.data(), png.size(), 0);
      model.images.push_back(std::move(image));
      tinygltf::Sampler sampler;
      sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
      sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
      model.samplers.push_back(std::move(sampler));
      tinygltf::Texture texture;
      texture.source = 0;
      texture.sampler = 0;
      model.textures.push_back(std::move(texture));
      textureIndex = 0;
    }
  }
  for (const ModelPart& part : parts) {
    // A part with no mesh or no vertices leaves nothing behind, not even a material, so output
    // positions can differ from positions in parts.
    if (!part.mesh || part.mesh->Vertices().empty()) continue;
    const auto& vertices = part.mesh->Vertices();
    std::vector<float> positions, normals, uvs;
    positions.reserve(vertices.size() * 3);
    normals.reserve(vertices.size() * 3);
    uvs.reserve(vertices.size() * 2);
    for (const MeshVertex& v : vertices) {
      positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
      normals.insert(normals.end(), {v.normal.x, v.normal.y, v.normal.z});
      uvs.insert(uvs.end(), {v.uv.x, v.uv.y});
    }
    const auto& indices = part.mesh->Indices();
    const int pos = AddAccessor(
        model, AddView(model, positions.data(), positions.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER),
        TINYGLTF_COMPONENT_TYPE_FLOAT, vertices.size(), TINYGLTF_TYPE_VEC3);
    // glTF requires the bounds of a position accessor. They are the mesh's stored ones, so after
    // EditVertices the mesh needs VerticesChanged before it is written here.
    const Vector3 low = part.mesh->BoundsMin(), high = part.mesh->BoundsMax();
    model.accessors[static_cast<std::size_t>(pos)].minValues = {low.x, low.y, low.z};
    model.accessors[static_cast<std::size_t>(pos)].maxValues = {high.x, high.y, high.z};
    const int nor =
        AddAccessor(model, AddView(model, normals.data(), normals.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, vertices.size(), TINYGLTF_TYPE_VEC3);
    const int uv =
        AddAccessor(model, AddView(model, uvs.data(), uvs.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, vertices.size(), TINYGLTF_TYPE_VEC2);
    const int ind = AddAccessor(
        model,
        AddView(model, indices.data(), indices.size() * sizeof(std::uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, indices.size(), TINYGLTF_TYPE_SCALAR);

    tinygltf::Material material;
    material.name = part.name;
    material.pbrMetallicRoughness.baseColorFactor = {part.color.r, part.color.g, part.color.b, part.color.a};
    // Set explicitly because glTF takes a missing metallic factor as 1, fully metal.
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.baseColorTexture.index = textureIndex;
    model.materials.push_back(std::move(material));

    tinygltf::Primitive prim;
    prim.attributes["POSITION"] = pos;
    prim.attributes["NORMAL"] = nor;
    prim.attributes["TEXCOORD_0"] = uv;
    prim.indices = ind;
    prim.material = static_cast<int>(model.materials.size() - 1);
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = part.name;
    mesh.primitives.push_back(std::move(prim));
    model.meshes.push_back(std::move(mesh));

    // The node gets no transform, since the part's vertices are already in the model's space.
    tinygltf::Node node;
    node.name = part.name;
    node.mesh = static_cast<int>(model.meshes.size() - 1);
    model.nodes.push_back(std::move(node));
    scene.nodes.push_back(static_cast<int>(model.nodes.size() - 1));
  }
  model.scenes.push_back(std::move(scene));
  model.defaultScene = 0;

  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  // The two flags turn off pretty printing and choose the binary container over JSON text.
  writer.WriteGltfSceneToStream(&model, out, false, true);
  const std::string bytes = out.str();
  return {bytes.begin(), bytes.end()};
}

// Parses the bytes, walks the nodes to merge their triangles, then looks for the picture. Both
// error pointers may be null. A failure during the walk drops what was merged so far, so a caller
// gets the whole model's triangles or no mesh.
LoadedModel ReadModelGlb(const std::vector<std::uint8_t>& bytes, std::string* error, std::string* textureError) {
  auto fail = [&](std::string why) -> LoadedModel {
    if (error) *error = std::move(why);
    return {};
  };
  // A glTF binary starts with a 12-byte header, and the size test must come first so that memcmp
  // has four bytes to read.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) return fail("not a glTF binary");
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  // Images are decoded here rather than by the library: a damaged one then costs the model its
  // texture, not its mesh, and the view it lies in is checked against the buffer first.
  loader.SetImageLoader(KeepImageUndecoded, nullptr);
  // Must be set before the load below, which is when the library would look for outside files.
  loader.SetFsCallbacks({NoFileExists, SamePath, ReadNoFile, WriteNoFile, nullptr});
  std::string err, warn;
  if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size())))
    return fail(err.empty() ? "unreadable glTF binary" : err);

  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // The scene's nodes and their children, walked with a list rather than by recursion (a
  // file's depth is its own) in the file's order; a node met twice (a cycle) is a broken file.
  std::vector<std::pair<int, Matrix4x4>> pending;
  std::vector<bool> seen(model.nodes.size(), false);
  if (!model.scenes.empty()) {
    // A default scene that is unset or out of range falls back to the first one.
    const std::size_t sceneIndex =
        model.defaultScene >= 0 && static_cast<std::size_t>(model.defaultScene) < model.scenes.size()
            ? static_cast<std::size_t>(model.defaultScene)
            : 0;
    const auto& roots = model.scenes[sceneIndex].nodes;
    // The list is popped from its end, so roots are pushed backwards: for roots 4 and 7, 7 goes in
    // first and 4 comes out first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) pending.emplace_back(*it, Matrix4x4(1.0f));
  } else {
    for (std::size_t n = model.nodes.size(); n-- > 0;) pending.emplace_back(static_cast<int>(n), Matrix4x4(1.0f));
  }
  while (!pending.empty()) {
    // Copied, not referenced, because pop_back destroys the entry.
    auto [n, parent] = pending.back();
    pending.pop_back();
    // Comes before seen and nodes are indexed, as root and child numbers are pushed unchecked.
    if (n < 0 || static_cast<std::size_t>(n) >= model.nodes.size())
      return fail(fmt::format("node {} does not exist", n));
    if (seen[static_cast<std::size_t>(n)]) return fail(fmt::format("node {} is reached twice", n));
    seen[static_cast<std::size_t>(n)] = true;
    const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(n)];
    // The parent stands on the left, so the node's own transform acts first. Under a parent moved
    // by 10 along x, a node with scale 2 and translation 1 takes x = 1 to 3 and then to 13.
    const Matrix4x4 transform = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
      if (static_cast<std::size_t>(node.mesh) >= model.meshes.size())
        return fail(fmt::format("mesh {} does not exist", node.mesh));
      // Several nodes may name one mesh; each adds its own copy of the vertices under its own
      // transform.
      for (const auto& prim : model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
        if (!AppendPrimitive(model, prim, transform, vertices, indices))
          return fail(fmt::format("mesh {} has a primitive that cannot be read", node.mesh));
    }
    // Children go on the same list in reverse, so a node's whole subtree is finished before its
    // next sibling.
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) pending.emplace_back(*it, transform);
  }
  LoadedModel loaded;
  // A readable file with no triangles still gives a mesh, only an empty one; a null mesh is kept
  // for failure.
  loaded.mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
  std::string why;
  loaded.texture = ReadBaseColor(model, why);
  if (!why.empty() && textureError) *textureError = std::move(why);
  return loaded;
}

// The picture is still looked for and decoded, but its texture and any reason for its failure are
// dropped.
std::shared_ptr<Mesh> LoadModelGlb(const std::vector<std::uint8_t>& bytes, std::string* error) {
  return ReadModelGlb(bytes, error, nullptr).mesh;
}

namespace {
// Guards the map that Models() returns; hold it for as long as the reference is used.
std::mutex g_modelsMutex;
std::map<std::string, LoadedModel>& Models() {
  // Built on the first call, so it is ready even for a caller that runs during static
  // initialisation.
  static std::map<std::string, LoadedModel> models;
  return models;
}
}  // namespace

std::shared_ptr<Mesh> ModelLibrary::Get(const std::string& file) { return GetModel(file).mesh; }

// The lock is held through reading and decoding, so two threads asking for one file read it once,
// though requests for other files wait as well. The mutex is not recursive: nothing called from
// here may come back into ModelLibrary.
LoadedModel ModelLibrary::GetModel(const std::string& file) {
  std::lock_guard lock(g_modelsMutex);
  // By the whole path: worlds may read different content folders.
  const std::string path = assets::Addressables::ContentRoot() + "/" + file;
  auto& models = Models();
  // The copy returned holds the same pointers, so a change made to the mesh or texture shows for
  // everyone sharing it.
  if (auto it = models.find(path); it != models.end()) return it->second;
  std::ifstream in(path, std::ios::binary);
  LoadedModel model;
  if (!in) {
    Debug::LogError(engine::LogTag{"Render"}, fmt::format("model \"{}\" is missing; drawing nothing", file));
  } else {
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error, textureError;
    model = ReadModelGlb(bytes, &error, &textureError);
    if (!model.mesh)
      Debug::LogError(engine::LogTag{"Render"},
                      fmt::format("model \"{}\" cannot be read ({}); drawing nothing", file, error));
    else if (!textureError.empty())
      Debug::LogError(
          engine::LogTag{"Render"},
          fmt::format("model \"{}\" has an image that cannot be read ({}); drawing it white", file, textureError));
    // The file's path replaces the name taken from the image inside the binary.
    if (model.texture) model.texture->SetName(file);
  }
  // Failures get an empty mesh and are stored like any other result. Callers therefore need no
  // null check on the mesh, and a bad file is neither read nor logged again until Clear.
  if (!model.mesh) model = {std::make_shared<Mesh>(), nullptr};
  models.emplace(path, model);
  return model;
}

// Drops only the library's own references. Meshes and textures still held elsewhere live on, and
// the next request reads the file into new objects that are not shared with them.
void ModelLibrary::Clear() {
  std::lock_guard lock(g_modelsMutex);
  Models().clear();
}

}  // namespace engine::render
