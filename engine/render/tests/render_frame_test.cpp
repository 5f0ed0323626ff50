/*
 * Runs whole frames against the recording backend and checks what reached it: draw order,
 * instanced calls, the fallback material, the interface list, clamped pipeline values and the list
 * of renderers the frame walks. Tests build a scene with the shared helpers, step it with Frames
 * and then read the record of the last frame, so a change to the scene shows up there after
 * another frame has run. The frame pacing arithmetic is tested on its own, without a world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/frame_pacing.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/types.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

using namespace engine;
using namespace engine::render;
using namespace render_test;

namespace {

class RenderFrameTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override { RegisterRenderTypes(); }
  // Looked up from the current world on each call. The dereference relies on that world running
  // the null backend.
  NullRenderBackend& Backend() { return *World::Current().GetExtension<RenderSystem>().BackendAs<NullRenderBackend>(); }
  // Names in the order the last frame recorded its draws. An instanced call still gives one name
  // per copy, which is what lets the tests check the order inside a batch.
  std::vector<std::string> DrawOrder() {
    std::vector<std::string> names;
    for (const auto& d : Backend().LastFrameDraws()) names.push_back(d.renderer->GetGameObject()->Name());
    return names;
  }
};

TEST_F(RenderFrameTest, OpaqueNearToFarThenTransparentFarToNear) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  Material solid("Solid"), glass("Glass"), overlay("Overlay");
  glass.SetRenderQueue(Material::TransparentQueue + 500);
  overlay.SetRenderQueue(4000);
  auto box = Mesh::Box({1, 1, 1});
  AddShape("glass-near", box, {0, 0, 5}, Color::White(), &glass);
  AddShape("solid-far", box, {0, 0, 30}, Color::White(), &solid);
  AddShape("overlay", box, {0, 0, 1}, Color::White(), &overlay);
  AddShape("glass-far", box, {0, 0, 20}, Color::White(), &glass);
  AddShape("solid-near", box, {0, 0, 3}, Color::White(), &solid);
  Frames(1);
  // Opaque distances rise, 3 then 30, and see-through ones fall, 20, 5, 1. The shapes were added
  // in a mixed order, so creation order cannot produce this list.
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"solid-near", "solid-far", "glass-far", "glass-near", "overlay"}));
}

TEST_F(RenderFrameTest, MeshWithoutMaterialDrawsPlainWithItsBlockColour) {
  AddShape("car", Mesh::CarBody({1.8f, 1.4f, 4.2f}), {0, 0, 0}, Color::Red());
  GameObject::Create("empty")->AddComponent<Renderer>();  // no mesh, no material: nothing
  Frames(1);
  ASSERT_EQ(Backend().LastFrameDraws().size(), 1u);
  const auto& draw = Backend().LastFrameDraws()[0];
  // The fallback is compared by address: it has to be the system's own plain material. The red
  // comes from the renderer's property block, so it reaches the draw without any material being
  // set.
  EXPECT_EQ(draw.material.Get(), &World::Current().GetExtension<RenderSystem>().PlainMaterial());
  EXPECT_EQ(draw.properties.GetColor("_Color"), Color::Red());
}

TEST_F(RenderFrameTest, RendererLoadsItsMeshAndColourFromContent) {
  RegisterRenderTypes();  // again: harmless
  const auto* entry = serialization::TypeRegistry::Instance().Find("Engine.Render.Renderer");
  ASSERT_NE(entry, nullptr);
  auto* r = GameObject::Create("car")->AddComponent<Renderer>();
  entry->read(*r, serialization::Json::parse(R"({"_mesh": "box 1.8x1.2x4.2", "_color": {"r": 0, "g": 0.5, "b": 1}})"));
  ASSERT_NE(r->GetMesh(), nullptr);
  // The third number is the length along z, and the box is centred on its origin: 4.2 / 2 = 2.1.
  EXPECT_NEAR(r->GetMesh()->BoundsMax().z, 2.1f, 1e-5f);
  MaterialPropertyBlock block;
  r->GetPropertyBlock(block);
  // The content gives no alpha, and the result must equal a colour built from three components. It
  // is read back through the property block, which is where a loaded colour is kept.
  EXPECT_EQ(block.GetColor("_Color"), Color(0, 0.5f, 1));
  serialization::Json out;
  entry->write(*r, out);
  EXPECT_EQ(out["_mesh"], "box 1.8x1.2x4.2");

  // Emptied so that the message checked below can only come from the next read.
  log.Clear();
  entry->read(*r, serialization::Json::parse(R"({"_mesh": "teapot 3"})"));
  // Text that names no shape is logged and leaves the renderer without a mesh, dropping the box it
  // had. A value of the wrong type, such as the number 5, throws instead.
  EXPECT_EQ(r->GetMesh(), nullptr);
  EXPECT_TRUE(log.Contains("\"teapot 3\" is not a shape"));
  EXPECT_THROW(entry->read(*r, serialization::Json::parse(R"({"_mesh": 5})")), serialization::SerializationError);
}

TEST_F(RenderFrameTest, InterfaceListIsHandedOverUntilTakenBack) {
  UiDrawList list;
  list.AddQuad(0, 0, 10, 10, 0xFFFFFFFF);
  AddCommand(list, 0, 0);
  // The system hands on the pointer itself, as the address check below shows, so the list has to
  // stay alive until it is taken back with nullptr.
  World::Current().GetExtension<RenderSystem>().SetUiDrawList(&list);
  Frames(1);
  EXPECT_EQ(Backend().LastUiDrawList(), &list);
  World::Current().GetExtension<RenderSystem>().SetUiDrawList(nullptr);
  Frames(1);
  EXPECT_EQ(Backend().LastUiDrawList(), nullptr);
}

TEST_F(RenderFrameTest, WithoutPicturesThereIsNoDeviceAndNoScreenshot) {
  EXPECT_EQ(World::Current().GetExtension<RenderSystem>().GraphicsVendor(), "-");
  EXPECT_EQ(World::Current().GetExtension<RenderSystem>().GraphicsRenderer(), "-");
  Frames(1);
  // A screenshot that cannot be taken returns false, logs a line and leaves no file behind.
  EXPECT_FALSE(World::Current().GetExtension<RenderSystem>().SaveScreenshot(dataDir.Str() + "/shot.png"));
  EXPECT_TRUE(log.Contains("no picture for"));
  EXPECT_FALSE(std::filesystem::exists(dataDir.Path() / "shot.png"));
}

TEST_F(RenderFrameTest, BadPipelineValuesAreClampedWithOneLineEach) {
  (void)World::Current().GetExtension<RenderSystem>();  // the render step runs from here on
  auto& settings = world->GetExtension<RenderPipelineSettings>();
  settings.renderScale = 0.0f;
  settings.textureMipLimit = -2;
  // Three frames with the same bad values must log one line for each value, not one per frame.
  Frames(3);
  // Zero is raised to the lower bound of 0.1. Further down, 4 is cut to 1.
  EXPECT_FLOAT_EQ(Backend().LastView().renderScale, 0.1f);
  EXPECT_EQ(Backend().LastView().textureMipLimit, 0);
  EXPECT_EQ(log.CountContaining("render scale 0 is outside (0, 1]"), 1);
  EXPECT_EQ(log.CountContaining("texture mip limit -2 is negative"), 1);
  settings.renderScale = 4.0f;
  Frames(2);
  EXPECT_FLOAT_EQ(Backend().LastView().renderScale, 1.0f);
  EXPECT_EQ(log.CountContaining("render scale 4 is outside (0, 1]; drawing at 1"), 1);
  // NaN compares false with everything, itself included. A plain range test could let it through,
  // and a check for "same value as last time" would log it again each frame; two frames must still
  // draw at 1 with one line.
  settings.renderScale = std::nanf("");
  Frames(2);
  EXPECT_FLOAT_EQ(Backend().LastView().renderScale, 1.0f);
  EXPECT_EQ(log.CountContaining("render scale nan is outside (0, 1]; drawing at 1"), 1);
}

}  // namespace

namespace {

// The wait is the time one frame may take less the time already spent, and not below zero. At 60 a
// second that is 16.667 - 5 = 11.667 ms; at 30 a second a 40 ms frame is already past 33.333 ms
// and waits 0. Rates of 0 and -1 set no target and wait 0 too.
TEST(FrameWait, PacesToTheTargetRateAndNeverWaitsForASlowFrame) {
  using namespace std::chrono;
  // A fixed time point keeps the test off the real clock, so the result does not depend on how
  // fast the machine is.
  const steady_clock::time_point start{};
  struct Case {
    int rate;
    milliseconds spent;
    double expectMs;
  };
  const Case cases[] = {
      {60, 5ms, 1000.0 / 60 - 5}, {30, 10ms, 1000.0 / 30 - 10}, {30, 40ms, 0}, {-1, 1ms, 0}, {0, 1ms, 0},
      {120, 0ms, 1000.0 / 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const auto wait = FrameWait(start, start + c.spent, c.rate);
    // Converted to fractional milliseconds, since whole ones would cut 11.667 down to 11 and miss
    // the tolerance.
    const double waitMs = duration<double, std::milli>(wait).count();
    EXPECT_NEAR(waitMs, c.expectMs, 1e-3);
  }
}

}  // namespace

namespace {

// Traffic of one model: every opaque copy of one mesh is one call, recorded per renderer; a
// mesh of its own or a transparent copy is a call of its own.
TEST_F(RenderFrameTest, CopiesOfOneMeshAreOneInstancedCallAtTheNearestCopysPlace) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  Material paint("Paint"), glass("Glass");
  glass.SetRenderQueue(Material::TransparentQueue + 500);
  auto car = Mesh::Box({1.8f, 1.4f, 4.2f});
  // The cars stand 5 m apart, from 10 m to 10 + 5 * 19 = 105 m, and all share one mesh pointer and
  // one material, which is what lets them become one call.
  for (int i = 0; i < 20; ++i)
    AddShape(("car" + std::to_string(i)).c_str(), car, {0, 0, 10.0f + 5.0f * static_cast<float>(i)}, Color::Red(),
             &paint);
  // Each call to Mesh::Box makes a mesh of its own, so these two boxes are not joined although
  // they have the same size and material.
  AddShape("near-own-mesh", Mesh::Box({1, 1, 1}), {0, 0, 8}, Color::White(), &paint);
  AddShape("far-own-mesh", Mesh::Box({1, 1, 1}), {0, 0, 200}, Color::White(), &paint);
  // Shares the cars' mesh and stands among them at 12 m, but its see-through material keeps it out
  // of their batch and behind all opaque draws.
  AddShape("glass-copy", car, {0, 0, 12}, Color::White(), &glass);
  Frames(1);
  auto& system = World::Current().GetExtension<RenderSystem>();
  EXPECT_EQ(system.DrawCallsLastFrame(), 4);  // own mesh, the 20 cars, own mesh, the glass
  EXPECT_EQ(Backend().LastFrameDrawCalls(), 4);
  const auto order = DrawOrder();
  // Draws are recorded per copy, 1 + 20 + 1 + 1 = 23, while the calls above number 4.
  ASSERT_EQ(order.size(), 23u);
  EXPECT_EQ(order.front(), "near-own-mesh");
  EXPECT_EQ(order[1], "car0");
  // The batch fills places 1 to 20, sorted in at car0's 10 m: behind the box at 8 m and before the
  // one at 200 m.
  EXPECT_EQ(order[21], "far-own-mesh");
  EXPECT_EQ(order[22], "glass-copy");
  for (const auto& d : Backend().LastFrameDraws()) {
    if (d.renderer->GetGameObject()->Name().rfind("car", 0) == 0) {
      // Being drawn in one call must not cost a copy its own property block.
      EXPECT_EQ(d.properties.GetColor("_Color"), Color::Red());
    }
  }
}

}  // namespace

namespace {

// Names sorted, so lists kept in no particular order compare as sets.
std::vector<std::string> Names(std::span<Renderer* const> renderers) {
  std::vector<std::string> out;
  for (const Renderer* r : renderers) out.push_back(r->GetGameObject()->Name());
  std::sort(out.begin(), out.end());
  return out;
}

// The frame walks only the renderers that can draw. The list follows every way a renderer
// comes and goes (hidden by its group and shown again, its object switched off and on, the
// component switched off, destroyed, copied), including renderers moved within the list when
// another one leaves it.
TEST_F(RenderFrameTest, OnlyShownEnabledRenderersAreWalkedThroughEveryWayTheyComeAndGo) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  auto box = Mesh::Box({1.8f, 1.4f, 4.2f});
  std::vector<Renderer*> car;
  for (int i = 0; i < 6; ++i)
    car.push_back(AddShape(("car" + std::to_string(i)).c_str(), box, {0, 0, 10.0f + 6.0f * i}, Color::Red()));
  // Declared ahead of the steps because two of them capture it by reference: one sets it and the
  // next one uses it.
  Renderer* copy = nullptr;
  // The steps build on each other, each acting on what the earlier ones left. The expected lists
  // are therefore the whole state after the step, not the change it makes, and a step cannot be
  // moved or taken out without working out the later ones again.
  struct Step {
    const char* what;
    std::function<void()> act;
    // Has to be written in sorted order, as it is compared with sorted names and is not sorted
    // itself.
    std::vector<std::string> drawn;
    // Renderers that are enabled on an active object but hidden. Together with the drawn ones they
    // make up what Renderers() must hold.
    std::vector<std::string> hiddenButEnabled;
  };
  const std::vector<Step> steps = {
      {"at the start", [] {}, {"car0", "car1", "car2", "car3", "car4", "car5"}, {}},
      {"car0 hidden", [&] { car[0]->SetLodHidden(true); }, {"car1", "car2", "car3", "car4", "car5"}, {"car0"}},
      {"car5's object off",
       [&] { car[5]->GetGameObject()->SetActive(false); },
       {"car1", "car2", "car3", "car4"},
       {"car0"}},
      {"car2 hidden twice",
       [&] { car[2]->SetLodHidden(true), car[2]->SetLodHidden(true); },
       {"car1", "car3", "car4"},
       {"car0", "car2"}},
      {"car1 destroyed",
       [&] { Object::DestroyImmediate(car[1]->GetGameObject()); },
       {"car3", "car4"},
       {"car0", "car2"}},
      {"car0 shown", [&] { car[0]->SetLodHidden(false); }, {"car0", "car3", "car4"}, {"car2"}},
      {"car5's object on",
       [&] { car[5]->GetGameObject()->SetActive(true); },
       {"car0", "car3", "car4", "car5"},
       {"car2"}},
      {"car3 hidden while off, then on",
       [&] {
         // Hiding has to work on a renderer that is in neither list at the time, and the hidden
         // state must last until the object is switched on again.
         car[3]->GetGameObject()->SetActive(false);
         car[3]->SetLodHidden(true);
         car[3]->GetGameObject()->SetActive(true);
       },
       {"car0", "car4", "car5"},
       {"car2", "car3"}},
      {"car3 shown", [&] { car[3]->SetLodHidden(false); }, {"car0", "car3", "car4", "car5"}, {"car2"}},
      {"car4 switched off", [&] { car[4]->SetEnabled(false); }, {"car0", "car3", "car5"}, {"car2"}},
      {"car2 shown, car0 destroyed",
       [&] {
         // One renderer joins the walked list and another leaves it with no frame in between, so
         // the list must be right after each change and not only once per frame.
         car[2]->SetLodHidden(false);
         Object::DestroyImmediate(car[0]->GetGameObject());
       },
       {"car2", "car3", "car5"},
       {}},
      {"car5 copied, then destroyed",
       [&] {
         // The copy is taken from a shown, active car5 and must be drawn although its source is
         // destroyed at once. It is renamed because the lists are compared by name.
         copy = GameObject::Instantiate(car[5]->GetGameObject())->GetComponent<Renderer>();
         copy->GetGameObject()->SetName("copy");
         Object::DestroyImmediate(car[5]->GetGameObject());
       },
       {"car2", "car3", "copy"},
       {}},
      {"car4 switched on, the copy hidden",
       [&] {
         car[4]->SetEnabled(true);
         copy->SetLodHidden(true);
       },
       {"car2", "car3", "car4"},
       {"copy"}},
  };
  auto& system = World::Current().GetExtension<RenderSystem>();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    Frames(1);
    std::vector<std::string> drawn;
    for (const auto& d : Backend().LastFrameDraws()) drawn.push_back(d.renderer->GetGameObject()->Name());
    std::sort(drawn.begin(), drawn.end());
    // The same expectation is held against two sources: what the backend recorded and what the
    // system says it walks.
    EXPECT_EQ(drawn, step.drawn);
    EXPECT_EQ(Names(system.DrawnRenderers()), step.drawn);
    // An enabled renderer is either drawn or hidden, so the full list is both parts joined.
    // Joining breaks the sorted order, hence the sort before comparing.
    std::vector<std::string> enabled = step.drawn;
    enabled.insert(enabled.end(), step.hiddenButEnabled.begin(), step.hiddenButEnabled.end());
    std::sort(enabled.begin(), enabled.end());
    EXPECT_EQ(Names(system.Renderers()), enabled);
  }
}

// Draws at one distance keep the order their renderers were switched on in: being hidden and
// shown again moves a renderer within the walked list but not in the picture.
TEST_F(RenderFrameTest, DrawsAtOneDistanceKeepTheOrderTheRenderersWereSwitchedOnIn) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  // Each shape has a mesh of its own, so the three cannot merge into one call, and all are at 10
  // m, so distance cannot order them.
  Renderer* a = AddShape("a", Mesh::Box({1, 1, 1}), {0, 0, 10}, Color::White());
  Renderer* b = AddShape("b", Mesh::Box({2, 2, 2}), {0, 0, 10}, Color::White());
  AddShape("c", Mesh::Box({3, 3, 3}), {0, 0, 10}, Color::White());
  Frames(1);
  ASSERT_EQ(DrawOrder(), (std::vector<std::string>{"a", "b", "c"}));
  a->SetLodHidden(true);
  b->SetLodHidden(true);
  Frames(1);
  // Shown again with b first: if the picture followed the order in which renderers rejoin the
  // list, it would be c, b, a.
  b->SetLodHidden(false);
  a->SetLodHidden(false);
  Frames(1);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"a", "b", "c"}));
  // Switching the object off and on, unlike hiding, counts as being switched on anew, so a moves
  // behind b and c. No frame has to run between the two calls.
  a->GetGameObject()->SetActive(false);
  a->GetGameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"b", "c", "a"}));
}

}  // namespace
