#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/options/option_entry.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine::sdk::analytics {
class CrashReporter;
}
namespace vehicle::input {
class GasBrakeController;
}

namespace devtools::options {

// The game's entries on the debug console's options page: the debug panels' switches, the
// gas/brake controller's haptics, the low frame-rate simulator, the in-game inspector, ads off,
// and test actions for the crash reporter, the ad SDK and the device. One instance, kept by the
// console; its entries (Entries) are what the page shows and what a test drives.
class DebugOptions {
 public:
  DebugOptions();
  DebugOptions(const DebugOptions&) = delete;
  DebugOptions& operator=(const DebugOptions&) = delete;

  // Raised with the new value by the panel switches, every time they are set.
  inline static engine::Event<bool> WheelDebugToggled;
  inline static engine::Event<bool> GyroscopeDebugToggled;
  // The name of a property changed by something other than the page (the page then rereads).
  engine::Event<std::string> PropertyChanged;

  // The tag of the in-game inspector's object; every object with it goes when the switch moves.
  static constexpr const char* kInspectorTag = "InGameInspector";

  // The page, sorted as it is shown.
  [[nodiscard]] const std::vector<OptionEntry>& Entries() const { return _entries; }
  // The entry with this display name, or none.
  [[nodiscard]] const OptionEntry* Find(std::string_view displayName) const;

  // -1 without a gas/brake controller in the loaded scenes; the setters then do nothing.
  [[nodiscard]] float BrakeHapticInterval();
  void SetBrakeHapticInterval(float seconds);
  [[nodiscard]] int GasHapticPreset();
  void SetGasHapticPreset(int preset);
  [[nodiscard]] int BrakeHapticPreset();
  void SetBrakeHapticPreset(int preset);

  [[nodiscard]] bool WheelDebug() const { return wheelDebug; }
  void SetWheelDebug(bool on);
  [[nodiscard]] bool GyroscopeDebug() const { return gyroscopeDebug; }
  void SetGyroscopeDebug(bool on);
  [[nodiscard]] bool ForceDisableAds() const;
  void SetForceDisableAds(bool on);
  [[nodiscard]] bool InGameInspector() const { return inGameInspector; }
  void SetInGameInspector(bool on);
  // Reads and drives the active LowFpsSimulator of the loaded scenes (false, nothing, without one).
  [[nodiscard]] bool SimulateLowFps() const;
  void SetSimulateLowFps(bool on);

  void ResetScene();
  void GetTargetFrameRate();
  void SetTargetFrameRate60();
  void GetDeviceChipsetM0();
  void GetDeviceChipsetM1();
  void CrashlyticsLogTest();
  void CrashlyticsExceptionTest();
  void CrashlyticsCrashTest();
  void ShowMediationDebugger();

  // The chip line of a CPU information text: the part after ':' of the first line that begins
  // with "Hardware", trimmed; none without such a line or without ':' in it.
  [[nodiscard]] static std::optional<std::string> HardwareOf(std::string_view cpuInfo);

  bool wheelDebug = false;
  bool gyroscopeDebug = false;
  bool inGameInspector = false;
  int SimulatedMinFps = 20;
  int SimulatedMaxFps = 40;
  // Where "Get Device Chipset M1" reads; tests point it at a file of their own.
  std::string cpuInfoPath = "/proc/cpuinfo";
  // The crash reporter the tests go to; by default the analytics service's, none without one.
  std::function<engine::sdk::analytics::CrashReporter*()> crashReporter;

 private:
  vehicle::input::GasBrakeController* FindGasBrakeController();
  void BuildEntries();

  engine::Ref<vehicle::input::GasBrakeController> _gasBrake;
  std::vector<OptionEntry> _entries;
};

}  // namespace devtools::options
