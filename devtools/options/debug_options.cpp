/*
 * Builds the list of debug options shown on a page and carries out what each one does. The
 * constructor fills the list once; each entry wraps a getter and setter, or an action, of this
 * object, with values passed as doubles whatever their real type. Most values are not kept here
 * but read from and written to their owners: the gas and brake controller, the low-fps simulator
 * and the saved ad record. Where such an owner may be absent, the getter gives a fallback and the
 * setter does nothing.
 */
#include "devtools/options/debug_options.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "devtools/options/low_fps_simulator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/sdk/ads/ad_mediation.h"
#include "engine/sdk/analytics/analytics_sdk.h"
#include "engine/sdk/native/java_bridge.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "services/ads/ad_local_data.h"
#include "services/ads/ad_service.h"
#include "services/analytics/firebase_analytics_provider.h"
#include "vehicle/input/control_widgets.h"

namespace devtools::options {

namespace {

const engine::LogTag kTag{"DebugOptions"};
using engine::haptics::HapticPreset;

// Lists the presets from -1 to 8, ten in all, each as its name and its number. The entry for value
// v is at position v + 1, and the clamp in the choice builder must cover the same range.
std::vector<std::pair<std::string, int>> HapticChoices() {
  std::vector<std::pair<std::string, int>> out;
  for (int v = -1; v <= 8; ++v) out.emplace_back(std::string(ToString(static_cast<HapticPreset>(v))), v);
  return out;
}

}  // namespace

DebugOptions::DebugOptions() {
  // Looks the provider up on each call, so one registered after this object was built is still
  // found. The pointer returned does not own the reporter; use it at once and do not store it.
  // Being a replaceable function, it may also be empty, which the callers check for.
  crashReporter = []() -> engine::sdk::analytics::CrashReporter* {
    std::shared_ptr<services::analytics::FirebaseAnalyticsProvider> analytics;
    if (!foundation::injection::ServiceLocator::TryResolve(analytics)) return nullptr;
    return &analytics->Sdk().Crashlytics();
  };
  BuildEntries();
}

// The four helpers each turn typed callbacks into an OptionEntry. The callbacks capture this, so
// the entries are valid only while this object lives at the same address; a copied entry still
// acts on the original object.
void DebugOptions::BuildEntries() {
  auto flag = [](std::string category, std::string name, std::optional<int> sort, std::function<bool()> get,
                 std::function<void(bool)> set) {
    OptionEntry e{std::move(category), std::move(name), sort, OptionKind::Bool};
    e.min = 0;
    e.max = 1;
    e.get = [get] { return get() ? 1.0 : 0.0; };
    // Any value other than zero counts as on, so no clamping is needed.
    e.set = [set](double v) { set(v != 0); };
    return e;
  };
  auto number = [](std::string category, std::string name, std::optional<int> sort, OptionKind kind, double min,
                   double max, double step, std::function<double()> get, std::function<void(double)> set) {
    OptionEntry e{std::move(category), std::move(name), sort, kind, min, max, step};
    e.get = std::move(get);
    // The range holds whatever the page or a script hands in; ints are whole numbers.
    e.set = [set, min, max, kind](double v) {
      // Clamping comes before rounding. With the fps range of 10 to 60, 75 becomes 60 and 29.6
      // becomes 30; as the bounds are whole numbers, rounding cannot leave the range again.
      v = std::clamp(v, min, max);
      set(kind == OptionKind::Int ? std::round(v) : v);
    };
    return e;
  };
  auto choice = [](std::string category, std::string name, std::optional<int> sort, std::function<int()> get,
                   std::function<void(int)> set) {
    OptionEntry e{std::move(category), std::move(name), sort, OptionKind::Choice, -1, 8, 1};
    e.choices = HapticChoices();
    e.get = [get] { return static_cast<double>(get()); };
    // The number is the preset itself, not a position in the list: 12 becomes 8, 3.4 becomes 3,
    // and -1 stays -1.
    e.set = [set](double v) { set(static_cast<int>(std::lround(std::clamp(v, -1.0, 8.0)))); };
    return e;
  };
  auto button = [](std::string category, std::string name, std::optional<int> sort, std::function<void()> fn) {
    OptionEntry e{std::move(category), std::move(name), sort, OptionKind::Button};
    e.invoke = std::move(fn);
    return e;
  };

  // The getter reports -1 while there is no controller, which lies outside the 0 to 2 range that
  // the setter accepts.
  _entries.push_back(number(
      "Haptics", "Brake Haptic Interval", 10, OptionKind::Float, 0, 2, 0.1,
      [this] { return static_cast<double>(BrakeHapticInterval()); },
      [this](double v) { SetBrakeHapticInterval(static_cast<float>(v)); }));
  _entries.push_back(button("Debug", "Reset Scene", 20, [this] { ResetScene(); }));
  _entries.push_back(flag(
      "Debug", "Wheel Debug", 21, [this] { return WheelDebug(); }, [this](bool v) { SetWheelDebug(v); }));
  _entries.push_back(flag(
      "Mediation", "Force Disable Ads", 21, [this] { return ForceDisableAds(); },
      [this](bool v) { SetForceDisableAds(v); }));
  _entries.push_back(flag(
      "Debug", "Gyroscope Debug", 22, [this] { return GyroscopeDebug(); }, [this](bool v) { SetGyroscopeDebug(v); }));
  _entries.push_back(choice(
      "Haptics", "Gas Haptic Preset", 23, [this] { return GasHapticPreset(); },
      [this](int v) { SetGasHapticPreset(v); }));
  _entries.push_back(choice(
      "Haptics", "Brake Haptic Preset", 24, [this] { return BrakeHapticPreset(); },
      [this](int v) { SetBrakeHapticPreset(v); }));
  _entries.push_back(button("Debug", "Get Target Frame Rate", 27, [this] { GetTargetFrameRate(); }));
  _entries.push_back(button("Debug", "Set Target Frame Rate 60", 28, [this] { SetTargetFrameRate60(); }));
  _entries.push_back(flag(
      "Debug", "In-Game Inspector", 29, [this] { return InGameInspector(); },
      [this](bool v) { SetInGameInspector(v); }));
  _entries.push_back(button("Debug", "Get Device Chipset M0", 30, [this] { GetDeviceChipsetM0(); }));
  _entries.push_back(button("Debug", "Get Device Chipset M1", 31, [this] { GetDeviceChipsetM1(); }));
  _entries.push_back(button("Debug", "Crashlytics Log Test", 32, [this] { CrashlyticsLogTest(); }));
  _entries.push_back(button("Debug", "Crashlytics Exception Test", 33, [this] { CrashlyticsExceptionTest(); }));
  _entries.push_back(button("Debug", "Crashlytics Crash Test", 34, [this] { CrashlyticsCrashTest(); }));
  // These two limits are only stored here. They reach the simulator when Simulate Low FPS is next
  // set.
  _entries.push_back(number(
      "Debug", "Simulated Min Fps", 35, OptionKind::Int, 10, 60, 1,
      [this] { return static_cast<double>(SimulatedMinFps); },
      [this](double v) { SimulatedMinFps = static_cast<int>(v); }));
  _entries.push_back(number(
      "Debug", "Simulated Max Fps", 35, OptionKind::Int, 10, 60, 1,
      [this] { return static_cast<double>(SimulatedMaxFps); },
      [this](double v) { SimulatedMaxFps = static_cast<int>(v); }));
  _entries.push_back(flag(
      "Debug", "Simulate Low FPS", 35, [this] { return SimulateLowFps(); }, [this](bool v) { SetSimulateLowFps(v); }));
  _entries.push_back(button("Mediation", "Show Mediation Debugger", std::nullopt, [this] { ShowMediationDebugger(); }));
  // Done after the last entry is added, so the entries above can be written in any order.
  SortForPage(_entries);
}

// Compares the display name exactly, case included, and ignores the category, so names must be
// unique across categories. The pointer refers into the list and is valid only as long as the list
// is not changed.
const OptionEntry* DebugOptions::Find(std::string_view displayName) const {
  for (const auto& e : _entries) {
    if (e.displayName == displayName) return &e;
  }
  return nullptr;
}

// Searches the world only when the cached reference is empty, so a controller that goes away is
// looked up again on the next call. The result may be null, for instance in a scene without one.
vehicle::input::GasBrakeController* DebugOptions::FindGasBrakeController() {
  if (!_gasBrake) _gasBrake = engine::World::Current().FindObjectOfType<vehicle::input::GasBrakeController>(true);
  return _gasBrake.Get();
}

float DebugOptions::BrakeHapticInterval() {
  auto* c = FindGasBrakeController();
  return c ? c->brakeHapticPlayInterval : -1.0f;
}
void DebugOptions::SetBrakeHapticInterval(float seconds) {
  if (auto* c = FindGasBrakeController()) c->brakeHapticPlayInterval = seconds;
}
int DebugOptions::GasHapticPreset() {
  auto* c = FindGasBrakeController();
  // With no controller this gives -1, which is also the first value on the choice list, so the
  // page still has an entry to show.
  return c ? static_cast<int>(c->gasHapticPreset) : -1;
}
void DebugOptions::SetGasHapticPreset(int preset) {
  if (auto* c = FindGasBrakeController()) c->gasHapticPreset = static_cast<HapticPreset>(preset);
}
int DebugOptions::BrakeHapticPreset() {
  auto* c = FindGasBrakeController();
  return c ? static_cast<int>(c->brakeHapticPreset) : -1;
}
void DebugOptions::SetBrakeHapticPreset(int preset) {
  if (auto* c = FindGasBrakeController()) c->brakeHapticPreset = static_cast<HapticPreset>(preset);
}

void DebugOptions::SetWheelDebug(bool on) {
  // Stored before the event goes out, so a listener that reads the option back gets the new value.
  // The gyroscope setter keeps the same order.
  wheelDebug = on;
  WheelDebugToggled.Invoke(on);
}
void DebugOptions::SetGyroscopeDebug(bool on) {
  gyroscopeDebug = on;
  GyroscopeDebugToggled.Invoke(on);
}

bool DebugOptions::ForceDisableAds() const {
  return foundation::localdata::Storage::GetData<services::ads::AdLocalData>().forceDisableAds;
}
void DebugOptions::SetForceDisableAds(bool on) {
  auto& record = foundation::localdata::Storage::GetData<services::ads::AdLocalData>();
  record.forceDisableAds = on;
  // The record is changed in place and saved at once, so the choice also holds after a restart.
  record.SaveData();
}

void DebugOptions::SetInGameInspector(bool on) {
  inGameInspector = on;
  auto& scenes = engine::World::Current().Scenes();
  for (engine::Scene* scene : scenes.LoadedScenes(true)) {
    for (engine::GameObject* go : scene->GetRootGameObjects()) {
      // Objects are removed by tag in each loaded scene, and this happens when switching on as
      // well as off. Switching on twice therefore ends with one inspector, not two.
      if (go->CompareTag(kInspectorTag)) engine::Object::Destroy(go);
    }
  }
  if (on) {
    auto* inspector = engine::GameObject::Create("InGameInspector");
    inspector->SetTag(kInspectorTag);
    // Keeps the inspector across scene changes, such as the one made by ResetScene.
    scenes.DontDestroyOnLoad(inspector);
  }
  PropertyChanged.Invoke("InGameInspector");
}

namespace {
// On an active object; the component itself may be switched off (the setter switches it).
LowFpsSimulator* FindSimulator() {
  auto all = engine::World::Current().FindObjectsOfType<LowFpsSimulator>();
  return all.empty() ? nullptr : all.front();
}
}  // namespace

// False both when the simulator is switched off and when there is none.
bool DebugOptions::SimulateLowFps() const {
  auto* sim = FindSimulator();
  return sim && sim->simulateLowFPS;
}
void DebugOptions::SetSimulateLowFps(bool on) {
  auto* sim = FindSimulator();
  if (!sim) return;
  sim->simulateLowFPS = on;
  // The limits are copied at this moment, and before the component is enabled, so it starts with
  // the current values. Changing a limit later has no effect on it until this setter runs again.
  sim->lowFPSValues = {SimulatedMinFps, SimulatedMaxFps};
  sim->SetEnabled(on);
}

void DebugOptions::ResetScene() {
  auto& scenes = engine::World::Current().Scenes();
  // Loads the active scene again by its name; Single mode replaces the loaded scenes instead of
  // adding a second copy. Without an active scene nothing happens.
  if (engine::Scene* active = scenes.GetActiveScene()) scenes.LoadScene(active->Name(), engine::LoadSceneMode::Single);
}

void DebugOptions::GetTargetFrameRate() {
  engine::Debug::LogError(kTag,
                          "Application.targetFrameRate: " + std::to_string(engine::Application::TargetFrameRate()));
}
void DebugOptions::SetTargetFrameRate60() { engine::Application::SetTargetFrameRate(60); }

void DebugOptions::GetDeviceChipsetM0() {
  try {
    engine::sdk::native::AndroidJavaClass build("android.os.Build");
    // Android has these two fields from API level 31 on. Both are read before anything is logged,
    // so a failure in either gives the exception alone and no half line, and the catch keeps it
    // from reaching the page.
    const auto maker = build.GetStatic<std::string>("SOC_MANUFACTURER");
    const auto model = build.GetStatic<std::string>("SOC_MODEL");
    engine::Debug::Log(kTag, maker + " " + model);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  }
}

// Finds the first line that starts with Hardware and returns the text after its colon, trimmed.
// For "Hardware\t: abc \r" that is "abc". A first match without a colon ends the search with
// nullopt, while one with nothing after the colon gives an empty string. The result is a copy
// because the caller passes a temporary text.
std::optional<std::string> DebugOptions::HardwareOf(std::string_view cpuInfo) {
  std::size_t start = 0;
  while (start <= cpuInfo.size()) {
    // find gives npos on a last line without a newline; min turns that into the end of the text,
    // so that line is read too. start then becomes size + 1, which ends the loop.
    const auto end = std::min(cpuInfo.find('\n', start), cpuInfo.size());
    const std::string_view line = cpuInfo.substr(start, end - start);
    if (line.starts_with("Hardware")) {
      const auto colon = line.find(':');
      if (colon == std::string_view::npos) return std::nullopt;
      auto rest = line.substr(colon + 1);
      const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
      while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
      while (!rest.empty() && isSpace(rest.back())) rest.remove_suffix(1);
      return std::string(rest);
    }
    start = end + 1;
  }
  return std::nullopt;
}

void DebugOptions::GetDeviceChipsetM1() {
  std::ifstream in(cpuInfoPath, std::ios::binary);
  if (!in) {
    engine::Debug::LogError(kTag, "cannot read " + cpuInfoPath);
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // A readable file without a Hardware line logs nothing at all.
  if (auto hardware = HardwareOf(text.str())) engine::Debug::Log(kTag, *hardware);
}

void DebugOptions::CrashlyticsLogTest() {
  // An empty function and a function that returns null both mean that there is no reporter, and
  // the test is then skipped.
  if (auto* reporter = crashReporter ? crashReporter() : nullptr) reporter->Log("crashlytics-log-test");
}

void DebugOptions::CrashlyticsExceptionTest() {
  try {
    // Really thrown and caught, so the reporter receives an exception in flight while the game
    // carries on.
    throw std::runtime_error("Test non-fatal exception for Firebase Crashlytics.");
  } catch (const std::exception& e) {
    if (auto* reporter = crashReporter ? crashReporter() : nullptr) reporter->LogException(e);
    engine::Debug::LogError(kTag, std::string("Non-fatal exception sent to Crashlytics: ") + e.what());
  }
}

void DebugOptions::CrashlyticsCrashTest() {
  // Only a development build can be made to crash; the reporter checks it again.
  if (!engine::Application::IsDevelopmentBuild()) return;
  // With no reporter the process is still brought down, by abort, so in a development build the
  // button ends the game either way.
  if (auto* reporter = crashReporter ? crashReporter() : nullptr) {
    reporter->Crash();
  } else {
    std::abort();
  }
}

void DebugOptions::ShowMediationDebugger() {
  auto& sdk = engine::World::Current().GetExtension<engine::sdk::ads::AdMediation>();
  sdk.ShowMediationDebugger();
  sdk.SetVerboseLogging(true);
  std::shared_ptr<services::ads::AdService> ads;
  // The ad service is optional: the debugger and the verbose SDK log work without it, and only its
  // own logging is left as it was.
  if (foundation::injection::ServiceLocator::TryResolve(ads)) ads->SetLogEnabled(true);
}

}  // namespace devtools::options
