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
constexpr float kFadeSeconds = 0.005f;

AudioClips::Cache& GetCache() { return World::Current().GetExtension<AudioClips::Cache>(); }

// Keys name a file inside the sounds folder.
bool IsSafeKey(std::string_view key) { return serialization::IsSafeRelativePath(key); }

std::string PathOf(std::string_view key) { return AudioClips::Root() + "/" + std::string(key) + ".json"; }

float Wave(AudioClip::Waveform w, double phase) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case AudioClip::Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case AudioClip::Waveform::Square:
      return p < 0.5 ? 1.0f : -1.0f;
    case AudioClip::Waveform::Saw:
      return static_cast<float>(2.0 * p - 1.0);
    case AudioClip::Waveform::Triangle:
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
  }
  return 0.0f;
}

std::size_t SampleCountFor(float seconds, int rate) {
  const float s = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, kMaxSeconds);
  return static_cast<std::size_t>(std::lround(s * static_cast<float>(rate)));
}

void ApplyFade(std::vector<float>& s, int rate) {
  const std::size_t fade = std::min(s.size() / 2, static_cast<std::size_t>(kFadeSeconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _sampleRate(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

float AudioClip::Length() const { return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate); }

float AudioClip::SampleAt(double seconds) const {
  if (_samples.empty() || seconds < 0) return 0.0f;
  const double pos = seconds * _sampleRate;
  const auto i = static_cast<std::size_t>(pos);
  if (i >= _samples.size()) return 0.0f;
  const float a = _samples[i];
  const float b = i + 1 < _samples.size() ? _samples[i + 1] : 0.0f;
  const auto t = static_cast<float>(pos - static_cast<double>(i));
  return a + (b - a) * t;
}

AudioClipPtr AudioClip::Tone(std::string name, float frequency, float seconds, Waveform waveform, float amplitude,
                             float endFrequency) {
  const int rate = kDefaultSampleRate;
  std::vector<float> s(SampleCountFor(seconds, rate));
  const double f0 = frequency;
  const double f1 = endFrequency > 0 ? endFrequency : frequency;
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = s.size() > 1 ? static_cast<double>(i) / static_cast<double>(s.size() - 1) : 0.0;
    s[i] = amplitude * Wave(waveform, phase);
    phase += (f0 + (f1 - f0) * t) / rate;
  }
  ApplyFade(s, rate);
  return std::make_shared<const AudioClip>(std::move(name), std::move(s), rate);
}

AudioClipPtr AudioClip::Noise(std::string name, float seconds, float amplitude, float decay, std::uint32_t seed) {
  const int rate = kDefaultSampleRate;
  std::vector<float> s(SampleCountFor(seconds, rate));
  std::minstd_rand rng(seed ? seed : 1);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    s[i] = amplitude * dist(rng) * std::exp(-decay * t);
  }
  ApplyFade(s, rate);
  return std::make_shared<const AudioClip>(std::move(name), std::move(s), rate);
}

AudioClipPtr AudioClips::FromRecipe(std::string name, const serialization::Json& recipe) {
  auto number = [&](const char* field, float fallback) {
    auto it = recipe.find(field);
    if (it == recipe.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
      Debug::LogWarning("[Audio] sound '" + name + "': field '" + field + "' is not a number; using " +
                        std::to_string(fallback));
      return fallback;
    }
    return it->get<float>();
  };
  const std::string kind = recipe.value("kind", std::string("tone"));
  const float duration = number("duration", 0.5f);
  const float amplitude = std::clamp(number("amplitude", 0.5f), 0.0f, 1.0f);
  if (kind == "noise")
    return AudioClip::Noise(std::move(name), duration, amplitude, std::max(0.0f, number("decay", 0.0f)));
  if (kind != "tone")
    Debug::LogWarning("[Audio] sound '" + name + "': unknown kind '" + kind + "'; playing a tone");
  AudioClip::Waveform w = AudioClip::Waveform::Sine;
  const std::string wave = recipe.value("waveform", std::string("sine"));
  if (wave == "square") w = AudioClip::Waveform::Square;
  else if (wave == "saw") w = AudioClip::Waveform::Saw;
  else if (wave == "triangle") w = AudioClip::Waveform::Triangle;
  const float freq = std::clamp(number("frequency", 440.0f), 1.0f, 20000.0f);
  const float endFreq = number("endFrequency", -1.0f);
  return AudioClip::Tone(std::move(name), freq, duration, w, amplitude,
                         endFreq > 0 ? std::clamp(endFreq, 1.0f, 20000.0f) : -1.0f);
}

AudioClipPtr AudioClips::Generated(std::string name) {
  // Music keys loop, so give them a longer clip; everything else is a short blip.
  const std::size_t h = std::hash<std::string>{}(name);
  const float freq = 220.0f + static_cast<float>(h % 660);
  const bool music = name.find("Music") != std::string::npos || name.find("music") != std::string::npos;
  return AudioClip::Tone(std::move(name), freq, music ? 4.0f : 0.4f, AudioClip::Waveform::Triangle, 0.3f);
}

AudioClipPtr AudioClips::Load(std::string_view key) {
  auto& cache = GetCache();
  std::string k(key);
  if (auto it = cache.loaded.find(k); it != cache.loaded.end()) return it->second;
  AudioClipPtr clip;
  if (!IsSafeKey(key)) {
    Debug::LogWarning("[Audio] sound key '" + k + "' is not a plain name; playing a generated tone");
  } else if (std::string text; serialization::ReadTextFile(PathOf(key), text)) {
    // No recipe file is normal (a generated tone); a broken one is a content fault.
    serialization::Json recipe;
    if (!serialization::TryParse(text, recipe) || !recipe.is_object())
      Debug::LogError("[Audio] sound '" + k + "' (" + PathOf(key) + ") is not a JSON object; playing a generated tone");
    else
      clip = FromRecipe(k, recipe);
  }
  if (!clip) clip = Generated(k);
  cache.loaded.emplace(std::move(k), clip);
  return clip;
}

bool AudioClips::HasRecipe(std::string_view key) { return IsSafeKey(key) && std::filesystem::exists(PathOf(key)); }

std::string AudioClips::Root() {
  auto& cache = GetCache();
  if (!cache.root.empty()) return cache.root;
  return Application::ContentPath() + "/sounds";
}

void AudioClips::SetRoot(std::string folder) {
  auto& cache = GetCache();
  cache.root = std::move(folder);
  cache.loaded.clear();
}

}  // namespace engine::audio
