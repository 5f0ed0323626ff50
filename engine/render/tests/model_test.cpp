/*
 * Checks models from their bytes up to the drawn frame. Parts are written with WriteModelGlb, read
 * back with LoadModelGlb or ReadModelGlb, then reached as files through MeshShape, ModelLibrary
 * and Renderer. A mesh that cannot be read fails the model, while a picture that cannot be read
 * costs only the texture, which is why the two have separate error strings. The file tests share
 * one library of loaded models, so they empty it around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/assets/addressables.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/types.h"
#include "engine/serialization/json.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;

namespace {

// Two boxes with different colours, so a mix-up of parts shows in the vertices. The glass spans y
// -0.2 to 0.2 as built and 0.8 to 1.2 once raised, which puts it above the body's top at 0.6.
std::vector<ModelPart> TwoParts() {
  auto body = Mesh::Box({1.8f, 1.2f, 4.2f});
  auto glass = Mesh::Box({1.0f, 0.4f, 1.0f});
  std::vector<MeshVertex> raised = glass->Vertices();
  for (auto& v : raised) v.position.y += 1.0f;
  // The positions were changed in a copy, so they must be handed back with the indices for the
  // mesh to take them up.
  glass->SetTriangles(raised, glass->Indices());
  return {{"Paint", body, Color::White()}, {"Glass", glass, Color(0.1f, 0.1f, 0.15f)}};
}

TEST(Model, AWrittenModelReadsBackWithItsTrianglesAndPartColours) {
  const auto parts = TwoParts();
  const auto bytes = WriteModelGlb(parts);
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(std::memcmp(bytes.data(), "glTF", 4), 0);
  EXPECT_EQ(WriteModelGlb(parts), bytes) << "the same parts must give the same bytes (committed content)";

  std::string error;
  auto mesh = LoadModelGlb(bytes, &error);
  ASSERT_NE(mesh, nullptr) << error;
  // Reading joins the parts into one mesh in the order they were written. With 24 vertices in the
  // body, vertex 24 of the result is vertex 0 of the glass, and the part colour has become a
  // colour on each vertex.
  const std::size_t bodyVertices = parts[0].mesh->Vertices().size();
  ASSERT_EQ(mesh->Vertices().size(), bodyVertices + parts[1].mesh->Vertices().size());
  EXPECT_EQ(mesh->Indices().size(), parts[0].mesh->Indices().size() + parts[1].mesh->Indices().size());
  for (std::size_t i = 0; i < mesh->Vertices().size(); ++i) {
    const MeshVertex& got = mesh->Vertices()[i];
    const MeshVertex& want =
        i < bodyVertices ? parts[0].mesh->Vertices()[i] : parts[1].mesh->Vertices()[i - bodyVertices];
    EXPECT_EQ(got.position, want.position);
    EXPECT_EQ(got.normal, want.normal);
    EXPECT_EQ(got.color, i < bodyVertices ? parts[0].color : parts[1].color);
  }
  // The low corner is the body's, half of 1.8 x 1.2 x 4.2; the top below is the raised glass at
  // 1.0 + 0.2.
  EXPECT_EQ(mesh->BoundsMin(), Vector3(-0.9f, -0.6f, -2.1f));
  EXPECT_FLOAT_EQ(mesh->BoundsMax().y, 1.2f);
}

// A picture no two pixels of which are alike, opaque or not.
Image Picture(int w, int h, bool opaque) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Green tells the rows apart and red the columns within a row, so a flipped or shifted
      // picture cannot compare equal. Pixel (3, 2) is 23, 22, 5 with alpha 255, or 131 when not
      // opaque. The small sizes used here keep the alpha from wrapping past 255.
      std::uint8_t* p = image.At(x, y);
      p[0] = static_cast<std::uint8_t>(x * 7 + y);
      p[1] = static_cast<std::uint8_t>(y * 11);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 5);
      p[3] = opaque ? 255 : static_cast<std::uint8_t>(128 + x);
    }
  return image;
}

TEST(Model, AModelWrittenWithAPictureReadsBackWithItsPixels) {
  for (const bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque" : "with alpha");
    const Image picture = Picture(16, 8, opaque);
    const auto bytes = WriteModelGlb(TwoParts(), &picture);
    EXPECT_EQ(WriteModelGlb(TwoParts(), &picture), bytes) << "the same picture must give the same bytes";
    std::string error, textureError;
    const LoadedModel model = ReadModelGlb(bytes, &error, &textureError);
    ASSERT_NE(model.mesh, nullptr) << error;
    EXPECT_EQ(textureError, "");
    ASSERT_NE(model.texture, nullptr);
    EXPECT_EQ(model.texture->Width(), 16);
    EXPECT_EQ(model.texture->Height(), 8);
    // Compared byte for byte, so neither the colours under partial alpha nor the alpha itself may
    // change on the way.
    EXPECT_EQ(model.texture->Pixels(), picture.rgba);
    // The parts keep their own colours under the picture.
    EXPECT_EQ(model.mesh->Vertices().back().color, Color(0.1f, 0.1f, 0.15f));
  }
  std::string error, textureError;
  const LoadedModel plain = ReadModelGlb(WriteModelGlb(TwoParts()), &error, &textureError);
  ASSERT_NE(plain.mesh, nullptr);
  EXPECT_EQ(plain.texture, nullptr) << "a model without a picture samples white";
  EXPECT_EQ(textureError, "");
}

// The model's bytes with the embedded picture spoilt by `spoil` (given the picture's offset).
std::vector<std::uint8_t> WithSpoiltPicture(const std::function<void(std::vector<std::uint8_t>&, std::size_t)>& spoil) {
  const Image picture = Picture(16, 8, true);
  auto bytes = WriteModelGlb(TwoParts(), &picture);
  // The picture is found by the first four bytes of the PNG signature. The offset given to `spoil`
  // counts from the start of the whole model, so offset + 1 is the letter P.
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G'};
  const auto at = std::search(bytes.begin(), bytes.end(), std::begin(signature), std::end(signature));
  EXPECT_NE(at, bytes.end());
  spoil(bytes, static_cast<std::size_t>(at - bytes.begin()));
  return bytes;
}

TEST(Model, APictureThatCannotBeReadLeavesTheMeshWithoutATexture) {
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"not a PNG", WithSpoiltPicture([](auto& b, std::size_t at) { b[at + 1] = 'X'; })},
      // Past the header: the pixel data no longer matches its check sum.
      {"damaged", WithSpoiltPicture([](auto& b, std::size_t at) {
         // The PNG signature and header chunk take 8 + 25 = 33 bytes, so the size and format can
         // still be read and the fault turns up only later in the picture.
         for (std::size_t k = at + 40; k < at + 48; ++k) b[k] ^= 0x5A;
       })},
  };
  // `what` does double duty: it labels the case and is also the wording that the texture error
  // must contain.
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    std::string error, textureError;
    const LoadedModel model = ReadModelGlb(bytes, &error, &textureError);
    ASSERT_NE(model.mesh, nullptr) << error;
    EXPECT_FALSE(model.mesh->Vertices().empty());
    EXPECT_EQ(model.texture, nullptr);
    EXPECT_NE(textureError.find(what), std::string::npos) << textureError;
  }
}

// A glTF binary with its JSON rewritten by `edit`, its binary chunk kept.
std::vector<std::uint8_t> WithJson(const std::vector<std::uint8_t>& glb,
                                   const std::function<void(serialization::Json&)>& edit) {
  // A binary glTF opens with 12 bytes of file header and 8 bytes of chunk header. The JSON length
  // is therefore at byte 12 and the JSON text starts at byte 20.
  std::uint32_t jsonLength = 0;
  std::memcpy(&jsonLength, glb.data() + 12, 4);
  auto json = serialization::Json::parse(glb.begin() + 20, glb.begin() + 20 + jsonLength);
  edit(json);
  // Chunks must end on a multiple of four bytes, and JSON is filled up with spaces: 61 characters
  // become 64. The padded size is the one written in the header.
  std::string text = json.dump();
  while (text.size() % 4 != 0) text += ' ';
  // Lengths are stored low byte first, so 300 becomes 44, 1, 0, 0.
  auto word = [](std::uint32_t w) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
                                     static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 24)};
  };
  // This takes the binary chunk together with its own 8 byte header, so it can be appended
  // unchanged.
  const std::vector<std::uint8_t> bin(glb.begin() + 20 + jsonLength, glb.end());
  std::vector<std::uint8_t> out = {'g', 'l', 'T', 'F'};
  // The order is fixed by the format: version, total length, JSON length, chunk type, JSON, binary
  // chunk. The total has to be worked out again because the edit may have changed the JSON's
  // length.
  for (const auto& piece :
       {word(2), word(static_cast<std::uint32_t>(12 + 8 + text.size() + bin.size())),
        word(static_cast<std::uint32_t>(text.size())), std::vector<std::uint8_t>{'J', 'S', 'O', 'N'},
        std::vector<std::uint8_t>(text.begin(), text.end()), bin})
    out.insert(out.end(), piece.begin(), piece.end());
  return out;
}

// A model is one file: a buffer or an image naming another file on the disk is not read.
TEST(Model, AModelReadsNoOtherFile) {
  engine::testing::TempDir dir;
  const Image picture = Picture(4, 4, true);
  // A real picture goes on the disk, so a refusal cannot be put down to a missing or unreadable
  // file.
  const auto png = EncodePng(picture);
  engine::testing::WriteFile(dir.Path() / "side.png", std::string(png.begin(), png.end()));
  const auto plain = WriteModelGlb(TwoParts());
  // The binary data begins after 12 + 8 bytes, the JSON and another 8 byte chunk header, hence 28
  // + jsonLength below.
  std::uint32_t jsonLength = 0;
  std::memcpy(&jsonLength, plain.data() + 12, 4);
  // The whole binary chunk, copied to a file beside it: a valid buffer, were it read.
  engine::testing::WriteFile(dir.Path() / "side.bin", std::string(plain.begin() + 28 + jsonLength, plain.end()));

  const auto outsideBuffer =
      WithJson(plain, [&](serialization::Json& j) { j["buffers"][0]["uri"] = dir.Str() + "/side.bin"; });
  std::string error;
  // Without its buffer there are no vertices, so the whole model fails. The caller may pass null
  // when it does not want the texture error.
  EXPECT_EQ(ReadModelGlb(outsideBuffer, &error, nullptr).mesh, nullptr);
  EXPECT_FALSE(error.empty());

  const auto outsideImage = WithJson(WriteModelGlb(TwoParts(), &picture), [&](serialization::Json& j) {
    // The whole image entry is replaced, so no reference to the embedded picture is left to fall
    // back on.
    j["images"][0] = {{"uri", dir.Str() + "/side.png"}};
  });
  std::string textureError;
  const LoadedModel model = ReadModelGlb(outsideImage, &error, &textureError);
  ASSERT_NE(model.mesh, nullptr) << error;
  EXPECT_EQ(model.texture, nullptr);
  EXPECT_NE(textureError.find("not in the binary"), std::string::npos) << textureError;
}

TEST(Model, BrokenBytesAreNoModelWithAReason) {
  auto bytes = WriteModelGlb(TwoParts());
  // Nothing at all, twelve bytes of plain text (as long as a file header), and a model cut in
  // half.
  std::vector<std::vector<std::uint8_t>> broken = {
      {},
      {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l', '!'},
      std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)),
  };
  // A binary chunk shorter than the views it holds: the accessors would read past it.
  auto shortChunk = bytes;
  // The lengths written in the file stay as they were, so they now promise 64 bytes more than
  // there are.
  shortChunk.resize(shortChunk.size() - 64);
  broken.push_back(shortChunk);
  for (std::size_t i = 0; i < broken.size(); ++i) {
    SCOPED_TRACE(i);
    std::string error;
    EXPECT_EQ(LoadModelGlb(broken[i], &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// Gives each test a content root in its own data folder. ModelLibrary remembers models by name
// across calls, so it is emptied before the test, to drop what others loaded, and after it, so
// that nothing from this folder is found later.
class ModelFiles : public engine::testing::WorldFixture {
 protected:
  ModelFiles() {
    ModelLibrary::Clear();
    assets::Addressables::SetContentRoot(dataDir.Str());
  }
  ~ModelFiles() override { ModelLibrary::Clear(); }
};

TEST_F(ModelFiles, ARendererShowsAModelFileSharedWithEveryRendererThatNamesIt) {
  const auto bytes = WriteModelGlb(TwoParts());
  std::filesystem::create_directories(dataDir.Path() / "cars");
  engine::testing::WriteFile(dataDir.Path() / "cars/Body.glb", std::string(bytes.begin(), bytes.end()));

  const MeshShape shape = MeshShape::Parse("model cars/Body.glb");
  ASSERT_EQ(shape.kind, MeshShape::Kind::Model);
  EXPECT_EQ(shape.ToString(), "model cars/Body.glb");
  auto first = shape.Build();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->Vertices().empty());
  // The same pointer comes back, so an edit to one renderer's mesh would show on all that name the
  // file.
  EXPECT_EQ(shape.Build(), first) << "a model is read once and shared";
}

TEST_F(ModelFiles, AMissingOrBrokenModelFileLogsOnceAndDrawsNothing) {
  // Starts with the right four letters, so reading gets past them before it fails.
  engine::testing::WriteFile(dataDir.Path() / "broken.glb", "glTF but nothing after");
  for (const char* text : {"model missing.glb", "model broken.glb"}) {
    SCOPED_TRACE(text);
    // Cleared for each file, since the count below is for one file.
    log.Clear();
    auto mesh = MeshShape::Parse(text).Build();
    // A file that fails gives an empty mesh, not null as for text that is no shape, so a renderer
    // can hold it and draw nothing. The failure is remembered as well: the second Build adds no
    // log line.
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->Vertices().empty());
    (void)MeshShape::Parse(text).Build();
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
}

TEST_F(ModelFiles, ARendererOfAModelSamplesItsPictureUnderItsMaterialsAndBlocks) {
  RegisterRenderTypes();
  const Image picture = Picture(8, 8, true);
  const auto bytes = WriteModelGlb(TwoParts(), &picture);
  engine::testing::WriteFile(dataDir.Path() / "Body.glb", std::string(bytes.begin(), bytes.end()));
  const auto plain = WriteModelGlb(TwoParts());
  engine::testing::WriteFile(dataDir.Path() / "Plain.glb", std::string(plain.begin(), plain.end()));
  const int mainTex = Shader::PropertyToID("_MainTex");

  Material paint("Paint");
  auto* a = GameObject::Create("a")->AddComponent<Renderer>();
  auto* b = GameObject::Create("b")->AddComponent<Renderer>();
  a->SetMeshShape(MeshShape::Parse("model Body.glb"));
  b->SetMeshShape(MeshShape::Parse("model Body.glb"));
  a->SetSharedMaterial(&paint);
  b->SetSharedMaterial(&paint);
  ASSERT_NE(a->ModelTexture(), nullptr);
  EXPECT_EQ(a->ModelTexture(), b->ModelTexture()) << "one texture per model file";
  EXPECT_EQ(a->ModelTexture()->Pixels(), picture.rgba);
  // The picture joins when the properties for a material slot are resolved. It is not written into
  // the material, which other renderers may share.
  EXPECT_EQ(a->ResolvedProperties(0).GetTexture(mainTex), a->ModelTexture());
  EXPECT_FALSE(paint.HasTexture(mainTex)) << "the shared material is left as it was";

  // A block replaced, or a car's own copy of its material, keeps the picture.
  MaterialPropertyBlock block;
  // The block is set for the whole renderer and for slot 0. Neither names _MainTex, so neither may
  // hide the model's picture.
  block.SetColor("_Color", Color::Red());
  a->SetPropertyBlock(block);
  a->SetPropertyBlock(block, 0);
  Material* copy = Material::Instantiate(paint);
  a->SetSharedMaterials({copy});
  EXPECT_EQ(a->ResolvedProperties(0).GetTexture(mainTex), a->ModelTexture());
  // A material that names a picture of its own shows that one.
  Texture own("Own", 1, 1);
  // The order of choice is the material's own texture first, then the model's picture, and with
  // neither a null that samples white.
  copy->SetTexture(mainTex, &own);
  EXPECT_EQ(a->ResolvedProperties(0).GetTexture(mainTex), &own);

  // Untextured models and plain meshes sample white.
  b->SetMeshShape(MeshShape::Parse("model Plain.glb"));
  EXPECT_EQ(b->ModelTexture(), nullptr);
  EXPECT_EQ(b->ResolvedProperties(0).GetTexture(mainTex), nullptr);
  // Setting a mesh directly must also let go of the picture that came with the earlier shape.
  a->SetMesh(Mesh::Box({1, 1, 1}));
  EXPECT_EQ(a->ModelTexture(), nullptr);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ModelFiles, AModelWhosePictureCannotBeReadLogsOnceAndDrawsWhite) {
  // The third letter of the signature is changed, so the bytes are no longer taken for a PNG.
  const auto bytes = WithSpoiltPicture([](auto& b, std::size_t at) { b[at + 2] = 'Q'; });
  engine::testing::WriteFile(dataDir.Path() / "Spoilt.glb", std::string(bytes.begin(), bytes.end()));
  // The second round asks for a file already read and must not report it again, hence one error
  // after both.
  for (int i = 0; i < 2; ++i) {
    const LoadedModel model = ModelLibrary::GetModel("Spoilt.glb");
    ASSERT_NE(model.mesh, nullptr);
    EXPECT_FALSE(model.mesh->Vertices().empty()) << "the model is still drawn";
    EXPECT_EQ(model.texture, nullptr);
  }
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_TRUE(log.Contains("Spoilt.glb")) << "the line names the file";
}

// Traffic: cars of one model, each with its own colour on its own copy of the paint, stay one
// instanced call with the model's picture; another model's picture is a call of its own.
TEST_F(ModelFiles, CopiesOfOneTexturedModelAreOneInstancedCall) {
  RegisterRenderTypes();
  for (const char* file : {"Sedan.glb", "Van.glb"}) {
    // The sedan's picture is opaque and the van's is not, so the two files hold different
    // pictures.
    const Image picture = Picture(8, 8, file[0] == 'S');
    const auto bytes = WriteModelGlb(TwoParts(), &picture);
    engine::testing::WriteFile(dataDir.Path() / file, std::string(bytes.begin(), bytes.end()));
  }
  render_test::AddCamera({0, 0, 0}, {0, 0, 1});
  Material paint("Paint");
  for (int i = 0; i < 12; ++i) {
    auto* go = GameObject::Create("car" + std::to_string(i));
    // The cars stand in a line ahead of the camera, from z = 10 to z = 76.
    go->GetTransform()->SetPosition({0, 0, 10.0f + 6.0f * static_cast<float>(i)});
    auto* r = go->AddComponent<Renderer>();
    r->SetMeshShape(MeshShape::Parse(i < 10 ? "model Sedan.glb" : "model Van.glb"));
    Material* own = Material::Instantiate(paint);
    // The ten sedans get red from 0 to 0.9, so no two of them share a colour. The colour must
    // travel with each instance, or every car would need a call of its own.
    own->SetColor("_Color", Color(0.1f * static_cast<float>(i % 10), 0.5f, 0.5f));
    r->SetSharedMaterial(own);
  }
  Frames(1);
  auto& system = World::Current().GetExtension<RenderSystem>();
  // Ten sedans and two vans: twelve renderers with twelve materials, but one call for each model.
  EXPECT_EQ(system.DrawCallsLastFrame(), 2);
  const Texture* sedan = ModelLibrary::GetModel("Sedan.glb").texture.get();
  ASSERT_NE(sedan, nullptr);
  int sedans = 0;
  // The backend lists a draw for each car even where cars share a call, so ten entries are
  // expected here against two calls above. Comparing pointers works because the library hands out
  // one texture per file.
  for (const auto& d : system.BackendAs<NullRenderBackend>()->LastFrameDraws())
    if (d.properties.GetTexture("_MainTex") == sedan) ++sedans;
  EXPECT_EQ(sedans, 10);
}

TEST(ModelShape, AFileOutsideTheContentFolderIsNoShape) {
  // No path, an absolute path, and two that climb out. In the last, the first ".." undoes "cars"
  // and the second leaves the content folder, so looking only at the start of the path would miss
  // it.
  for (const char* text : {"model", "model /etc/passwd", "model ../secret.glb", "model cars/../../x.glb"}) {
    SCOPED_TRACE(text);
    engine::testing::LogCapture log;
    EXPECT_EQ(MeshShape::Parse(text).kind, MeshShape::Kind::None);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
  }
}

}  // namespace
