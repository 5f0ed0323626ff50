/*
 * Loads prefab JSON whose renderers name their materials by address, by inline colour or not at
 * all, and checks what ends up in each slot. The fixture writes a small content tree into its data
 * directory and makes that the Addressables root, so an address resolves through catalog.json to a
 * material file. The tests then go from JSON to prefab, to instantiated objects, to the shared
 * materials of their renderers.
 */
#include <gtest/gtest.h>

#include "engine/assets/addressables.h"
#include "engine/assets/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material_asset.h"
#include "engine/render/renderer.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;
using engine::serialization::Json;

namespace {

class RendererContentTest : public engine::testing::WorldFixture {
 protected:
  // The files are on disk before SetContentRoot names their directory, so the catalogue is there
  // whenever it gets read.
  RendererContentTest() {
    RegisterRenderTypes();
    const auto content = dataDir.Path() / "content";
    std::filesystem::create_directories(content / "materials");
    engine::testing::WriteFile(
        content / "materials" / "paint.json",
        R"({"$type": "Engine.Render.MaterialAsset", "color": {"r": 0.9, "g": 0.1, "b": 0.1, "a": 1},
                                   "smoothness": 0.8})");
    engine::testing::WriteFile(content / "materials" / "road.json", R"({"$type": "Engine.Render.MaterialAsset"})");
    engine::testing::WriteFile(content / "catalog.json", R"({"entries": [
      {"address": "Materials/Paint", "file": "materials/paint.json", "type": "DataAsset"}]})");
    assets::Addressables::SetContentRoot(content.string());
  }
};

// Door repeats Body's first two slots so that sharing between renderers can be checked. Body
// spells its type in full and Door uses the short name, so both spellings have to resolve.
constexpr const char* kProp = R"({"name": "Prop", "children": [
  {"name": "Body", "components": [{"$type": "Engine.Render.Renderer", "_mesh": "box 1.8x0.9x4.3", "_materials": [
     {"address": "Materials/Paint"}, {"color": {"r": 0, "g": 0, "b": 1, "a": 1}}, {}]}]},
  {"name": "Door", "components": [{"$type": "Renderer", "_materials": [
     {"address": "Materials/Paint"}, {"color": {"r": 0, "g": 0, "b": 1, "a": 1}}]}]}]})";

// The result of Find is dereferenced at once, so child must name an object that exists under root
// and carries a Renderer.
Renderer* RendererOf(GameObject* root, const char* child) {
  return root->GetTransform()->Find(child)->GetGameObject()->GetComponent<Renderer>();
}

}  // namespace

TEST_F(RendererContentTest, SlotsTakeMaterialsByAddressOrInlineColourSharedAcrossRenderersAndCopies) {
  std::string error;
  auto prefab = assets::Prefab::FromJson(Json::parse(kProp), &error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* prop = prefab->Instantiate();
  Renderer* body = RendererOf(prop, "Body");
  Renderer* door = RendererOf(prop, "Door");
  ASSERT_EQ(body->MaterialCount(), 3);
  EXPECT_NE(body->GetMesh(), nullptr);  // the shape and the slots load together
  EXPECT_EQ(body->SharedMaterialAt(0)->GetColor("_Color"), Color(0.9f, 0.1f, 0.1f, 1));
  EXPECT_FLOAT_EQ(body->SharedMaterialAt(0)->GetFloat("_Smoothness"), 0.8f);
  EXPECT_EQ(body->SharedMaterialAt(1)->GetColor("_Color"), Color::Blue());
  // The empty object still takes a slot, which is why the count above is 3, and it comes out
  // white.
  EXPECT_EQ(body->SharedMaterialAt(2)->GetColor("_Color"), Color::White());
  // The same address or colour is one shared material.
  EXPECT_EQ(body->SharedMaterialAt(0), door->SharedMaterialAt(0));
  // Pointers are compared, not colours: two separate blue materials would fail here.
  EXPECT_EQ(body->SharedMaterialAt(1), door->SharedMaterialAt(1));
  GameObject* copy = GameObject::Instantiate(prop);
  EXPECT_EQ(RendererOf(copy, "Body")->SharedMaterialAt(0), body->SharedMaterialAt(0));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(RendererContentTest, UnknownMaterialIsLoggedAndDrawnWhite) {
  std::string error;
  auto prefab = assets::Prefab::FromJson(
      Json::parse(
          R"({"name": "P", "components": [{"$type": "Renderer", "_materials": [{"address": "Materials/Nope"}]}]})"),
      &error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* p = prefab->Instantiate();
  // An address missing from the catalogue must still fill its slot, so drawing has a material to
  // use.
  Material* m = p->GetComponent<Renderer>()->SharedMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetColor("_Color"), Color::White());
  EXPECT_TRUE(log.Contains(LogType::Error, "Materials/Nope"));
}
