/*
 * Turns the voices of the current frame into stereo samples. SetVoices matches incoming voices to
 * stored states by id, and Render then advances each state's cursor, phases and noise sample by
 * sample. Because that progress lives in the state and not in the voice, a new gain or frequency
 * takes effect without restarting the sound. The class does no locking, so its owner must keep the
 * two calls from overlapping.
 */
#include "engine/audio/voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {
namespace {

constexpr double kSeekTolerance = 0.25;  // seconds between the game's clock and the device's

float Shape(Oscillator::Shape s, double phase) {
  // Only the fraction of the phase counts, so 1.25 cycles reads the same as 0.25, where a sine
  // peaks at 1.
  const double p = phase - std::floor(phase);
  switch (s) {
    case Oscillator::Shape::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case Oscillator::Shape::Saw: return static_cast<float>(2.0 * p - 1.0);
    case Oscillator::Shape::Square: return p < 0.5 ? 1.0f : -1.0f;
  }
  return 0.0f;
}

}  // namespace

void VoiceMixer::SetVoices(const std::vector<Voice>& voices) {
  // Mark and sweep: states not named again in this call are erased below, so a voice that returns
  // later under the same id starts afresh.
  for (auto& [id, s] : _states) s.alive = false;
  for (const Voice& v : voices) {
    auto [it, added] = _states.try_emplace(v.id);
    State& s = it->second;
    // Small drift between the clocks is ignored, as correcting it every frame would be heard as
    // clicks. A cursor at 1.0 s stays put for a position of 1.2 s but jumps for 1.5 s.
    if (added || std::fabs(s.cursor - v.position) > kSeekTolerance) s.cursor = v.position;
    s.voice = v;
    s.alive = true;
  }
  std::erase_if(_states, [](const auto& kv) { return !kv.second.alive; });
}

void VoiceMixer::Render(float* stereo, int frames, int sampleRate) {
  // Cleared before the rate check, so an unusable sample rate gives silence and not stale samples.
  std::fill(stereo, stereo + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  if (sampleRate <= 0) return;
  const double dt = 1.0 / sampleRate;
  for (auto& [id, s] : _states) {
    const Voice& v = s.voice;
    // Equal-power pan.
    const double angle = (std::clamp(v.pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    // At pan 0 the angle is 45 degrees and both sides get about 0.707 of the gain, so their summed
    // power equals that of a sound panned fully to one side.
    const auto left = static_cast<float>(std::cos(angle) * v.gain);
    const auto right = static_cast<float>(std::sin(angle) * v.gain);
    for (int i = 0; i < frames; ++i) {
      float x = 0.0f;
      if (v.clip) {
        const double length = v.clip->Length();
        // The remainder is kept when wrapping: in a 2 s clip a cursor at 2.01 continues at 0.01,
        // so the loop does not lose time.
        if (v.loop && length > 0 && s.cursor >= length) s.cursor = std::fmod(s.cursor, length);
        x = v.clip->SampleAt(s.cursor);
        s.cursor += dt * v.pitch;
      } else {
        for (std::size_t o = 0; o < v.oscillators.size(); ++o) {
          const Oscillator& osc = v.oscillators[o];
          if (osc.gain == 0.0f) continue;
          x += osc.gain * Shape(osc.shape, s.phase[o]);
          s.phase[o] += osc.frequency * dt;
          // Keeping the phase within one cycle preserves its precision however long the engine
          // runs.
          s.phase[o] -= std::floor(s.phase[o]);
        }
        if (v.noiseGain > 0.0f) {
          s.noise = s.noise * 1664525u + 1013904223u;
          // The upper 24 bits divided by 2^23 span 0 to just under 2, so the noise lies in -1 to
          // just under 1.
          x += v.noiseGain * (static_cast<float>(s.noise >> 8) / 8388608.0f - 1.0f);
        }
        s.cursor += dt;
      }
      stereo[2 * i] += x * left;
      stereo[2 * i + 1] += x * right;
    }
  }
  // Clamped only after all voices are summed, so loud voices can still cancel each other before
  // the limit applies.
  for (int i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

}  // namespace engine::audio
