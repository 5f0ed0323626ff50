/*
 * Checks the generated car and traffic models: that they load, fit their colliders, get simpler
 * with distance and carry suitable pictures. Some tests build content or models in memory with the
 * generator, others read the committed files, so between them they cover both. The helpers at the
 * top collect mesh names from JSON and count triangles; the two before the picture test sample a
 * texture through a part's own coordinates and sum up how light or dark it is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/serialization/content_file.h"
#include "engine/testing/world_fixture.h"
#include "tools/content_gen/car_generator.h"
#include "tools/content_gen/driver_figure.h"
#include "tools/content_gen/content_set.h"
#include "tools/content_gen/model_generator.h"

using namespace engine;
using namespace tools::content_gen;
using engine::serialization::Json;

namespace {

// Every "_mesh" text under a content object, in file order.
void CollectMeshes(const Json& j, std::vector<std::string>& out) {
  // A stack of pointers into the unchanged document replaces recursion, so the nesting depth does
  // not matter.
  std::vector<const Json*> pending{&j};
  while (!pending.empty()) {
    const Json* at = pending.back();
    pending.pop_back();
    if (at->is_object()) {
      if (auto it = at->find("_mesh"); it != at->end() && it->is_string()) out.push_back(it->get<std::string>());
      for (const auto& [k, v] : at->items()) pending.push_back(&v);
    } else if (at->is_array()) {
      for (const auto& v : *at) pending.push_back(&v);
    }
  }
}

std::size_t Triangles(const std::string& file) {
  const std::string bytes = engine::testing::ReadFile(engine::testing::SourceDir() + "/content/" + file);
  std::string error;
  auto mesh = render::LoadModelGlb(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &error);
  EXPECT_NE(mesh, nullptr) << file << ": " << error;
  // Three indices make a triangle. A file that does not load gives 0, which the callers' check for
  // more than 0 also reports.
  return mesh ? mesh->Indices().size() / 3 : 0;
}

using GeneratedModels = engine::testing::WorldFixture;

TEST_F(GeneratedModels, CarsAndTrafficShowModelsThatLoadAndFitTheirBodies) {
  // Counts models over all files, so a part dropped by the generator is noticed. The sum expected
  // below is 4 * 53 + 4 * 7 = 240.
  int models = 0;
  for (const auto& file : BuildContentSet()) {
    if (file.IsBinary()) {
      // Small enough to keep in the repository.
      EXPECT_LT(file.bytes.size(), 300u * 1024u) << file.path;
      continue;
    }
    // With position 0, rfind can match only at the very start, so this is a prefix test.
    if (file.path.rfind("cars/", 0) != 0 && file.path.rfind("traffic/", 0) != 0) continue;
    std::vector<std::string> meshes;
    CollectMeshes(file.json, meshes);
    for (const std::string& text : meshes) {
      if (text.rfind("box", 0) == 0) continue;  // the lamps
      SCOPED_TRACE(file.path + ": " + text);
      const auto shape = render::MeshShape::Parse(text);
      ASSERT_EQ(shape.kind, render::MeshShape::Kind::Model);
      auto mesh = shape.Build();
      ASSERT_NE(mesh, nullptr);
      EXPECT_FALSE(mesh->Vertices().empty());
      ++models;
    }
  }
  // Four cars (three bodies, one a level of detail, four wheels, steering wheel, dashboard, the
  // driver's fourteen bones and the three bones of each of its ten digits) and four traffic
  // models (three bodies and four wheels).
  EXPECT_EQ(models, 4 * (9 + 14 + 30) + 4 * 7);
  EXPECT_EQ(log.Count(LogType::Error), 0);

  // The body model fills the car's collider box.
  for (const CarSpec& car : DefaultCars()) {
    SCOPED_TRACE(car.id);
    auto body = render::ModelLibrary::Get(CarModelPath(car.id, "Body", 0));
    for (int axis = 0; axis < 3; ++axis) {
      // The difference of the bounds is the size and their sum is twice the centre. A body 1.8
      // wide running from -0.9 to 0.9 gives 1.8 and 0.
      EXPECT_NEAR(body->BoundsMax()[axis] - body->BoundsMin()[axis], car.tuning.bodySize[axis], 0.02f);
      EXPECT_NEAR(body->BoundsMax()[axis] + body->BoundsMin()[axis], 0.0f, 0.02f);
    }
    // The driver's hands and digits are placed for the rim of this size.
    auto wheel = render::ModelLibrary::Get(CarModelPath(car.id, "SteeringWheel", 0));
    // The outer edge is the centre line's radius plus half the tube, within 5 mm.
    EXPECT_NEAR(wheel->BoundsMax().x, kSteeringRimRadius + kSteeringRimTube * 0.5f, 0.005f);
  }
}

TEST(GeneratedModelLevels, EachFartherLevelHasFewerTriangles) {
  for (const CarSpec& car : DefaultCars()) {
    for (const char* part : {"Body", "Wheel", "SteeringWheel", "Dashboard"}) {
      SCOPED_TRACE(car.id + " " + part);
      // The largest value lets level 0 pass; from then on each level must have strictly fewer
      // triangles than the one before.
      std::size_t previous = SIZE_MAX;
      for (int lod = 0; lod < kModelLodCount; ++lod) {
        const std::size_t count = Triangles(CarModelPath(car.id, part, lod));
        EXPECT_GT(count, 0u);
        EXPECT_LT(count, previous);
        previous = count;
      }
    }
  }
}

// The picture's colours under each triangle of a part, at ten points spread over it.
std::vector<Color> ColoursUnder(const render::ModelPart& part, const render::Image& picture) {
  std::vector<Color> out;
  const auto& v = part.mesh->Vertices();
  const auto& idx = part.mesh->Indices();
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
    for (int i = 0; i <= 3; ++i)
      for (int j = 0; i + j <= 3; ++j) {
        // The steps of a third with i + j up to 3 give 4 + 3 + 2 + 1 = 10 points, corners and
        // edges included. The weights a, b and 1 - a - b blend the three corners.
        const float a = static_cast<float>(i) / 3.0f, b = static_cast<float>(j) / 3.0f;
        const Vector2 uv = v[idx[t]].uv * a + v[idx[t + 1]].uv * b + v[idx[t + 2]].uv * (1.0f - a - b);
        EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << part.name;
        // A coordinate of exactly 1 would land one past the last pixel: at width 256 it gives 256,
        // which the clamp brings back to 255.
        const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(picture.width)), 0, picture.width - 1);
        const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(picture.height)), 0, picture.height - 1);
        const std::uint8_t* p = picture.At(x, y);
        out.emplace_back(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
      }
  return out;
}

// Shares of the colours that are light (every channel at least 0.75) and dark (none above 0.45).
std::pair<float, float> LightAndDark(const std::vector<Color>& colours) {
  int light = 0, dark = 0;
  for (const Color& c : colours) {
    // The comparison adds 1 or 0. A colour between the two limits counts as neither, so the shares
    // need not add up to 1.
    light += std::min({c.r, c.g, c.b}) >= 0.75f;
    dark += std::max({c.r, c.g, c.b}) <= 0.45f;
  }
  // With no colours the divisor is 1, so both shares are 0 and nothing is divided by zero.
  const auto n = static_cast<float>(std::max<std::size_t>(colours.size(), 1));
  return {static_cast<float>(light) / n, static_cast<float>(dark) / n};
}

// The paint must stay light so the renderer's colour tints it (opponents and the garage's
// colours), glass and trim dark; parts are white so the picture carries the colours.
TEST(GeneratedModelPictures, PaintSamplesLightAndGlassAndTyresDark) {
  for (BodyStyle style : {BodyStyle::Hatch, BodyStyle::Sedan, BodyStyle::Coupe, BodyStyle::Van, BodyStyle::Truck}) {
    for (int lod = 0; lod < kModelLodCount; ++lod) {
      SCOPED_TRACE(::testing::Message() << "style " << static_cast<int>(style) << " level " << lod);
      const PaintedModel body = BodyModel(Vector3(1.8f, 1.4f, 4.4f), style, lod);
      ASSERT_EQ(body.texture.width, kBodyTextureSizes[lod]);
      for (const auto& part : body.parts) {
        EXPECT_EQ(part.color, Color::White()) << part.name;
        const auto [light, dark] = LightAndDark(ColoursUnder(part, body.texture));
        if (part.name == "Paint") {
          EXPECT_GE(light, 0.75f) << part.name;
        } else {
          EXPECT_GE(dark, 0.6f) << part.name;
          // An exact comparison works here, because a count of zero divided by n is exactly 0. A
          // single light sample fails.
          EXPECT_EQ(light, 0.0f) << part.name << " must not sample the paint";
        }
      }
      const PaintedModel wheel = WheelModel(0.34f, 0.25f, lod);
      ASSERT_EQ(wheel.texture.width, kWheelTextureWidths[lod]);
      const auto [tyreLight, tyreDark] = LightAndDark(ColoursUnder(wheel.parts.at(0), wheel.texture));
      EXPECT_GE(tyreDark, 0.6f);
      // A wheel level may consist of the tyre alone, so the rim is checked only where there is a
      // second part.
      if (wheel.parts.size() > 1) {
        const auto [rimLight, rimDark] = LightAndDark(ColoursUnder(wheel.parts.at(1), wheel.texture));
        EXPECT_GE(rimLight, 0.25f) << "the rim's spokes";
        EXPECT_GE(rimDark, 0.05f) << "the gaps between them";
      }
    }
  }
}

TEST_F(GeneratedModels, EveryBodyAndWheelFileCarriesItsPictureAndFinerLevelsLargerOnes) {
  std::vector<std::string> stems;
  for (const CarSpec& car : DefaultCars()) stems.push_back("cars/" + car.id + "/" + car.id + "_");
  for (const auto& entry : std::filesystem::directory_iterator(engine::testing::SourceDir() + "/content/traffic")) {
    const std::string name = entry.path().filename().string();
    // The suffix is 14 characters long. Cutting only 13 keeps the underscore, so
    // "Van_Body_LOD0.glb" becomes "Van_", the same form as the car stems.
    if (name.size() > 14 && name.compare(name.size() - 14, 14, "_Body_LOD0.glb") == 0)
      stems.push_back("traffic/" + name.substr(0, name.size() - 13));
  }
  EXPECT_EQ(stems.size(), 8u);  // four cars, four traffic models
  for (const std::string& stem : stems) {
    for (const char* part : {"Body", "Wheel"}) {
      // Starts afresh for body and wheel, as widths are compared only between levels of the same
      // part.
      int previous = INT32_MAX;
      for (int lod = 0; lod < kModelLodCount; ++lod) {
        const std::string file = stem + part + "_LOD" + std::to_string(lod) + ".glb";
        SCOPED_TRACE(file);
        const render::LoadedModel model = render::ModelLibrary::GetModel(file);
        ASSERT_NE(model.texture, nullptr);
        EXPECT_LT(model.texture->Width(), previous);
        previous = model.texture->Width();
      }
    }
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
