#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/assets/addressables.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/model.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/texture.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

using namespace engine;
using namespace engine::render;
using namespace render_test;
namespace golden = engine::render::testing;

namespace {

class GlRenderTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override { RegisterRenderTypes(); }
  GlRenderBackend& Gl() { return *World::Current().GetExtension<RenderSystem>().BackendAs<GlRenderBackend>(); }
  static const std::uint8_t* Pixel(const Image& image, int x, int y) { return image.At(x, y); }
  // Channels within a few levels of what is expected.
  static void ExpectNear(const std::uint8_t* p, int r, int g, int b, int slack = 6) {
    EXPECT_NEAR(p[0], r, slack);
    EXPECT_NEAR(p[1], g, slack);
    EXPECT_NEAR(p[2], b, slack);
  }
  // Three tiles painted with `picture` under `material`, seen from above: two copies of one
  // model file (one instanced call) and one of a second file of the same bytes, drawn alone.
  // `check` gets each tile's left and right half as they came out.
  void DrawPictureTiles(const Image& picture, Material& material,
                        const std::function<void(const std::uint8_t* pixel, bool left)>& check) {
    ModelLibrary::Clear();
    assets::Addressables::SetContentRoot(dataDir.Str());
    const auto bytes = WriteModelGlb({{"Tile", Mesh::Plane(2, 2), Color::White()}}, &picture);
    for (const char* file : {"Tile.glb", "Solo.glb"})
      engine::testing::WriteFile(dataDir.Path() / file, std::string(bytes.begin(), bytes.end()));
    auto* cam = AddCamera({0, 9, 0}, {0, 0, 0.0001f});
    AddSun({90, 0, 0})->SetIntensity(1.0f);
    const float spots[] = {-3.0f, 0.0f, 3.0f};
    for (float x : spots) {
      auto* tile = GameObject::Create("Tile");
      tile->GetTransform()->SetPosition({x, 0, x == 0.0f ? 3.0f : 0.0f});
      auto* r = tile->AddComponent<Renderer>();
      r->SetMeshShape(MeshShape::Parse(x == 0.0f ? "model Solo.glb" : "model Tile.glb"));
      r->SetSharedMaterial(&material);
    }
    auto image = golden::RenderFrame(*world, 160, 160);
    ASSERT_TRUE(image);
    EXPECT_EQ(World::Current().GetExtension<RenderSystem>().DrawCallsLastFrame(), 2) << "the two copies, the one alone";
    for (float x : spots) {
      const float z = x == 0.0f ? 3.0f : 0.0f;
      for (const float side : {-0.5f, 0.5f}) {
        const Vector3 screen = cam->WorldToScreenPoint({x + side, 0, z});
        const int px = static_cast<int>(screen.x), py = 160 - 1 - static_cast<int>(screen.y);
        SCOPED_TRACE(::testing::Message() << "tile at " << x << ", " << (side < 0 ? "left" : "right") << " half");
        check(Pixel(*image, px, py), side < 0);
      }
    }
    ModelLibrary::Clear();
  }
};

TEST_F(GlRenderTest, NamesTheDeviceAndSavesAScreenshot) {
  SKIP_WITHOUT_GL();
  EXPECT_NE(World::Current().GetExtension<RenderSystem>().GraphicsVendor(), "-");
  EXPECT_NE(World::Current().GetExtension<RenderSystem>().GraphicsRenderer(), "-");
  BuildStreetScene();
  golden::RenderFrame(*world, 64, 48);
  const std::string path = dataDir.Str() + "/shot.png";
  ASSERT_TRUE(World::Current().GetExtension<RenderSystem>().SaveScreenshot(path));
  auto back = ReadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 64);
  EXPECT_EQ(back->height, 48);
  EXPECT_EQ(back->rgba, World::Current().GetExtension<RenderSystem>().ReadPixels()->rgba);
}

TEST_F(GlRenderTest, WithoutACameraTheScreenIsSky) {
  SKIP_WITHOUT_GL();
  AddShape("Car", Mesh::Box({100, 100, 100}), {0, 0, 0}, Color::Red());
  auto image = golden::RenderFrame(*world, 16, 16);
  ASSERT_TRUE(image);
  ExpectNear(Pixel(*image, 8, 8), 92, 140, 199, 2);
}

