/*
 * Checks the engine sound from its settings to the voice handed to the audio backend. The tests
 * either read what BuildVoice returns at once, or run a frame and read the list the null backend
 * received, which also reflects mixer groups and listeners. One test goes further and renders a
 * voice through VoiceMixer to count its cycles. Nothing here needs an audio device.
 */
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

namespace engine::audio {
namespace {

class EngineSoundTest : public testing::WorldFixture {
 protected:
  EngineSound* MakeSound() {
    auto* go = GameObject::Create("EngineSound");
    auto* s = go->AddComponent<EngineSound>();
    // With no spatial blend the gain does not depend on a listener, so most tests need not create
    // one.
    s->SetSpatialBlend(0.0f);
    return s;
  }
  // Relies on the fixture's world running the null backend. The list shows a changed setting only
  // after Frames has run, so call that first.
  const std::vector<Voice>& Voices() {
    return world->GetExtension<AudioSystem>().BackendAs<NullAudioBackend>()->Voices();
  }
};

TEST_F(EngineSoundTest, OscillatorPitchFollowsRpm) {
  EngineSound* s = MakeSound();
  s->SetEngineRpm(3000);
  Frames(1);
  ASSERT_EQ(Voices().size(), 1u);
  const float f3000 = Voices()[0].oscillators[0].frequency;
  EXPECT_FLOAT_EQ(f3000, 100.0f) << "four cylinders fire at rpm / 30";
  s->SetEngineRpm(6000);
  Frames(1);
  EXPECT_FLOAT_EQ(Voices()[0].oscillators[0].frequency, 2 * f3000);
  // At 6000 rpm the first oscillator runs at 200 Hz and the second an octave above it, at 400 Hz.
  EXPECT_FLOAT_EQ(Voices()[0].oscillators[1].frequency, 4 * f3000);

  // Rendered, the fundamental is what one hears.
  VoiceMixer mixer;
  // A copy is muted down to its first oscillator, because overtones and noise would add zero
  // crossings of their own.
  Voice v = Voices()[0];
  for (std::size_t i = 1; i < v.oscillators.size(); ++i) v.oscillators[i].gain = 0;
  v.noiseGain = 0;
  mixer.SetVoices({v});
  // One second of sound: 8000 frames at 8000 Hz, two floats per frame.
  std::vector<float> out(2 * 8000);
  mixer.Render(out.data(), 8000, 8000);
  int crossings = 0;
  // Steps by two to compare neighbouring samples of the left channel only.
  for (std::size_t i = 2; i < out.size(); i += 2)
    if ((out[i - 2] < 0) != (out[i] < 0)) ++crossings;
  // The rpm is still 6000, so the tone is 200 Hz. A sine changes sign twice per cycle, which gives
  // about 400 crossings in the second, with some slack for rounding and the ends.
  EXPECT_NEAR(crossings, 400, 8);
}

TEST_F(EngineSoundTest, LoadPedalAndVolumesShapeTheSound) {
  EngineSound* s = MakeSound();
  // With the simulated pedal off, the pedal state is the one the test sets.
  s->SetSimulatedGasPedal(false);
  s->SetEngineRpm(4000);
  s->SetEngineLoad(1.0f);
  s->SetGasPedalPressing(false);
  const float released = s->BuildVoice().gain;
  s->SetGasPedalPressing(true);
  const float pressed = s->BuildVoice().gain;
  EXPECT_GT(pressed, released);
  s->SetIsShifting(true);
  EXPECT_FLOAT_EQ(s->BuildVoice().gain, released) << "mid-shift the pedal counts as off";
  s->SetIsShifting(false);

  s->SetCarSpeed(0);
  EXPECT_EQ(s->BuildVoice().noiseGain, 0.0f);
  // The speed is in metres per second: 250 km/h is about 69.4.
  s->SetCarSpeed(250 / 3.6f);
  const float wind = s->BuildVoice().noiseGain;
  EXPECT_GT(wind, 0.0f);
  s->SetWindMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(s->BuildVoice().noiseGain, wind * 0.5f);
  s->SetMasterVolume(0.0f);
  EXPECT_EQ(s->BuildVoice().gain, 0.0f);
}

TEST_F(EngineSoundTest, SilentWhenOffOrInactiveAndFollowsItsGroup) {
  EngineSound* s = MakeSound();
  Frames(1);
  EXPECT_TRUE(Voices().empty()) << "0 rpm";
  s->SetEngineRpm(2000);
  auto& group = World::Current().GetExtension<AudioSystem>().Mixer().CreateGroup("Engine");
  group.SetVolume(0.5f);
  s->SetOutputGroup(&group);
  Frames(1);
  ASSERT_EQ(Voices().size(), 1u);
  // BuildVoice leaves the group volume out; it is applied on the way to the backend, hence the
  // factor of one half.
  EXPECT_FLOAT_EQ(Voices()[0].gain, s->BuildVoice().gain * 0.5f);
  s->GetGameObject()->SetActive(false);
  Frames(1);
  EXPECT_TRUE(Voices().empty());
}

TEST_F(EngineSoundTest, OwnListenerPlacesTheSound) {
  auto* main = GameObject::Create("Main");
  main->AddComponent<AudioListener>();
  auto* cockpit = GameObject::Create("Cockpit");
  cockpit->GetTransform()->SetPosition({100, 0, 0});
  // Must be added after the main listener, since the test expects the latest one enabled to be the
  // world's listener.
  auto* cockpitEar = cockpit->AddComponent<AudioListener>();
  main->GetTransform()->SetPosition({0, 0, 0});
  EngineSound* s = MakeSound();
  s->SetSpatialBlend(1.0f);
  s->SetEngineRpm(2000);
  s->GetTransform()->SetPosition({100, 0, 0});
  Frames(1);
  ASSERT_EQ(World::Current().GetExtension<AudioSystem>().Listener(), cockpitEar) << "the last listener enabled hears";
  const float atCockpit = Voices()[0].gain;
  // The sound's own listener takes precedence over the world's. Heard from the origin, the source
  // is 100 units away instead of 0.
  s->SetAudioListener(main->GetComponent<AudioListener>());
  Frames(1);
  EXPECT_LT(Voices()[0].gain, atCockpit * 0.1f);
  EXPECT_EQ(s->GetAudioListener(), main->GetComponent<AudioListener>());
}

}  // namespace
}  // namespace engine::audio
