#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/render/lod_group.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;
using namespace render_test;

namespace {

// A car of three levels, 4 m long, at the origin; the camera looks at it from along -z.
class LodGroupTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    camera = AddCamera({0, 0, -10}, {0, 0, 0});
    auto* car = GameObject::Create("Car");
    group = car->AddComponent<LODGroup>();
    std::vector<LOD> lods;
    const float shares[] = {0.5f, 0.2f, 0.05f};
    for (int i = 0; i < 3; ++i) {
      levels[i] =
          AddShape(("Lod" + std::to_string(i)).c_str(), Mesh::Box({1.8f, 1.4f, 4.0f}), {0, 0, 0}, Color::White());
      levels[i]->GetTransform()->SetParent(car->GetTransform());
      lods.push_back({shares[i], {Ref<Renderer>(levels[i])}});
    }
    group->SetLODs(std::move(lods));
  }
  // The levels drawn in the last frame.
  std::vector<int> Drawn() {
    auto& backend = *World::Current().GetExtension<RenderSystem>().BackendAs<NullRenderBackend>();
    std::vector<int> out;
    for (int i = 0; i < 3; ++i)
      if (backend.FindDraw(levels[i])) out.push_back(i);
    return out;
  }
  void CameraAt(float distance) { camera->GetTransform()->SetPosition({0, 0, -distance}); }

  camera::Camera* camera = nullptr;
  LODGroup* group = nullptr;
  Renderer* levels[3] = {};
};

TEST_F(LodGroupTest, OneLevelIsShownBySizeOnScreenAndNoneWhenTooSmall) {
  // 4 m at 60 degrees: the share of the height is 4 / (2 d tan 30).
  struct Case {
    float distance;
    std::vector<int> drawn;
  };
  const Case cases[] = {{3, {0}}, {10, {1}}, {30, {2}}, {200, {}}, {5, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    CameraAt(c.distance);
    Frames(1);
    EXPECT_EQ(Drawn(), c.drawn);
    EXPECT_EQ(group->CurrentLod(), c.drawn.empty() ? -1 : c.drawn[0]);
  }
}

TEST_F(LodGroupTest, ForcedAndPresetLevelsAreClampedToTheGroupsLevels) {
  auto& settings = World::Current().GetExtension<RenderPipelineSettings>();
  CameraAt(3);  // close: level 0 by size
  struct Case {
    int forced;
    int presetFinest;
    int shown;
  };
  const Case cases[] = {{-1, 0, 0}, {1, 0, 1}, {7, 0, 2}, {-1, 1, 1}, {-1, 9, 2}, {0, 2, 2}, {-1, -3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "forced " << c.forced << " preset " << c.presetFinest);
    group->ForceLOD(c.forced);
    settings.maximumLodLevel = c.presetFinest;
    Frames(1);
    EXPECT_EQ(Drawn(), std::vector<int>{c.shown});
  }
}

TEST_F(LodGroupTest, ADisabledGroupOrNewLevelsLeaveNoRendererHidden) {
  CameraAt(30);
  Frames(1);
  ASSERT_EQ(Drawn(), std::vector<int>{2});
  group->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Drawn(), (std::vector<int>{0, 1, 2}));
  group->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Drawn(), std::vector<int>{2});
  group->SetLODs({});
  Frames(1);
  EXPECT_EQ(Drawn(), (std::vector<int>{0, 1, 2}));
}

// A group too small from its first frame (or again after being switched off, or given new
// levels) must hide every level, not leave them all drawn over each other.
TEST_F(LodGroupTest, AGroupTooSmallFromTheStartShowsNothing) {
  CameraAt(200);
  Frames(1);
  EXPECT_EQ(Drawn(), std::vector<int>{});
  group->SetEnabled(false);
  Frames(1);
  group->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Drawn(), std::vector<int>{});
  std::vector<LOD> lods;
  for (int i = 0; i < 3; ++i) lods.push_back({0.5f / static_cast<float>(i + 1), {Ref<Renderer>(levels[i])}});
  group->SetLODs(std::move(lods));
  Frames(1);
  EXPECT_EQ(Drawn(), std::vector<int>{});
  EXPECT_EQ(group->CurrentLod(), -1);
}