// The renderer's projection agrees with the camera's world-to-screen maths.
TEST_F(GlRenderTest, ThingsAppearWhereTheCameraSaysTheyAre) {
  SKIP_WITHOUT_GL();
  auto* cam = AddCamera({2, 3, -6}, {1, 0, 4});
  cam->SetFarClipPlane(200);
  AddSun({90, 0, 0});  // straight down: flat tops catch full light
  world->GetExtension<RenderPipelineSettings>();
  const Vector3 spots[] = {{-2, 0.5f, 4}, {3, 0.5f, 8}, {1, 0.5f, 1}};
  for (const Vector3& at : spots) AddShape("Marker", Mesh::Box({0.6f, 1, 0.6f}), at, Color(1, 1, 0));
  auto image = golden::RenderFrame(*world, 200, 120);
  ASSERT_TRUE(image);
  for (const Vector3& at : spots) {
    const Vector3 top = at + Vector3(0, 0.5f, 0);  // the lit top face's centre
    const Vector3 screen = cam->WorldToScreenPoint(top);
    const int x = static_cast<int>(screen.x), y = 120 - 1 - static_cast<int>(screen.y);  // screen y runs up
    SCOPED_TRACE(::testing::Message() << "marker at " << at.x << "," << at.z << " -> pixel " << x << "," << y);
    const std::uint8_t* p = Pixel(*image, x, y);
    EXPECT_GT(p[0], 200);
    EXPECT_GT(p[1], 200);
    EXPECT_LT(p[2], 60);
  }
}

TEST_F(GlRenderTest, RenderScaleShrinksTheWorldOnly) {
  SKIP_WITHOUT_GL();
  BuildStreetScene();
  auto& settings = world->GetExtension<RenderPipelineSettings>();
  settings.renderScale = 0.25f;
  auto image = golden::RenderFrame(*world, 320, 180);
  ASSERT_TRUE(image);
  EXPECT_EQ(Gl().WorldResolution(), (std::pair<int, int>{80, 45}));
  EXPECT_EQ(image->width, 320);  // the picture keeps the screen's size
  settings.renderScale = 1.0f;
  golden::RenderFrame(*world, 320, 180);
  EXPECT_EQ(Gl().WorldResolution(), (std::pair<int, int>{320, 180}));
}

// A texture whose levels have different colours shows which level is sampled.
TEST_F(GlRenderTest, MaterialTextureIsSampledWithTheMipLimit) {
  SKIP_WITHOUT_GL();
  AddCamera({0, 5, 0}, {0, 0, 0.0001f});
  auto sun = AddSun({90, 0, 0});
  sun->SetIntensity(1.0f);
  Texture checker("Checker");
  std::vector<std::uint8_t> px(64 * 64 * 4);
  for (int i = 0; i < 64 * 64; ++i) {
    const bool dark = ((i % 64) / 8 + (i / 64) / 8) % 2 == 0;
    px[i * 4 + 0] = dark ? 0 : 255;
    px[i * 4 + 1] = dark ? 0 : 255;
    px[i * 4 + 2] = dark ? 0 : 255;
    px[i * 4 + 3] = 255;
  }
  ASSERT_TRUE(checker.SetPixels(64, 64, px));
  Material mat("Ground");
  mat.SetColor("_BaseColor", Color::White());
  mat.SetTexture("_MainTex", &checker);
  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<Renderer>()->SetMesh(Mesh::Plane(20, 20));
  ground->GetComponent<Renderer>()->SetSharedMaterial(&mat);

  auto full = golden::RenderFrame(*world, 64, 64);
  ASSERT_TRUE(full);
  EXPECT_EQ(Gl().LastTextureBaseLevel(), 0);
  int minLevel = 255, maxLevel = 0;
  for (int x = 20; x < 44; ++x) {
    minLevel = std::min<int>(minLevel, Pixel(*full, x, 22)[0]);
    maxLevel = std::max<int>(maxLevel, Pixel(*full, x, 22)[0]);
  }
  EXPECT_GT(maxLevel - minLevel, 150);  // the checker shows

  world->GetExtension<RenderPipelineSettings>().textureMipLimit = 10;  // beyond the chain: its last level
  auto limited = golden::RenderFrame(*world, 64, 64);
  ASSERT_TRUE(limited);
  EXPECT_EQ(Gl().LastTextureBaseLevel(), 6);  // 64 px: levels 0..6
  for (int x = 20; x < 44; ++x) EXPECT_NEAR(Pixel(*limited, x, 22)[0], Pixel(*limited, 32, 22)[0], 3);
}

