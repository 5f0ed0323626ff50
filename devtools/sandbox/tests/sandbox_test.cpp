/*
 * Tests the sandbox components inside a world fixture that steps frames and captures the log. Key
 * presses are scripted for coming frames, so each test sets up its components, runs frames to let
 * Start and Update happen, and then checks state or log text. The collector tests destroy the
 * object on purpose, because sending takes place during destruction. The last test builds its
 * components from JSON, which depends on the type registration done by the fixture's constructor.
 */
#include "devtools/sandbox/sandbox.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/prefab.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/world_fixture.h"

namespace devtools::sandbox {
namespace {

class SandboxTest : public engine::testing::WorldFixture {
 protected:
  SandboxTest() { RegisterSandboxTypes(); }
  // The build flag belongs to the application and not to the world, and the table of cases ends
  // with it false; it is set back to true for whichever test runs next.
  ~SandboxTest() override { engine::Application::SetDevelopmentBuild(true); }
  void PressK() {
    auto& script = *world->GetExtension<engine::input::InputSystem>().BackendAs<engine::input::ScriptedInputBackend>();
    // The press is placed on the next frame and the release one frame later, so a caller must run
    // frames afterwards for K to be seen.
    const auto at = world->GetTime().frameCount + 1;
    script.KeyDown(at, engine::input::KeyCode::K);
    script.KeyUp(at + 1, engine::input::KeyCode::K);
  }
};

// Only a development build with the preference at exactly 1 makes a collector.
TEST_F(SandboxTest, TheCollectorStartsOnlyWhenAskedInADevelopmentBuild) {
  auto& prefs = engine::prefs::PlayerPrefs::Shared();
  struct Case {
    bool development;
    int preference;
    bool made;
  };
  // The value 2 shows that the preference is compared with 1 and not merely tested for being
  // nonzero.
  for (const Case c : {Case{true, 0, false}, Case{true, 2, false}, Case{true, 1, true}, Case{false, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "development " << c.development << " preference " << c.preference);
    engine::Application::SetDevelopmentBuild(c.development);
    prefs.SetInt(GraphicsStateCollector::kPreference, c.preference);
    auto* collector = GraphicsStateCollector::StartAutoTrackingIfAsked();
    EXPECT_EQ(collector != nullptr, c.made);
    if (collector) {
      EXPECT_EQ(collector->GetGameObject()->Name(), GraphicsStateCollector::kObjectName);
      EXPECT_TRUE(log.Contains("Started auto tracking graphics state collection"));
      // The collector was marked to survive scene loads, so it is removed by hand before the next
      // case.
      engine::Object::DestroyImmediate(collector->GetGameObject());
    }
  }
  // Preferences are shared, so the key is deleted to keep it from reaching other tests.
  prefs.DeleteKey(GraphicsStateCollector::kPreference);
}

// Without an editor it says so every frame it traces and, when it goes, that nothing was sent;
// with one it sends its collection by platform and graphics API.
TEST_F(SandboxTest, TheCollectorSendsOnlyToAConnectedEditor) {
  auto* collector = engine::GameObject::Create("Collector")->AddComponent<GraphicsStateCollector>();
  Frames(3);
  EXPECT_TRUE(collector->IsTracing());
  // The bound is two for three frames, which leaves room for a first frame that does not yet log.
  EXPECT_GE(log.CountContaining("Player not connected!"), 2);
  // The default editorConnected returns false, so SendCollection stops at its second check.
  engine::Object::DestroyImmediate(collector->GetGameObject());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "the graphics state collection was not sent"));
  // The lines logged by the first collector would otherwise spoil the count of zero expected
  // below.
  log.Clear();
  auto* connected = engine::GameObject::Create("Collector")->AddComponent<GraphicsStateCollector>();
  std::string sent;
  // Both callbacks are set before any frame runs, so no Update can see the default and log an
  // error.
  connected->editorConnected = [] { return true; };
  connected->send = [&sent](const std::string& name) { sent = name; };
  Frames(2);
  EXPECT_EQ(log.CountContaining("Player not connected!"), 0);
  engine::Object::DestroyImmediate(connected->GetGameObject());
  // Only the prefix is checked, as the rest depends on the platform the test runs on.
  EXPECT_TRUE(sent.starts_with("GfxState_")) << sent;
  EXPECT_TRUE(log.Contains("Sent!"));
  // Not tracing: nothing to send.
  auto* stopped = engine::GameObject::Create("Collector")->AddComponent<GraphicsStateCollector>();
  // Start turns tracing on, so it has to run before EndTrace; in the other order it would undo the
  // stop.
  Frames(1);
  stopped->EndTrace();
  engine::Object::DestroyImmediate(stopped->GetGameObject());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Not Tracing"));
}

// K opens the parts over the first part's duration (a second K meanwhile is ignored); K again
// closes them to where they started.
TEST_F(SandboxTest, KOpensThePartsOnceAndAgainClosesThem) {
  auto* car = engine::GameObject::Create("Car");
  auto* door = engine::GameObject::Create("Door", car->GetTransform());
  auto* hood = engine::GameObject::Create("Hood", car->GetTransform());
  // The hood starts tilted by 5 degrees, so closing passes only if it returns to the saved pose
  // and not to a zero rotation.
  hood->GetTransform()->SetLocalEulerAngles({5, 0, 0});
  const engine::Quaternion hoodStart = hood->GetTransform()->LocalRotation();
  auto* opener = car->AddComponent<CarPartOpener>();
  opener->carParts.resize(2);
  opener->carParts[0].partTransform = door->GetTransform();
  opener->carParts[0].openRotation = {0, 70, 0};
  opener->carParts[0].animationDuration = 0.5f;
  opener->carParts[1].partTransform = hood->GetTransform();
  opener->carParts[1].openRotation = {-45, 0, 0};
  opener->carParts[1].animationDuration = 3.0f;  // the first part's duration counts
  // Lets Start save the closed poses, which needs the parts list filled and the hood already
  // tilted.
  Frames(1);
  PressK();
  // The first of these frames takes the key and only toggles; the parts begin to move on the frame
  // after.
  Frames(5);
  EXPECT_TRUE(opener->IsAnimating());
  PressK();  // ignored while moving
  Frames(40);
  // Had the second K taken effect once the parts were open, they would now be closing or closed,
  // and this check or the next would fail.
  EXPECT_FALSE(opener->IsAnimating());
  EXPECT_TRUE(opener->IsOpen());
  EXPECT_NEAR(engine::Quat::Angle(door->GetTransform()->LocalRotation(), engine::Quat::Euler(0, 70, 0)), 0, 0.01f);
  EXPECT_NEAR(engine::Quat::Angle(hood->GetTransform()->LocalRotation(), engine::Quat::Euler(-45, 0, 0)), 0, 0.01f);
  PressK();
  Frames(40);
  EXPECT_FALSE(opener->IsOpen());
  EXPECT_NEAR(engine::Quat::Angle(hood->GetTransform()->LocalRotation(), hoodStart), 0, 0.01f);
  EXPECT_NEAR(engine::Quat::Angle(door->GetTransform()->LocalRotation(), engine::Quat::Identity()), 0, 0.01f);
}

// A scene may hold the settings-only components; they load with their settings and do nothing.
TEST_F(SandboxTest, SettingsOnlyComponentsLoadFromContent) {
  std::string error;
  auto prefab = engine::assets::Prefab::FromJson(engine::serialization::Json::parse(R"({"name":"Sandbox","components":[
        {"$type":"Devtools.Sandbox.RPMDebuggerForVehicle"}, {"$type":"Devtools.Sandbox.TimeSlowerForEditor"},
        {"$type":"Devtools.Sandbox.WaypointReorderTest"}, {"$type":"Devtools.Sandbox.DorelTest"},
        {"$type":"Devtools.Sandbox.ProfilerShaderVariantCollector"},
        {"$type":"Devtools.Sandbox.PrototypeScoreCalculator","comboStep":0.25,"totalOvertake":4}]})"),
                                                 &error);
  ASSERT_TRUE(prefab) << error;
  auto* object = prefab->Instantiate();
  Frames(2);
  auto* score = object->GetComponent<PrototypeScoreCalculator>();
  ASSERT_NE(score, nullptr);
  EXPECT_FLOAT_EQ(score->comboStep, 0.25f);
  EXPECT_EQ(score->totalOvertake, 4);
  // From here on the values are absent from the JSON, so they must still be the defaults of the
  // class.
  EXPECT_FLOAT_EQ(score->speedMultiplier, 0.1f);
  EXPECT_FLOAT_EQ(score->highSpeedThreshold, 150);
  EXPECT_FLOAT_EQ(score->minRequiredSpeedForOvertakes, 130);
  EXPECT_TRUE(score->isActive);
  EXPECT_NE(object->GetComponent<DorelTest>(), nullptr);
  EXPECT_NE(object->GetComponent<ProfilerShaderVariantCollector>(), nullptr);
}

}  // namespace
}  // namespace devtools::sandbox
