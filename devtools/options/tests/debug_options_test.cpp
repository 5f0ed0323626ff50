/*
 * Drives the options page through its entries and setters in a headless world and checks what they
 * change: the target frame rate, the haptics controller, the ad record, the inspector objects, the
 * log and the raised events. The fixture holds one DebugOptions and makes controllers and
 * simulators on request, so a test can look at an entry both with and without the object it acts
 * on. Frames are run where an effect needs an update or a pending destruction to finish.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "devtools/options/debug_options.h"
#include "devtools/options/low_fps_simulator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/sdk/ads/ad_mediation.h"
#include "engine/testing/world_fixture.h"
#include "foundation/localdata/storage.h"
#include "services/ads/ad_local_data.h"
#include "vehicle/input/control_widgets.h"

namespace devtools::options {
namespace {

using engine::haptics::HapticPreset;

class DebugOptionsTest : public engine::testing::WorldFixture {
 protected:
  // The target rate is set through a static call, so a test starts from -1 whatever rate was set
  // before it.
  DebugOptionsTest() { engine::Application::SetTargetFrameRate(-1); }
  // The crash test switches the development build off; restoring it here also covers a test that
  // stops halfway.
  ~DebugOptionsTest() override { engine::Application::SetDevelopmentBuild(true); }

  vehicle::input::GasBrakeController* AddController() {
    return engine::GameObject::Create("GasBrake")->AddComponent<vehicle::input::GasBrakeController>();
  }
  LowFpsSimulator* AddSimulator() {
    auto* sim = engine::GameObject::Create("LowFps")->AddComponent<LowFpsSimulator>();
    // Added disabled, so a test that later finds it enabled knows that the switch did it.
    sim->SetEnabled(false);
    return sim;
  }
  // Counts the tagged root objects in the loaded scenes. Objects already marked for destruction
  // are left out, so the count is right straight after a switch, before a frame has removed them.
  int Inspectors() {
    int n = 0;
    for (auto* scene : world->Scenes().LoadedScenes(true)) {
      for (auto* go : scene->GetRootGameObjects()) {
        if (go->CompareTag(DebugOptions::kInspectorTag) && !go->IsDestroyPending()) ++n;
      }
    }
    return n;
  }
  // As a member it is built after the fixture's base and destroyed before it, so the world is
  // there for its whole life.
  DebugOptions options;
};

// The page as the console shows it: categories in first-seen order, keys ascending, the
// unkeyed debugger last.
TEST_F(DebugOptionsTest, ThePageListsEveryEntryInCategoryAndSortOrder) {
  std::vector<std::string> shown;
  for (const auto& e : options.Entries()) shown.push_back(e.category + "/" + e.displayName);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Haptics/Brake Haptic Interval", "Haptics/Gas Haptic Preset", "Haptics/Brake Haptic Preset",
                       "Debug/Reset Scene", "Debug/Wheel Debug", "Debug/Gyroscope Debug", "Debug/Get Target Frame Rate",
                       "Debug/Set Target Frame Rate 60", "Debug/In-Game Inspector", "Debug/Get Device Chipset M0",
                       "Debug/Get Device Chipset M1", "Debug/Crashlytics Log Test", "Debug/Crashlytics Exception Test",
                       "Debug/Crashlytics Crash Test", "Debug/Simulated Min Fps", "Debug/Simulated Max Fps",
                       "Debug/Simulate Low FPS", "Mediation/Force Disable Ads", "Mediation/Show Mediation Debugger"}));
}

// Every entry, driven headless as the page drives it: properties take each end of their range
// (and are held to it), choices every value, switches both ways, buttons run (the crash has a
// test of its own).
TEST_F(DebugOptionsTest, EveryEntryCanBeUsedHeadless) {
  // Without a controller the haptic entries read -1, and without a simulator the low frame-rate
  // switch reads false, so the read-backs below need both.
  AddController();
  AddSimulator();
  engine::GameObject::Create("Sun");
  for (const auto& e : options.Entries()) {
    SCOPED_TRACE(e.displayName);
    switch (e.kind) {
      case OptionKind::Bool:
        e.set(1);
        EXPECT_EQ(e.get(), 1);
        e.set(0);
        EXPECT_EQ(e.get(), 0);
        break;
      case OptionKind::Int:
      case OptionKind::Float:
        ASSERT_LT(e.min, e.max);
        e.set(e.max);
        EXPECT_NEAR(e.get(), e.max, 1e-6);
        e.set(e.min);
        EXPECT_NEAR(e.get(), e.min, 1e-6);
        // 100 above the top must come back as the top: set clamps, it does not refuse or wrap.
        e.set(e.max + 100);
        EXPECT_NEAR(e.get(), e.max, 1e-6);
        // Leaves the property one arrow press above its minimum, a value that has to be stored as
        // it is and not rounded to an end.
        e.set(e.min + e.step);
        EXPECT_NEAR(e.get(), e.min + e.step, 1e-6);
        break;
      case OptionKind::Choice:
        ASSERT_EQ(e.choices.size(), 10u);
        for (const auto& [name, value] : e.choices) {
          e.set(value);
          EXPECT_EQ(e.get(), value) << name;
        }
        break;
      case OptionKind::Button:
        ASSERT_TRUE(e.invoke);
        // In a development build this button ends the process, and the rest of the page would go
        // untested.
        if (e.displayName != "Crashlytics Crash Test") e.invoke();
        break;
    }
    Frames(1);
  }
  // Low-rate simulation comes after the button that sets 60, but it is switched on and off again
  // with no frame between, so the simulator never gets an update in which to replace the 60.
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_EQ(world->GetExtension<engine::sdk::ads::AdMediation>().MediationDebuggerShownCount(), 1);
  EXPECT_TRUE(world->GetExtension<engine::sdk::ads::AdMediation>().IsVerboseLogging());
  EXPECT_TRUE(log.Contains("Application.targetFrameRate: "));
  EXPECT_TRUE(
      log.Contains("Non-fatal exception sent to Crashlytics: Test non-fatal exception for Firebase Crashlytics."));
}

TEST_F(DebugOptionsTest, HapticEntriesReadMinusOneWithoutAControllerAndFollowOneWhenItComes) {
  for (const char* name : {"Brake Haptic Interval", "Gas Haptic Preset", "Brake Haptic Preset"}) {
    const auto* e = options.Find(name);
    ASSERT_NE(e, nullptr) << name;
    // If the write were kept somewhere without a controller, the read below would give 1 instead
    // of -1.
    e->set(1);
    EXPECT_EQ(e->get(), -1) << name;
  }
  auto* controller = AddController();
  // The reads above found no controller; this one must search again and not remember that there
  // was none.
  EXPECT_EQ(options.GasHapticPreset(), static_cast<int>(HapticPreset::LightImpact));
  EXPECT_EQ(options.BrakeHapticPreset(), static_cast<int>(HapticPreset::Failure));
  EXPECT_FLOAT_EQ(options.BrakeHapticInterval(), 0.5f);
  options.Find("Brake Haptic Preset")->set(static_cast<int>(HapticPreset::HeavyImpact));
  EXPECT_EQ(controller->brakeHapticPreset, HapticPreset::HeavyImpact);
  // A destroyed controller is looked up again.
  engine::Object::Destroy(controller->GetGameObject());
  // Destruction is completed by the frame, after which the held reference counts as empty and the
  // search finds nothing.
  Frames(1);
  EXPECT_EQ(options.GasHapticPreset(), -1);
}

TEST_F(DebugOptionsTest, PanelSwitchesRaiseTheirEventEveryTimeTheyAreSet) {
  std::vector<bool> wheel;
  std::vector<bool> gyro;
  // The events are static and outlive the test, so the subscriptions are scoped. They are declared
  // after the vectors they write to and therefore end first.
  auto a = DebugOptions::WheelDebugToggled.SubscribeScoped([&](bool v) { wheel.push_back(v); });
  auto b = DebugOptions::GyroscopeDebugToggled.SubscribeScoped([&](bool v) { gyro.push_back(v); });
  options.Find("Wheel Debug")->set(1);
  // The same value again still raises the event: listeners hear of each set, not of each change.
  options.Find("Wheel Debug")->set(1);
  // The switch is already off, and its event is raised all the same.
  options.Find("Gyroscope Debug")->set(0);
  EXPECT_EQ(wheel, (std::vector<bool>{true, true}));
  EXPECT_EQ(gyro, (std::vector<bool>{false}));
}

// The draw is from min (inclusive) to max (exclusive); an empty range (min not below max, as
// the page allows) gives min rather than an undefined draw.
TEST_F(DebugOptionsTest, LowFrameRateDrawsStayInTheirRange) {
  struct Case {
    int min, max, lo, hi;
  };
  // A fixed seed makes each run repeat the same draws.
  std::mt19937 random(7);
  // The last two numbers are the lowest and highest rate allowed: 20 to 40 may give at most 39, 10
  // to 11 only 10, and 50 to 20 is empty and stays at 50.
  for (const Case c : {Case{20, 40, 20, 39}, Case{10, 11, 10, 10}, Case{30, 30, 30, 30}, Case{50, 20, 50, 50}}) {
    for (int i = 0; i < 200; ++i) {
      const int rate = LowFpsSimulator::DrawRate(c.min, c.max, random);
      ASSERT_GE(rate, c.lo) << c.min << ".." << c.max;
      ASSERT_LE(rate, c.hi) << c.min << ".." << c.max;
    }
  }
}

TEST_F(DebugOptionsTest, SimulateLowFpsTakesTheRangeWhenSetAndLeavesTheLastRateWhenOff) {
  EXPECT_FALSE(options.SimulateLowFps());
  options.SetSimulateLowFps(true);  // no simulator: nothing
  auto* sim = AddSimulator();
  options.Find("Simulated Min Fps")->set(40);
  // With min 40 above max 25 the range is empty and each draw gives 40, so an exact rate can be
  // expected in spite of the randomness.
  options.Find("Simulated Max Fps")->set(25);
  options.SetSimulateLowFps(true);
  EXPECT_TRUE(sim->IsEnabled());
  Frames(3);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 40);
  // The simulator got its own copy of the range when it was switched on. Had it followed the page,
  // it would now draw from 40 to 59.
  options.Find("Simulated Max Fps")->set(60);  // changes nothing until set again
  Frames(3);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 40);
  options.SetSimulateLowFps(false);
  EXPECT_FALSE(sim->IsEnabled());
  Frames(3);
  // Switching off disables the component, so its update no longer runs and does not write the 1000
  // it sets when enabled but not simulating.
  EXPECT_EQ(engine::Application::TargetFrameRate(), 40);
}

TEST_F(DebugOptionsTest, ForceDisableAdsIsTheAdRecordsSwitch) {
  auto& record = foundation::localdata::Storage::GetData<services::ads::AdLocalData>();
  options.Find("Force Disable Ads")->set(1);
  EXPECT_TRUE(record.forceDisableAds);
  // Changed behind the page's back: a copy held by the options would still read 1 below.
  record.forceDisableAds = false;
  EXPECT_EQ(options.Find("Force Disable Ads")->get(), 0);
}

TEST_F(DebugOptionsTest, TheInspectorSwitchedOnTwiceIsOneInspector) {
  std::vector<std::string> changed;
  auto s = options.PropertyChanged.SubscribeScoped([&](std::string name) { changed.push_back(name); });
  options.SetInGameInspector(true);
  options.SetInGameInspector(true);
  EXPECT_EQ(Inspectors(), 1);
  options.SetInGameInspector(false);
  EXPECT_EQ(Inspectors(), 0);
  // One notification for each of the three sets, the repeated one included.
  EXPECT_EQ(changed.size(), 3u);
}

TEST_F(DebugOptionsTest, TheChipLineIsTheHardwareLinesValue) {
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  };
  // The first text has a tab before the colon and a space at the end, both trimmed away. With two
  // matching lines the first wins, and a matching line without a colon gives none.
  for (const Case& c :
       {Case{"processor\t: 0\nHardware\t: Qualcomm SM8150 \nRevision: 1\n", "Qualcomm SM8150"},
        Case{"Hardware: first\nHardware: second", "first"}, Case{"processor: 0\nmodel: x\n", std::nullopt},
        Case{"Hardware without a colon\n", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(DebugOptions::HardwareOf(c.text), c.expected) << c.text;
  }
  engine::testing::WriteFile(dataDir.Path() / "cpuinfo", "processor: 0\n");
  options.cpuInfoPath = (dataDir.Path() / "cpuinfo").string();
  // Emptied just before the call, so an entry found afterwards can only come from reading a file
  // that has no chip line.
  log.Clear();
  options.GetDeviceChipsetM1();
  EXPECT_TRUE(log.Entries().empty());
}

// The forced crash ends a development build and does nothing in any other.
TEST_F(DebugOptionsTest, TheForcedCrashWorksOnlyInADevelopmentBuild) {
  // The source gives no reporter, so the button has to cope without one in both builds.
  options.crashReporter = [] { return nullptr; };
  engine::Application::SetDevelopmentBuild(false);
  // Must return: a crash here would end the test program itself.
  options.Find("Crashlytics Crash Test")->invoke();
  engine::Application::SetDevelopmentBuild(true);
  // This style runs the statement in a freshly started copy of the test program instead of a bare
  // fork, which is the sounder choice when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(options.Find("Crashlytics Crash Test")->invoke(), "");
}

}  // namespace
}  // namespace devtools::options
