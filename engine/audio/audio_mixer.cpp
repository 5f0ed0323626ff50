/*
 * Converts between linear gain and decibels and keeps a tree of groups whose volumes multiply up
 * to the master.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

float LinearToDecibels(float linear) {
  // Written as a negation so that NaN counts as silent too. A gain of 0.5 gives about -6 dB.
  if (!(linear > 0.0f)) return kSilentDecibels;
  return std::max(kSilentDecibels, 20.0f * std::log10(linear));
}

float DecibelsToLinear(float decibels) {
  if (std::isnan(decibels) || decibels <= kSilentDecibels) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

void AudioMixerGroup::SetVolume(float linear) { _volume = std::isnan(linear) ? 0.0f : std::clamp(linear, 0.0f, 1.0f); }

float AudioMixerGroup::EffectiveVolume() const {
  float v = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->_parent) {
    if (g->_muted) return 0.0f;
    v *= g->_volume;
  }
  return v;
}

AudioMixer::AudioMixer() { _groups.push_back(std::make_unique<AudioMixerGroup>("Master", nullptr)); }

AudioMixerGroup& AudioMixer::CreateGroup(std::string name, AudioMixerGroup* parent) {
  if (AudioMixerGroup* g = FindGroup(name)) return *g;
  // Children hold raw parent pointers; owning groups through unique_ptr keeps those addresses
  // valid when the vector grows.
  _groups.push_back(std::make_unique<AudioMixerGroup>(std::move(name), parent ? parent : &Master()));
  return *_groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : _groups)
    if (g->Name() == name) return g.get();
  return nullptr;
}

}  // namespace engine::audio
