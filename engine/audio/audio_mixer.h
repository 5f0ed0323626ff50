#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

// Linear gain 1 is 0 dB; at or below -80 dB a group is silent.
constexpr float kSilentDecibels = -80.0f;
float LinearToDecibels(float linear);
float DecibelsToLinear(float decibels);

// A named bus that sources play into; its volume multiplies with its parents' up to the master.
class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, AudioMixerGroup* parent) : _name(std::move(name)), _parent(parent) {}

  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] AudioMixerGroup* Parent() const { return _parent; }

  // Linear 0..1 (clamped).
  [[nodiscard]] float Volume() const { return _volume; }
  void SetVolume(float linear);
  [[nodiscard]] float VolumeDecibels() const { return LinearToDecibels(_volume); }
  void SetVolumeDecibels(float decibels) { SetVolume(DecibelsToLinear(decibels)); }
  [[nodiscard]] bool IsMuted() const { return _muted; }
  void SetMuted(bool muted) { _muted = muted; }

  // This group's volume times every parent's, 0 when any of them is muted.
  [[nodiscard]] float EffectiveVolume() const;

 private:
  std::string _name;
  AudioMixerGroup* _parent;
  float _volume = 1.0f;
  bool _muted = false;
};

// The world's groups: "Master" always exists; others hang below it (or below another group).
class AudioMixer {
 public:
  AudioMixer();
  [[nodiscard]] AudioMixerGroup& Master() { return *_groups.front(); }
  // Returns the existing group when the name is taken.
  AudioMixerGroup& CreateGroup(std::string name, AudioMixerGroup* parent = nullptr);
  [[nodiscard]] AudioMixerGroup* FindGroup(std::string_view name) const;
  [[nodiscard]] const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return _groups; }

 private:
  std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
};

}  // namespace engine::audio