// A body shared by the two finer levels stays drawn, once, while the group moves between them,
// and leaves the walked list with the coarsest level; each level's own parts come back when
// their level is shown again.
TEST_F(LodGroupTest, ARendererOfSeveralLevelsIsDrawnOnceWhileAnyOfThemIsShown) {
  Renderer* body = AddShape("Body", Mesh::Box({1.8f, 1.4f, 4.0f}), {0, 0, 0}, Color::White());
  body->GetTransform()->SetParent(group->GetTransform());
  const float shares[] = {0.5f, 0.2f, 0.05f};
  std::vector<LOD> lods;
  for (int i = 0; i < 3; ++i) {
    lods.push_back({shares[i], {Ref<Renderer>(levels[i])}});
    if (i < 2) lods.back().renderers.emplace_back(body);
  }
  group->SetLODs(std::move(lods));
  auto& system = World::Current().GetExtension<RenderSystem>();
  auto& backend = *system.BackendAs<NullRenderBackend>();
  struct Case {
    float distance;
    std::vector<int> drawn;
    bool bodyDrawn;
  };
  const Case cases[] = {{3, {0}, true},  {10, {1}, true},  {3, {0}, true}, {30, {2}, false},
                        {10, {1}, true}, {200, {}, false}, {3, {0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    CameraAt(c.distance);
    Frames(1);
    EXPECT_EQ(Drawn(), c.drawn);
    EXPECT_EQ(backend.FindDraw(body) != nullptr, c.bodyDrawn);
    const auto& walked = system.DrawnRenderers();
    EXPECT_EQ(std::count(walked.begin(), walked.end(), body), c.bodyDrawn ? 1 : 0);
    EXPECT_EQ(walked.size(), c.drawn.size() + (c.bodyDrawn ? 1u : 0u));
  }
}

// The render system leaves a group alone while its share of the screen keeps its level; every
// other change that alters the choice, with neither the camera nor the car moving, is still
// seen on the next frame.
TEST_F(LodGroupTest, ChangesThatMoveNoCameraStillChangeTheLevel) {
  auto& settings = World::Current().GetExtension<RenderPipelineSettings>();
  auto* road = GameObject::Create("Road");
  group->GetTransform()->SetParent(road->GetTransform());
  CameraAt(10);
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> drawn;
  };
  const std::vector<Step> steps = {
      {"at 10 m", [] {}, {1}},
      {"the same frame again", [] {}, {1}},
      {"zoomed in", [&] { camera->SetFieldOfView(20); }, {0}},
      {"zoomed out again", [&] { camera->SetFieldOfView(60); }, {1}},
      {"a smaller size set", [&] { group->SetSize(1); }, {2}},
      {"measured again", [&] { group->SetSize(0); }, {1}},
      {"forced to the last level", [&] { group->ForceLOD(2); }, {2}},
      {"forced the same again", [&] { group->ForceLOD(2); }, {2}},
      {"chosen by size again", [&] { group->ForceLOD(-1); }, {1}},
      {"the preset's finest level", [&] { settings.maximumLodLevel = 2; }, {2}},
      {"the preset back", [&] { settings.maximumLodLevel = 0; }, {1}},
      {"the car moved close",
       [&] {
         group->GetTransform()->SetPosition({0, 0, -7});
       },
       {0}},
      {"its parent moved it far",
       [&] {
         road->GetTransform()->SetPosition({0, 0, 200});
       },
       {}},
      {"its parent moved it back",
       [&] {
         road->GetTransform()->SetPosition({0, 0, 0});
       },
       {0}},
      {"new levels",
       [&] {
         std::vector<LOD> lods;
         for (int i = 0; i < 3; ++i) lods.push_back({2.0f / static_cast<float>(1 << i), {Ref<Renderer>(levels[i])}});
         group->SetLODs(std::move(lods));
       },
       {1}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    Frames(1);
    EXPECT_EQ(Drawn(), step.drawn);
  }
}

// A group measured before its meshes are there (content still loading) measures again each
// frame until it has a size, instead of keeping "too small to show".
TEST_F(LodGroupTest, AGroupWithoutMeshesYetIsMeasuredAgainOnceItHasThem) {
  CameraAt(10);
  auto* van = GameObject::Create("Van");
  auto* part = van->AddComponent<Renderer>();
  auto* vanGroup = van->AddComponent<LODGroup>();
  vanGroup->SetLODs({{0.2f, {Ref<Renderer>(part)}}});
  auto& backend = *World::Current().GetExtension<RenderSystem>().BackendAs<NullRenderBackend>();
  Frames(2);
  EXPECT_EQ(vanGroup->CurrentLod(), -1);
  part->SetMesh(Mesh::Box({1.8f, 1.4f, 4.0f}));
  Frames(1);
  EXPECT_EQ(vanGroup->CurrentLod(), 0);
  EXPECT_NE(backend.FindDraw(part), nullptr);
}

}  // namespace