// A model file's picture reaches the screen, drawn alone and as copies in one instanced call:
// its left half red, its right half blue, under a white material.
TEST_F(GlRenderTest, AModelsPictureIsDrawnAloneAndInstanced) {
  SKIP_WITHOUT_GL();
  Image picture(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = picture.At(x, y);
      p[0] = x < 4 ? 230 : 20;
      p[1] = 20;
      p[2] = x < 4 ? 20 : 230;
      p[3] = 255;
    }
  Material white("White");
  white.SetColor("_BaseColor", Color::White());
  DrawPictureTiles(picture, white, [](const std::uint8_t* p, bool left) {
    if (left) EXPECT_GT(p[0], p[2] + 100);
    else EXPECT_GT(p[2], p[0] + 100);
  });
}

// A model's picture says by its alpha where the material's colour paints it: under a green
// material the painted half turns green, the other half (glass, lamps) keeps its own grey, drawn
// alone and instanced alike.
TEST_F(GlRenderTest, AModelsPictureKeepsItsOwnColoursWhereItsAlphaSaysSo) {
  SKIP_WITHOUT_GL();
  Image picture(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = picture.At(x, y);
      p[0] = p[1] = p[2] = 200;
      p[3] = x < 4 ? 255 : 0;
    }
  Material green("Green");
  green.SetColor("_BaseColor", Color(0.1f, 0.9f, 0.1f));
  DrawPictureTiles(picture, green, [](const std::uint8_t* p, bool left) {
    if (left) {
      EXPECT_GT(p[1], p[0] + 100);
    } else {
      EXPECT_NEAR(p[0], p[1], 12);
      EXPECT_GT(p[0], 60);
    }
    EXPECT_EQ(p[3], 255) << "the mask is no coverage: the picture stays opaque";
  });
}

TEST_F(GlRenderTest, InterfaceTexturesUploadAgainWhenTheirVersionChanges) {
  SKIP_WITHOUT_GL();
  UiTexture tex;
  tex.id = 3;
  tex.width = tex.height = 2;
  tex.version = 1;
  tex.pixels.assign(16, 0);
  for (int i = 0; i < 4; ++i) tex.pixels[i * 4] = 255, tex.pixels[i * 4 + 3] = 255;  // red
  UiDrawList list;
  list.textures.push_back(&tex);
  list.AddQuad(0, 0, 32, 32, 0xFFFFFFFF);
  AddCommand(list, 0, 3);
  World::Current().GetExtension<RenderSystem>().SetUiDrawList(&list);
  auto first = golden::RenderFrame(*world, 32, 32);
  ASSERT_TRUE(first);
  ExpectNear(Pixel(*first, 16, 16), 255, 0, 0, 1);

  for (int i = 0; i < 4; ++i) tex.pixels[i * 4] = 0, tex.pixels[i * 4 + 2] = 255;  // blue, same version
  auto stale = golden::RenderFrame(*world, 32, 32);
  ExpectNear(Pixel(*stale, 16, 16), 255, 0, 0, 1);
  tex.version = 2;
  auto fresh = golden::RenderFrame(*world, 32, 32);
  ExpectNear(Pixel(*fresh, 16, 16), 0, 0, 255, 1);
  EXPECT_EQ(Gl().UiTextureCount(), 1u);
  World::Current().GetExtension<RenderSystem>().SetUiDrawList(nullptr);
}

TEST_F(GlRenderTest, BrokenInterfaceCommandsAreSkippedWithOneLine) {
  SKIP_WITHOUT_GL();
  UiDrawList list;
  list.AddQuad(0, 0, 16, 32, 0xFF0000FF);
  AddCommand(list, 0, 0);
  list.commands.push_back({0, 0, 600});  // past the indices
  list.indices.insert(list.indices.end(), {0, 1, 99});
  list.commands.push_back({0, 6, 3});   // names a vertex the list lacks
  list.commands.push_back({42, 0, 6});  // a texture the list does not carry: drawn white
  World::Current().GetExtension<RenderSystem>().SetUiDrawList(&list);
  auto image = golden::RenderFrame(*world, 32, 32);
  golden::RenderFrame(*world, 32, 32);
  World::Current().GetExtension<RenderSystem>().SetUiDrawList(nullptr);
  ASSERT_TRUE(image);
  ExpectNear(Pixel(*image, 8, 16), 255, 0, 0, 1);      // vertex colour over white
  ExpectNear(Pixel(*image, 24, 16), 92, 140, 199, 2);  // sky where nothing was drawn
  EXPECT_EQ(log.CountContaining("reaches outside its list"), 1);
  EXPECT_EQ(log.CountContaining("interface texture 42 is missing"), 1);
}

}  // namespace
