/*
 * Checks what a quality level does to the picture: first in whole rendered frames at Low and
 * Ultra, then in the level-of-detail slots that a controller rearranges. Both fixtures share
 * Change, which starts the asynchronous switch and turns frames until it has finished. The picture
 * test needs a GL context, while the controller tests only inspect objects and their active
 * states. The shipped presets are loaded through a shared instance, which the base fixture unloads
 * after each test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/lod_group.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/types.h"
#include "engine/sdk/device/device_info.h"
#include "engine/testing/world_fixture.h"
#include "services/quality/device_quality_resolver.h"
#include "services/quality/local_dynamic_quality_data.h"
#include "services/quality/lod_group_quality_controller.h"
#include "services/quality/types.h"

namespace services::quality {
namespace {

using namespace engine;
using namespace engine::render;
namespace golden = engine::render::testing;

// The parent is attached before the position is set, and AddCar passes a position that already
// contains the car's own, so it is meant in world space. The mesh may be null when the caller sets
// a model afterwards.
Renderer* AddRenderer(const char* name, std::shared_ptr<Mesh> mesh, const Vector3& at, const Color& color,
                      Transform* parent = nullptr) {
  auto* go = GameObject::Create(name);
  if (parent) go->GetTransform()->SetParent(parent);
  go->GetTransform()->SetPosition(at);
  auto* r = go->AddComponent<Renderer>();
  r->SetMesh(std::move(mesh));
  MaterialPropertyBlock block;
  block.SetColor("_Color", color);
  r->SetPropertyBlock(block);
  return r;
}

class QualityFixture : public engine::testing::WorldFixture {
 protected:
  QualityFixture() {
    RegisterQualityTypes();
    RegisterRenderTypes();
    // Without a flag service and an event sink the tests depend on the shipped data alone.
    DeviceQualityResolver::SetServices(nullptr, nullptr);
  }
  ~QualityFixture() override { LocalDynamicQualityData::Unload(); }
  // The loop is limited, so a switch that never ends fails here instead of hanging. A failed
  // ASSERT leaves only this helper, and the calling test goes on.
  void Change(QualityLevel level) {
    auto task = DeviceQualityResolver::ChangeGraphicsAsync(level);
    for (int i = 0; i < 100000 && !task.IsCompleted(); ++i) {
      Frames(1);
      std::this_thread::yield();
    }
    ASSERT_TRUE(task.IsCompleted());
    task.Result();
  }
  // A car of the shipped models at three levels of detail, in one group.
  LODGroup* AddCar(const char* model, const Vector3& at, const Color& paint) {
    auto* car = GameObject::Create(model);
    car->GetTransform()->SetPosition(at);
    std::vector<LOD> lods;
    // The shares fall from the finest level to the coarsest, one for each file.
    const float shares[] = {0.25f, 0.08f, 0.01f};
    for (int i = 0; i < 3; ++i) {
      // For the Hatchback's finest body this gives "cars/Hatchback/Hatchback_Body_LOD0.glb". The
      // name is put together by hand in the pattern of CarModelPath in the content generator, so
      // the two have to change together.
      const std::string file = std::string("cars/") + model + "/" + model + "_Body_LOD" + std::to_string(i) + ".glb";
      Renderer* r = AddRenderer(model, nullptr, at + Vector3(0, 0.8f, 0), paint, car->GetTransform());
      r->SetModel(ModelLibrary::GetModel(file));  // painted, as the game shows it
      lods.push_back({shares[i], {Ref<Renderer>(r)}});
    }
    auto* group = car->AddComponent<LODGroup>();
    group->SetLODs(std::move(lods));
    return group;
  }
};

// The same race-like frame at Low and at Ultra: Low draws no shadows and every car at its
// coarsest level; Ultra throws the sun's four cascades and shows the finest bodies.
class QualityPictureTest : public QualityFixture {
 protected:
  void BuildScene() {
    AddRenderer("Ground", Mesh::Plane(200, 200), {0, 0, 0}, Color(0.35f, 0.55f, 0.3f));
    // The road lies 0.02 above the ground plane. At equal height the two surfaces would compete
    // for the same depth and flicker.
    AddRenderer("Road", Mesh::Ribbon({{0, 0.02f, -20}, {0, 0.02f, 40}, {6, 0.02f, 80}}, 9.0f), {0, 0, 0},
                Color(0.27f, 0.27f, 0.3f));
    // Only this group is kept, because the test reads which level of detail it was drawn with.
    near = AddCar("Hatchback", {0, 0, 0}, Color(0.85f, 0.1f, 0.1f));
    AddCar("Muscle", {-3.2f, 0, 9}, Color(0.95f, 0.95f, 0.95f));
    AddCar("SuperGT", {2.8f, 0, 16}, Color(0.15f, 0.3f, 0.9f));
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag(camera::Camera::MainCameraTag);
    cam->GetTransform()->SetPosition({-1.5f, 2.6f, -6.5f});
    // The direction is target minus camera position, here (2.1, -2.0, 14.5): ahead, slightly to
    // the right and down onto the cars.
    cam->GetTransform()->SetRotation(Quat::LookRotation(Vector3(0.6f, 0.6f, 8) - Vector3(-1.5f, 2.6f, -6.5f)));
    cam->AddComponent<camera::Camera>();
    auto* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({38, -55, 0});
    sun->AddComponent<Light>();
  }
  LODGroup* near = nullptr;
};

TEST_F(QualityPictureTest, LowAndUltraDifferWhereShadowsFallAndInTheCarsDetail) {
  SKIP_WITHOUT_GL();
  BuildScene();
  Change(QualityLevel::Low);
  // Change writes the preset's own scale, so this must follow each Change. Set earlier, it would
  // be overwritten and the two frames could not be compared pixel by pixel.
  world->GetExtension<RenderPipelineSettings>().renderScale = 1.0f;  // the same picture size for both
  auto low = golden::RenderFrame(*world, 320, 180);
  auto& system = World::Current().GetExtension<RenderSystem>();
  // These counters describe the last frame drawn, so they are read after RenderFrame and before
  // the next switch.
  EXPECT_FALSE(system.ShadowsLastFrame().Enabled());
  EXPECT_EQ(system.ShadowDrawCallsLastFrame(), 0);
  // The Hatchback stands right before the camera and would normally show its finest body. Level 2
  // here comes from the limit that Low sets.
  EXPECT_EQ(near->CurrentLod(), 2);
  Change(QualityLevel::Ultra);
  world->GetExtension<RenderPipelineSettings>().renderScale = 1.0f;
  auto ultra = golden::RenderFrame(*world, 320, 180);
  EXPECT_EQ(system.ShadowsLastFrame().cascadeCount, 4);
  EXPECT_EQ(system.ShadowsLastFrame().resolution, 4096);
  EXPECT_EQ(near->CurrentLod(), 0);
  // Both frames are dereferenced below, so a missing one has to end the test here.
  ASSERT_TRUE(low && ultra);
  int darker = 0;
  // Compares the green channel and counts a pixel when Ultra is more than 12 steps darker. With
  // 140 at Low, a value of 120 counts (132 < 140) and 130 does not (142). The margin keeps small
  // shading differences out of the count.
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) darker += ultra->At(x, y)[1] + 12 < low->At(x, y)[1];
  EXPECT_GT(darker, 200) << "Ultra's shadows darken the road and ground beside the cars";
  EXPECT_TRUE(golden::MatchesGolden(*low, "services/quality/tests/golden/quality_low.png"));
  EXPECT_TRUE(golden::MatchesGolden(*ultra, "services/quality/tests/golden/quality_ultra.png"));
}

// A controller over a group of three levels (one renderer each, a fourth renderer on level 0).
class LodQualityControllerTest : public QualityFixture {
 protected:
  void SetUp() override {
    // High is applied before a controller exists. The tests give High no skip, so each of them
    // starts from the authored slots.
    Change(QualityLevel::High);
    auto* car = GameObject::Create("Car");
    std::vector<LOD> lods;
    for (int i = 0; i < 3; ++i) {
      levels[i] = AddRenderer("Lod", Mesh::Box({1.8f, 1.4f, 4}), {0, 0, 0}, Color::White(), car->GetTransform());
      // The shares come out as 0.5, 0.25 and about 0.167, falling as the levels get coarser.
      lods.push_back({0.5f / static_cast<float>(i + 1), {Ref<Renderer>(levels[i])}});
    }
    extra = AddRenderer("Mirror", Mesh::Box({0.2f, 0.2f, 0.1f}), {0, 1, 0}, Color::White(), car->GetTransform());
    // A second renderer on level 0 shows whether a skip handles everything on a level or just its
    // first renderer.
    lods[0].renderers.push_back(Ref<Renderer>(extra));
    group = car->AddComponent<LODGroup>();
    group->SetLODs(lods);
    authored = lods;
    holder = GameObject::Create("Controller");
  }
  LODGroupQualityController* AddController(std::map<QualityLevel, int> active, bool withGroup = true) {
    // Filling the fields while the object is inactive means the controller finds its group,
    // definition and presets complete when SetActive(true) brings it to life.
    holder->SetActive(false);  // fields first, then creation, as a loaded object has them
    auto* c = holder->AddComponent<LODGroupQualityController>();
    if (withGroup) c->SetLodGroup(group);
    auto& def = c->Definition();
    def.lodCount = 3;
    for (int i = 0; i < 3; ++i) def.lods.push_back({i, Ref<Renderer>(levels[i])});
    // A level may be listed more than once; this second row for level 0 ties the mirror to the
    // finest level.
    def.lods.push_back({0, Ref<Renderer>(extra)});
    // The number is how many of the finest levels to skip. A quality level that is not in the map
    // skips none.
    for (auto [level, k] : active) c->GetPresets().Set(level, LodPreset{k});
    holder->SetActive(true);
    return c;
  }
  // The renderers of each of the group's slots.
  std::vector<std::vector<Renderer*>> Slots() const {
    std::vector<std::vector<Renderer*>> out;
    for (const LOD& lod : group->GetLODs()) {
      out.emplace_back();
      // Raw pointers are collected so that slots compare by identity, not by name or mesh.
      for (const auto& r : lod.renderers) out.back().push_back(r.Get());
    }
    return out;
  }
  Renderer* levels[3] = {};
  Renderer* extra = nullptr;
  LODGroup* group = nullptr;
  GameObject* holder = nullptr;
  std::vector<LOD> authored;
};

TEST_F(LodQualityControllerTest, SkippingTheFinestLevelRepeatsTheCoarsestAndHidesLevelZero) {
  AddController({{QualityLevel::Low, 1}});
  ASSERT_EQ(Slots(), (std::vector<std::vector<Renderer*>>{{levels[0], extra}, {levels[1]}, {levels[2]}}))
      << "High skips nothing";
  Change(QualityLevel::Low);
  // The group keeps its three slots. With a skip of 1, slot i shows level i + 1, held at 2, so the
  // slots read 1, 2, 2.
  EXPECT_EQ(Slots(), (std::vector<std::vector<Renderer*>>{{levels[1]}, {levels[2]}, {levels[2]}}));
  EXPECT_FALSE(levels[0]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(extra->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(levels[1]->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(levels[2]->GetGameObject()->ActiveSelf());
  // Back to a level that skips nothing: the authored levels and active states return.
  Change(QualityLevel::Ultra);
  EXPECT_EQ(Slots(), (std::vector<std::vector<Renderer*>>{{levels[0], extra}, {levels[1]}, {levels[2]}}));
  EXPECT_TRUE(levels[0]->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(extra->GetGameObject()->ActiveSelf());
}

TEST_F(LodQualityControllerTest, ALevelWithTheSameSkipChangesNothing) {
  auto* c = AddController({{QualityLevel::Low, 1}, {QualityLevel::Medium, 1}});
  Change(QualityLevel::Low);
  ASSERT_EQ(c->AppliedLod(), 1);
  // If the controller applied the equal skip again, it would switch this object back on, and the
  // check below would fail.
  levels[1]->GetGameObject()->SetActive(false);  // changed in between: left as it is
  Change(QualityLevel::Medium);
  EXPECT_FALSE(levels[1]->GetGameObject()->ActiveSelf());
}

TEST_F(LodQualityControllerTest, WithoutAGroupQualityChangesAreIgnored) {
  auto* c = AddController({{QualityLevel::Low, 2}}, false);
  Change(QualityLevel::Low);
  // Low asks for a skip of 2, but without a group nothing is applied, and the renderers stay
  // active as well.
  EXPECT_EQ(c->AppliedLod(), 0);
  EXPECT_TRUE(levels[0]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Slots().size(), 3u);
}

// A skip beyond the group's levels would leave every slot empty and switch the car off: it is
// held to the coarsest level, with one line saying so.
TEST_F(LodQualityControllerTest, ASkipPastTheLastLevelIsHeldToTheCoarsest) {
  // With three levels the valid skips are 0 to 2, so 3 and 7 become 2 and -2 becomes 0.
  for (int bad : {3, 7, -2}) {
    auto* c = AddController({{QualityLevel::Low, bad}});
    Change(QualityLevel::Low);
    if (bad < 0) {
      EXPECT_EQ(c->AppliedLod(), 0);
      EXPECT_EQ(Slots()[0], (std::vector<Renderer*>{levels[0], extra}));
    } else {
      EXPECT_EQ(c->AppliedLod(), 2) << bad;
      EXPECT_EQ(Slots(), (std::vector<std::vector<Renderer*>>{{levels[2]}, {levels[2]}, {levels[2]}})) << bad;
      EXPECT_TRUE(levels[2]->GetGameObject()->ActiveSelf());
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "is outside the group's 3 levels")) << bad;
    // Going back to High restores the authored slots, so the next round's controller starts from
    // an unchanged group.
    Change(QualityLevel::High);
    // The old controller is switched off and destroyed, and a new holder made, so that only one
    // controller works on the group at a time.
    c->GetGameObject()->SetActive(false);
    holder = GameObject::Create("Controller");
    Object::DestroyImmediate(c);
  }
}

}  // namespace
}  // namespace services::quality
