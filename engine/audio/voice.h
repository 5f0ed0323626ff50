#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace engine::audio {

// One oscillator of a synthesized voice.
struct Oscillator {
  enum class Shape : std::uint8_t { Sine, Saw, Square };
  float frequency = 0;  // Hz
  float gain = 0;
  Shape shape = Shape::Sine;
};

// What sounds now: a clip at a position or a synthesized voice, with its final gain and pan.
// Built on the main thread every frame and handed to the backend by value.
struct Voice {
  std::uint64_t id = 0;  // stable while the sound plays
  AudioClipPtr clip;     // none for a synthesized voice
  double position = 0;   // seconds into the clip
  float pitch = 1;
  float gain = 1;  // source volume x mixer group x distance
  float pan = 0;   // -1 left .. 1 right
  bool loop = false;
  std::array<Oscillator, 3> oscillators{};
  float noiseGain = 0;
};

// What a Play or PlayOneShot asked for, as the backend heard it.
struct PlayEvent {
  std::string source;  // the source's object name
  std::string clip;
  float volume = 1;
  float pitch = 1;
  float spatialBlend = 0;
  int priority = 128;
  bool loop = false;
  bool oneShot = false;
  std::string group;  // mixer group, empty when none
  Vector3 position{0, 0, 0};
  double time = 0;  // unscaled game time
};

// Renders voices into interleaved stereo floats, keeping each voice's own play cursor and
// oscillator phases between calls (the device asks for samples at its own pace).
class VoiceMixer {
 public:
  // A voice seen for the first time starts at its position; a position that jumped away from
  // the mixer's own cursor (a seek) is taken over.
  void SetVoices(const std::vector<Voice>& voices);
  void Render(float* stereo, int frames, int sampleRate);

 private:
  struct State {
    Voice voice;
    double cursor = 0;
    std::array<double, 3> phase{};
    std::uint32_t noise = 22222;
    bool alive = true;
  };
  std::unordered_map<std::uint64_t, State> _states;
};

}  // namespace engine::audio
