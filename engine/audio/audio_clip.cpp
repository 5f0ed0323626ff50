/*
 * Synthesizes sound clips from JSON recipes and keeps them in a cache that belongs to the current
 * world. Load tries the cache, then the recipe file, and falls back to a generated tone when
 * neither gives a clip. FromRecipe renders one layer or sums several; Layer gets raw samples from
 * Tone or Noise and passes them through Shape. The cache also holds the folder setting, so
 * changing the folder drops the clips loaded from the old one.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialization/content_file.h"

namespace engine::audio {
namespace {

constexpr float kMaxSeconds = 30.0f;  // a recipe never makes a clip longer than this
// At 44100 Hz this comes to 220 samples at each end.
constexpr float kFadeSeconds = 0.005f;

AudioClips::Cache& GetCache() { return World::Current().GetExtension<AudioClips::Cache>(); }

// Keys name a file inside the sounds folder.
bool IsSafeKey(std::string_view key) { return serialization::IsSafeRelativePath(key); }

std::string PathOf(std::string_view key) { return AudioClips::Root() + "/" + std::string(key) + ".json"; }

// The phase counts cycles, not radians, and only its fraction matters: 2.25 becomes 0.25, where
// the sine is at 1 and the rising triangle at 0.
float Wave(AudioClip::Waveform w, double phase) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case AudioClip::Waveform::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case AudioClip::Waveform::Square: return p < 0.5 ? 1.0f : -1.0f;
    case AudioClip::Waveform::Saw: return static_cast<float>(2.0 * p - 1.0);
    case AudioClip::Waveform::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
  }
  return 0.0f;
}

std::size_t SampleCountFor(float seconds, int rate) {
  // NaN passes through std::clamp unchanged, so non-finite lengths become 0 first. An infinite
  // length therefore gives no samples, not 30 seconds; 0.4 s gives 17640.
  const float s = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, kMaxSeconds);
  return static_cast<std::size_t>(std::lround(s * static_cast<float>(rate)));
}

void ApplyFade(std::vector<float>& s, int rate) {
  // Half the clip is the limit so that the two ramps never overlap: 100 samples fade over 50 at
  // each end. With fewer than two samples the fade is 0 and the loop, with its division, is
  // skipped.
  const std::size_t fade = std::min(s.size() / 2, static_cast<std::size_t>(kFadeSeconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

}  // namespace

// A rate of zero or less is replaced, because Length divides by it.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _sampleRate(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

float AudioClip::Length() const { return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate); }

float AudioClip::SampleAt(double seconds) const {
  // Negative times must leave before the cast to an unsigned index below.
  if (_samples.empty() || seconds < 0) return 0.0f;
  const double pos = seconds * _sampleRate;
  const auto i = static_cast<std::size_t>(pos);
  if (i >= _samples.size()) return 0.0f;
  const float a = _samples[i];
  // Past the last sample the value blends towards silence. Position 10.25 gives sample 10 plus a
  // quarter of the step to sample 11.
  const float b = i + 1 < _samples.size() ? _samples[i + 1] : 0.0f;
  const auto t = static_cast<float>(pos - static_cast<double>(i));
  return a + (b - a) * t;
}

AudioClipPtr AudioClip::Tone(std::string name, float frequency, float seconds, Waveform waveform, float amplitude,
                             float endFrequency) {
  const int rate = kDefaultSampleRate;
  std::vector<float> s(SampleCountFor(seconds, rate));
  const double f0 = frequency;
  // An end frequency of zero or less means no glide.
  const double f1 = endFrequency > 0 ? endFrequency : frequency;
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = s.size() > 1 ? static_cast<double>(i) / static_cast<double>(s.size() - 1) : 0.0;
    s[i] = amplitude * Wave(waveform, phase);
    // Adding up small steps keeps the wave continuous while the pitch glides. From 440 to 660 Hz
    // the step grows from about 0.00998 to 0.01497 cycles per sample.
    phase += (f0 + (f1 - f0) * t) / rate;
  }
  ApplyFade(s, rate);
  return std::make_shared<const AudioClip>(std::move(name), std::move(s), rate);
}

AudioClipPtr AudioClip::Noise(std::string name, float seconds, float amplitude, float decay, std::uint32_t seed) {
  const int rate = kDefaultSampleRate;
  std::vector<float> s(SampleCountFor(seconds, rate));
  // The generator is local, so repeated calls with the same arguments give the same samples. Seed
  // 0 counts as 1.
  std::minstd_rand rng(seed ? seed : 1);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // With a decay of 4 the level has dropped to about 0.135 of its start after half a second; 0
    // keeps it level.
    s[i] = amplitude * dist(rng) * std::exp(-decay * t);
  }
  ApplyFade(s, rate);
  return std::make_shared<const AudioClip>(std::move(name), std::move(s), rate);
}

namespace {

using serialization::Json;

// A missing field takes the fallback silently; a field of the wrong kind takes it with a warning,
// so one bad value does not cost the whole sound.
float Number(const std::string& name, const Json& recipe, const char* field, float fallback) {
  auto it = recipe.find(field);
  if (it == recipe.end()) return fallback;
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    Debug::LogWarning(engine::LogTag{"Audio"},
                      "sound '" + name + "': field '" + field + "' is not a number; using " + std::to_string(fallback));
    return fallback;
  }
  return it->get<float>();
}

// Names match exactly and in lower case; an unknown one gives a sine without a log line.
AudioClip::Waveform WaveOf(const Json& recipe) {
  const std::string wave = recipe.is_object() ? recipe.value("waveform", std::string("sine")) : "sine";
  if (wave == "square") return AudioClip::Waveform::Square;
  if (wave == "saw") return AudioClip::Waveform::Saw;
  if (wave == "triangle") return AudioClip::Waveform::Triangle;
  return AudioClip::Waveform::Sine;
}

// Shapes a layer after it is made: a linear attack, an exponential decay and a one-pole low-pass.
void Shape(const std::string& name, const Json& recipe, std::vector<float>& s, int rate) {
  const float attack = std::clamp(Number(name, recipe, "attack", 0.0f), 0.0f, kMaxSeconds);
  const float lowpass = Number(name, recipe, "lowpass", 0.0f);
  if (lowpass > 0) {
    const float rc = 1.0f / (2.0f * std::numbers::pi_v<float> * std::clamp(lowpass, 10.0f, 20000.0f));
    const float dt = 1.0f / static_cast<float>(rate);
    // The share of the distance to the input that the output moves per sample. A cutoff of 800 Hz
    // gives about 0.10; a lower cutoff gives less and sounds duller.
    const float a = dt / (rc + dt);
    float y = 0;
    for (float& x : s) x = y = y + a * (x - y);
  }
  if (attack > 0) {
    // An attack of 0.1 s ramps over 4410 samples. One longer than the layer is shortened to it, so
    // the ramp still climbs almost to full level.
    const auto n = std::min(s.size(), static_cast<std::size_t>(attack * static_cast<float>(rate)));
    for (std::size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(n);
  }
}

// One layer: a tone, a noise burst or a sequence of notes. Never a mix: layers do not nest.
std::vector<float> Layer(const std::string& name, const Json& recipe, int rate) {
  const std::string kind = recipe.value("kind", std::string("tone"));
  const float amplitude = std::clamp(Number(name, recipe, "amplitude", 0.5f), 0.0f, 1.0f);
  // Noise applies the decay itself; the tone and sequence branches multiply it in afterwards.
  const float decay = std::max(0.0f, Number(name, recipe, "decay", 0.0f));
  std::vector<float> out;
  if (kind == "noise") {
    // Samples() refers into a temporary clip, so the assignment has to copy it within this same
    // statement.
    out = AudioClip::Noise(name, Number(name, recipe, "duration", 0.5f), amplitude, decay,
                           static_cast<std::uint32_t>(std::max(1.0f, Number(name, recipe, "seed", 1.0f))))
              ->Samples();
  } else if (kind == "sequence") {
    // "notes": [[frequency, seconds], ...]; frequency 0 is a rest.
    const float gap = std::clamp(Number(name, recipe, "gap", 0.0f), 0.0f, 1.0f);
    auto notes = recipe.find("notes");
    if (notes == recipe.end() || !notes->is_array()) {
      Debug::LogWarning(engine::LogTag{"Audio"}, "sound '" + name + "': a sequence without notes");
      // The empty result still becomes a clip of zero length; Load does not replace it with a
      // generated tone.
      return out;
    }
    for (const auto& n : *notes) {
      if (!n.is_array() || n.size() < 2 || !n[0].is_number() || !n[1].is_number()) {
        Debug::LogWarning(engine::LogTag{"Audio"}, "sound '" + name + "': a note is not [frequency, seconds]; skipped");
        continue;
      }
      // The clamp turns an infinite duration into the limit but lets NaN through, which is why the
      // finite check follows it.
      const float f = n[0].get<float>(), d = std::clamp(n[1].get<float>(), 0.0f, kMaxSeconds);
      if (!std::isfinite(f) || !std::isfinite(d)) continue;
      std::vector<float> note;
      if (f > 0) {
        // The gap is taken out of the note's own time. [440, 0.5] with a gap of 0.1 sounds for
        // 17640 samples, and the resize below pads it to 22050, so the rhythm does not shift.
        note = AudioClip::Tone(name, std::clamp(f, 1.0f, 20000.0f), std::max(0.0f, d - gap), WaveOf(recipe), amplitude)
                   ->Samples();
        // The index starts at the note, so each note decays afresh.
        for (std::size_t i = 0; i < note.size() && decay > 0; ++i)
          note[i] *= std::exp(-decay * static_cast<float>(i) / static_cast<float>(rate));
      }
      // A rest arrives here empty and becomes pure silence.
      note.resize(SampleCountFor(d, rate), 0.0f);
      // The first note that would pass the limit ends the sequence; shorter ones after it are not
      // tried.
      if (out.size() + note.size() > SampleCountFor(kMaxSeconds, rate)) break;
      out.insert(out.end(), note.begin(), note.end());
    }
  } else {
    if (kind != "tone")
      Debug::LogWarning(engine::LogTag{"Audio"}, "sound '" + name + "': unknown kind '" + kind + "'; playing a tone");
    const float freq = std::clamp(Number(name, recipe, "frequency", 440.0f), 1.0f, 20000.0f);
    const float endFreq = Number(name, recipe, "endFrequency", -1.0f);
    out = AudioClip::Tone(name, freq, Number(name, recipe, "duration", 0.5f), WaveOf(recipe), amplitude,
                          endFreq > 0 ? std::clamp(endFreq, 1.0f, 20000.0f) : -1.0f)
              ->Samples();
    for (std::size_t i = 0; i < out.size() && decay > 0; ++i)
      out[i] *= std::exp(-decay * static_cast<float>(i) / static_cast<float>(rate));
  }
  Shape(name, recipe, out, rate);
  return out;
}

}  // namespace

// The recipe must be a JSON object; Load checks that before calling.
AudioClipPtr AudioClips::FromRecipe(std::string name, const serialization::Json& recipe) {
  const int rate = AudioClip::kDefaultSampleRate;
  if (recipe.value("kind", std::string()) != "mix")
    return std::make_shared<const AudioClip>(name, Layer(name, recipe, rate), rate);
  // "layers": [{...a layer..., "start": s, "repeat": n, "interval": s}, ...], summed.
  std::vector<float> out;
  auto layers = recipe.find("layers");
  if (layers == recipe.end() || !layers->is_array())
    Debug::LogWarning(engine::LogTag{"Audio"}, "sound '" + name + "': a mix without layers");
  else
    for (const auto& layer : *layers) {
      if (!layer.is_object() || layer.value("kind", std::string()) == "mix") {
        Debug::LogWarning(engine::LogTag{"Audio"},
                          "sound '" + name + "': a mix layer is not a tone, noise or sequence; skipped");
        continue;
      }
      // Rendered once; the repeats below add the same samples again.
      const std::vector<float> samples = Layer(name, layer, rate);
      const float start = std::clamp(Number(name, layer, "start", 0.0f), 0.0f, kMaxSeconds);
      const int repeat = static_cast<int>(std::clamp(Number(name, layer, "repeat", 1.0f), 1.0f, 256.0f));
      const float interval = std::clamp(Number(name, layer, "interval", 0.0f), 0.0f, kMaxSeconds);
      for (int r = 0; r < repeat; ++r) {
        // Each start is worked out from the repeat number, so rounding does not build up. Start
        // 0.5 with interval 0.25 places copies at samples 22050, 33075 and 44100. An interval of 0
        // stacks the copies and makes them louder.
        const std::size_t at = SampleCountFor(start + interval * static_cast<float>(r), rate);
        const std::size_t end = std::min(at + samples.size(), SampleCountFor(kMaxSeconds, rate));
        if (end > out.size()) out.resize(end, 0.0f);
        for (std::size_t i = at; i < end; ++i) out[i] += samples[i - at];
      }
    }
  // Applied after all layers, this cuts the mix or pads it with silence. Zero or less keeps the
  // length the layers gave.
  if (const float length = Number(name, recipe, "duration", 0.0f); length > 0)
    out.resize(SampleCountFor(length, rate), 0.0f);
  // Summed layers can leave the range: two peaks of 0.8 make 1.6, which is held at 1.
  for (float& x : out) x = std::clamp(x, -1.0f, 1.0f);
  return std::make_shared<const AudioClip>(std::move(name), std::move(out), rate);
}

AudioClipPtr AudioClips::Generated(std::string name) {
  // Music keys loop, so give them a longer clip; everything else is a short blip.
  const std::size_t h = std::hash<std::string>{}(name);
  // Gives 220 to 879 Hz; a hash of 1000 leaves 340 and so 560 Hz.
  const float freq = 220.0f + static_cast<float>(h % 660);
  // Must be read before the name is moved into Tone.
  const bool music = name.find("Music") != std::string::npos || name.find("music") != std::string::npos;
  return AudioClip::Tone(std::move(name), freq, music ? 4.0f : 0.4f, AudioClip::Waveform::Triangle, 0.3f);
}

// Fallback tones are cached too, so a recipe file added later is not noticed until SetRoot empties
// the cache.
AudioClipPtr AudioClips::Load(std::string_view key) {
  auto& cache = GetCache();
  std::string k(key);
  if (auto it = cache.loaded.find(k); it != cache.loaded.end()) return it->second;
  AudioClipPtr clip;
  if (!IsSafeKey(key)) {
    Debug::LogWarning(engine::LogTag{"Audio"}, "sound key '" + k + "' is not a plain name; playing a generated tone");
  } else if (std::string text; serialization::ReadTextFile(PathOf(key), text)) {
    // No recipe file is normal (a generated tone); a broken one is a content fault.
    serialization::Json recipe;
    if (!serialization::TryParse(text, recipe) || !recipe.is_object())
      Debug::LogError(engine::LogTag{"Audio"},
                      "sound '" + k + "' (" + PathOf(key) + ") is not a JSON object; playing a generated tone");
    else clip = FromRecipe(k, recipe);
  }
  // Both ways of making a clip name it after the key. JsonTraits stores that name and loads by it,
  // so the two must stay equal.
  if (!clip) clip = Generated(k);
  cache.loaded.emplace(std::move(k), clip);
  return clip;
}

// Tells only that the file exists; Load may still fall back if its content does not parse.
bool AudioClips::HasRecipe(std::string_view key) { return IsSafeKey(key) && std::filesystem::exists(PathOf(key)); }

std::string AudioClips::Root() {
  auto& cache = GetCache();
  if (!cache.root.empty()) return cache.root;
  return Application::ContentPath() + "/sounds";
}

// An empty folder brings back the default. Clips still held elsewhere stay alive through their
// shared pointers.
void AudioClips::SetRoot(std::string folder) {
  auto& cache = GetCache();
  cache.root = std::move(folder);
  cache.loaded.clear();
}

}  // namespace engine::audio
