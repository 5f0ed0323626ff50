#include <gtest/gtest.h>

#include <cstring>

#include "engine/assets/addressables.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/renderer.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;

namespace {

std::vector<ModelPart> TwoParts() {
  auto body = Mesh::Box({1.8f, 1.2f, 4.2f});
  auto glass = Mesh::Box({1.0f, 0.4f, 1.0f});
  std::vector<MeshVertex> raised = glass->Vertices();
  for (auto& v : raised) v.position.y += 1.0f;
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
  EXPECT_EQ(mesh->BoundsMin(), Vector3(-0.9f, -0.6f, -2.1f));
  EXPECT_FLOAT_EQ(mesh->BoundsMax().y, 1.2f);
}

TEST(Model, BrokenBytesAreNoModelWithAReason) {
  auto bytes = WriteModelGlb(TwoParts());
  std::vector<std::vector<std::uint8_t>> broken = {
      {},
      {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l', '!'},
      std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)),
  };
  // A binary chunk shorter than the views it holds: the accessors would read past it.
  auto shortChunk = bytes;
  shortChunk.resize(shortChunk.size() - 64);
  broken.push_back(shortChunk);
  for (std::size_t i = 0; i < broken.size(); ++i) {
    SCOPED_TRACE(i);
    std::string error;
    EXPECT_EQ(LoadModelGlb(broken[i], &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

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
  EXPECT_EQ(shape.Build(), first) << "a model is read once and shared";
}

TEST_F(ModelFiles, AMissingOrBrokenModelFileLogsOnceAndDrawsNothing) {
  engine::testing::WriteFile(dataDir.Path() / "broken.glb", "glTF but nothing after");
  for (const char* text : {"model missing.glb", "model broken.glb"}) {
    SCOPED_TRACE(text);
    log.Clear();
    auto mesh = MeshShape::Parse(text).Build();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->Vertices().empty());
    (void)MeshShape::Parse(text).Build();
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
}

TEST(ModelShape, AFileOutsideTheContentFolderIsNoShape) {
  for (const char* text : {"model", "model /etc/passwd", "model ../secret.glb", "model cars/../../x.glb"}) {
    SCOPED_TRACE(text);
    engine::testing::LogCapture log;
    EXPECT_EQ(MeshShape::Parse(text).kind, MeshShape::Kind::None);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
  }
}

}  // namespace
