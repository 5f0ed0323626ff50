/*
 * Keeps a log of haptic requests in the current world's state and tells from the unscaled clock
 * whether a vibration is under way. The play calls fill in a HapticCall, decide whether it
 * vibrates and pass it to Record, which stamps the time and moves playingUntil. IsPlaying only
 * compares that moment with the clock, so a vibration ends by itself with no per-frame update.
 */
#include "engine/haptics/haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine::haptics {
namespace {

Haptics::State& GetState() { return World::Current().GetExtension<Haptics::State>(); }

// NaN is caught first because std::clamp would hand it back unchanged.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void Record(HapticCall call) {
  auto& s = GetState();
  call.time = Time::UnscaledTime();
  // A call that vibrates replaces the running one, even with an earlier end: Failure at 10.0 runs
  // to 10.4, but Selection at 10.1 cuts that to 10.12. A call that does not play leaves the end
  // time alone.
  if (call.played) s.playingUntil = call.time + call.duration;
  s.calls.push_back(call);
}

}  // namespace

std::string_view ToString(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::None: return "None";
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::Success: return "Success";
    case HapticPreset::Warning: return "Warning";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
    case HapticPreset::RigidImpact: return "RigidImpact";
    case HapticPreset::SoftImpact: return "SoftImpact";
  }
  // Reached by a number cast to the enum that names no preset, such as 9.
  return "Unknown";
}

float Haptics::PresetDuration(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return 0.02f;
    case HapticPreset::Success: return 0.25f;
    case HapticPreset::Warning: return 0.3f;
    case HapticPreset::Failure: return 0.4f;
    case HapticPreset::LightImpact: return 0.02f;
    case HapticPreset::MediumImpact: return 0.04f;
    case HapticPreset::HeavyImpact: return 0.06f;
    case HapticPreset::RigidImpact: return 0.02f;
    case HapticPreset::SoftImpact: return 0.05f;
    case HapticPreset::None: break;
  }
  return 0.0f;
}

bool Haptics::IsSupported() { return GetState().supported; }
void Haptics::SetSupported(bool supported) { GetState().supported = supported; }
bool Haptics::IsHapticsEnabled() { return GetState().enabled; }

void Haptics::SetHapticsEnabled(bool enabled) {
  auto& s = GetState();
  // Only the change from on to off stops, so repeating the call logs no further Stop entry.
  if (s.enabled && !enabled) Stop();
  s.enabled = enabled;
}

void Haptics::PlayPreset(HapticPreset preset) {
  HapticCall call;
  call.kind = HapticCall::Kind::Preset;
  call.preset = preset;
  call.duration = PresetDuration(preset);
  call.played = GetState().enabled && call.duration > 0.0f;
  Record(call);
}

void Haptics::PlayImpulse(float amplitude, float frequency, float duration) {
  HapticCall call;
  call.kind = HapticCall::Kind::Impulse;
  call.amplitude = Clamp01(amplitude);
  call.frequency = Clamp01(frequency);
  // A negative or NaN duration becomes 0, so the impulse is logged but not played.
  call.duration = std::isnan(duration) ? 0.0f : std::max(0.0f, duration);
  call.played = GetState().enabled && call.amplitude > 0.0f && call.duration > 0.0f;
  Record(call);
}

void Haptics::Stop() {
  auto& s = GetState();
  HapticCall call;
  call.kind = HapticCall::Kind::Stop;
  call.time = Time::UnscaledTime();
  // Logged even when nothing is vibrating; played stays false, so Played() leaves it out.
  s.calls.push_back(call);
  s.playingUntil = -1;
}

bool Haptics::IsPlaying() { return GetState().playingUntil > Time::UnscaledTime(); }

const std::vector<HapticCall>& Haptics::Calls() { return GetState().calls; }

std::vector<HapticCall> Haptics::Played() {
  std::vector<HapticCall> out;
  for (const auto& c : GetState().calls)
    if (c.played) out.push_back(c);
  return out;
}

// Empties the log only; playingUntil stays, so a running vibration still counts as playing.
void Haptics::ClearCalls() { GetState().calls.clear(); }

}  // namespace engine::haptics
