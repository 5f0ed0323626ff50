#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serialization/json.h"

namespace engine::audio {

// Mono float samples at a fixed rate. Clips are shared and never change after they are made.
class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] int SampleRate() const { return _sampleRate; }
  [[nodiscard]] const std::vector<float>& Samples() const { return _samples; }
  [[nodiscard]] std::size_t SampleCount() const { return _samples.size(); }
  // Seconds at pitch 1.
  [[nodiscard]] float Length() const;
  // The sample at a position in seconds (linear between samples); 0 outside the clip.
  [[nodiscard]] float SampleAt(double seconds) const;

  enum class Waveform : std::uint8_t { Sine, Square, Saw, Triangle };
  // A tone that fades in and out over a few milliseconds so it does not click.
  static std::shared_ptr<const AudioClip> Tone(std::string name, float frequency, float seconds,
                                               Waveform waveform = Waveform::Sine, float amplitude = 0.5f,
                                               float endFrequency = -1.0f);
  // White noise with an exponential decay (crashes, impacts, whooshes).
  static std::shared_ptr<const AudioClip> Noise(std::string name, float seconds, float amplitude = 0.5f,
                                                float decay = 0.0f, std::uint32_t seed = 1);

 private:
  std::string _name;
  std::vector<float> _samples;
  int _sampleRate;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Clips by key. A key reads <content>/sounds/<key>.json, a small recipe
//   {"kind": "tone"|"noise"|"sequence"|"mix", "frequency": 440, "endFrequency": 660, "duration": 0.5,
//    "amplitude": 0.5, "waveform": "sine"|"square"|"saw"|"triangle", "decay": 4,
//    "attack": 0.1, "lowpass": 800}
// A sequence plays "notes": [[frequency, seconds], ...] (0 = rest, "gap" seconds of silence after
// each); a mix sums "layers" (tones, noises or sequences, each at "start", "repeat" times every
// "interval" seconds) and may fix its "duration".
// so no recorded sound has to ship with the game. Without a recipe the key gets a short tone of
// its own (its pitch follows from the key, so different keys sound different). Loaded once per world.
class AudioClips {
 public:
  static AudioClipPtr Load(std::string_view key);
  // Whether a recipe file exists for the key.
  [[nodiscard]] static bool HasRecipe(std::string_view key);
  // The folder recipes are read from: <content>/sounds unless set.
  static std::string Root();
  static void SetRoot(std::string folder);
  // Builds a clip from a recipe; a bad field falls back to its default with a log line.
  static AudioClipPtr FromRecipe(std::string name, const serialization::Json& recipe);
  static AudioClipPtr Generated(std::string name);

  struct Cache {
    std::unordered_map<std::string, AudioClipPtr> loaded;
    std::string root;
  };
};

}  // namespace engine::audio

namespace engine::serialization {

// A clip field is stored as its key and loaded again by key.
template <>
struct JsonTraits<engine::audio::AudioClipPtr> {
  static void Write(Json& j, const engine::audio::AudioClipPtr& v) { j = v ? Json(v->Name()) : Json(nullptr); }
  static void Read(const Json& j, engine::audio::AudioClipPtr& v) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) ThrowKind("a clip key", j);
    v = engine::audio::AudioClips::Load(j.get<std::string>());
  }
};

}  // namespace engine::serialization
