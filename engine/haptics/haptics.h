#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::haptics {

// The device vibration presets, numbered as the game stores them.
enum class HapticPreset : std::int32_t {
  None = -1,
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
};
std::string_view ToString(HapticPreset preset);

// One call the haptics were asked, and whether it made the device vibrate.
struct HapticCall {
  enum class Kind : std::uint8_t { Preset, Impulse, Stop };
  Kind kind = Kind::Preset;
  HapticPreset preset = HapticPreset::None;
  float amplitude = 0;  // impulses: 0..1
  float frequency = 0;  // impulses: 0..1
  float duration = 0;   // seconds of vibration
  double time = 0;      // unscaled game time of the call
  bool played = false;
};

// Stand-in for the device haptics package: no motor here, but the package's rules (a global
// switch, a device that may lack haptics, one vibration at a time on the game clock) and a
// record of every call for tests and the debug tools. State lives in the current world.
class Haptics {
 public:
  // Whether the device can vibrate; the stand-in device can unless told otherwise.
  [[nodiscard]] static bool IsSupported();
  static void SetSupported(bool supported);

  // The package's global switch; switching it off stops a vibration in progress.
  [[nodiscard]] static bool IsHapticsEnabled();
  static void SetHapticsEnabled(bool enabled);

  // Plays a preset pattern when the switch is on and the preset is not None. The package does
  // not check device support itself; callers that care ask IsSupported.
  static void PlayPreset(HapticPreset preset);
  // A single pulse: amplitude and frequency 0..1 (clamped), duration in seconds.
  static void PlayImpulse(float amplitude, float frequency, float duration);
  static void Stop();
  [[nodiscard]] static bool IsPlaying();

  [[nodiscard]] static const std::vector<HapticCall>& Calls();
  // Only the calls that vibrated.
  [[nodiscard]] static std::vector<HapticCall> Played();
  static void ClearCalls();

  // Seconds of vibration of a preset's pattern.
  [[nodiscard]] static float PresetDuration(HapticPreset preset);

  struct State {
    std::vector<HapticCall> calls;
    double playingUntil = -1;
    bool supported = true;
    bool enabled = true;
  };
};

}  // namespace engine::haptics
