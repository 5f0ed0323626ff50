/*
 * Follows volume from the settings to the output in three stages: decibels and group volumes, the
 * gain and pan that each voice gets in a frame, and the samples that VoiceMixer renders. The
 * middle stage reads the voices back from the null backend, so no sound device is involved. The
 * other two use AudioMixer and VoiceMixer directly, without a world.
 */
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

namespace engine::audio {
namespace {

TEST(AudioMixerGroups, DecibelsAndLinearAgree) {
  struct Case {
    float linear;
    float decibels;
  };
  // Decibels are 20 * log10(linear), so 0.1 gives -20. Zero has no logarithm and 1e-6 would give
  // -120; both stop at the silent level.
  const Case cases[] = {
      {1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0f, kSilentDecibels}, {1e-6f, kSilentDecibels}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linear);
    EXPECT_NEAR(LinearToDecibels(c.linear), c.decibels, 1e-3f);
  }
  EXPECT_NEAR(DecibelsToLinear(-6.0206f), 0.5f, 1e-4f);
  // By the formula alone -80 dB would be 0.0001, but it has to come out as exactly 0.
  EXPECT_EQ(DecibelsToLinear(-80.0f), 0.0f);
  EXPECT_EQ(DecibelsToLinear(std::nanf("")), 0.0f);

  AudioMixer mixer;
  AudioMixerGroup& music = mixer.CreateGroup("Music");
  AudioMixerGroup& menu = mixer.CreateGroup("Menu", &music);
  EXPECT_EQ(&mixer.CreateGroup("Music"), &music) << "a name makes one group";
  EXPECT_EQ(music.Parent(), &mixer.Master());
  mixer.Master().SetVolume(0.5f);
  music.SetVolumeDecibels(-6.0206f);
  menu.SetVolume(2.0f);  // clamped to 1
  // Volumes multiply up the chain: menu 1 * music 0.5 * master 0.5 = 0.25.
  EXPECT_NEAR(menu.EffectiveVolume(), 0.25f, 1e-4f);
  EXPECT_NEAR(music.VolumeDecibels(), -6.0206f, 1e-3f);
  music.SetMuted(true);
  // Menu is not muted itself; the mute of its parent reaches it through the product.
  EXPECT_EQ(menu.EffectiveVolume(), 0.0f);
  EXPECT_EQ(mixer.FindGroup("Nope"), nullptr);
}

class AudioMixTest : public testing::WorldFixture {
 protected:
  // Makes a source that is already playing. Its 5 s tone outlasts the few frames a test runs, so
  // the voice is still there when it is read.
  AudioSource* Source(const Vector3& at, float blend) {
    auto* go = GameObject::Create("Src");
    go->GetTransform()->SetPosition(at);
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(AudioClip::Tone("t", 300, 5));
    s->SetSpatialBlend(blend);
    s->SetMinDistance(1);
    s->SetMaxDistance(50);
    s->Play();
    return s;
  }
  const std::vector<Voice>& Voices() {
    // BackendAs gives null for any other backend type, so this works only while the world has its
    // null backend.
    return world->GetExtension<AudioSystem>().BackendAs<NullAudioBackend>()->Voices();
  }
};

TEST_F(AudioMixTest, DistanceGroupAndPanShapeTheVoiceGain) {
  auto* ear = GameObject::Create("Camera");
  // The listener keeps its default pose, so the positions below are also offsets from it, and +x
  // is on its right.
  ear->AddComponent<AudioListener>();
  auto& sfx = World::Current().GetExtension<AudioSystem>().Mixer().CreateGroup("Sfx");
  sfx.SetVolume(0.5f);

  Source({0.5f, 0, 0}, 1.0f);                     // inside the minimum distance
  AudioSource* right = Source({10, 0, 0}, 1.0f);  // 1/10 by the roll-off
  Source({-200, 0, 0}, 1.0f);                     // held at the maximum distance's level
  Source({-200, 0, 0}, 0.0f);                     // flat: distance does not matter
  Source({10, 0, 0}, 0.5f);                       // half way between flat and 1/10
  right->SetOutputGroup(&sfx);
  Frames(1);
  ASSERT_EQ(Voices().size(), 5u);
  // Voices come in source order.
  EXPECT_NEAR(Voices()[0].gain, 1.0f, 1e-5f);
  EXPECT_NEAR(Voices()[1].gain, 0.1f * 0.5f, 1e-5f);
  EXPECT_GT(Voices()[1].pan, 0.9f);
  EXPECT_NEAR(Voices()[2].gain, 1.0f / 50.0f, 1e-5f);
  EXPECT_LT(Voices()[2].pan, -0.9f);
  EXPECT_NEAR(Voices()[3].gain, 1.0f, 1e-5f);
  // With a blend of 0, Place returns before it looks at distance or direction, so the pan is
  // exactly 0.
  EXPECT_EQ(Voices()[3].pan, 0.0f);
  // The blend moves the gain half way from 1 to 0.1: 1 + (0.1 - 1) * 0.5 = 0.55.
  EXPECT_NEAR(Voices()[4].gain, 0.55f, 1e-5f);

  // Turning the listener round swaps the sides.
  ear->GetTransform()->SetRotation(glm::angleAxis(glm::pi<float>(), Vector3(0, 1, 0)));
  Frames(1);
  EXPECT_LT(Voices()[1].pan, -0.9f);
}

TEST_F(AudioMixTest, WithoutListenerEverythingIsFlat) {
  // With a listener at the origin this would be held at 1/50; without one, distance has nothing to
  // be measured from.
  Source({100, 0, 0}, 1.0f);
  Frames(1);
  ASSERT_EQ(Voices().size(), 1u);
  EXPECT_NEAR(Voices()[0].gain, 1.0f, 1e-5f);
  EXPECT_EQ(Voices()[0].pan, 0.0f);
}

// Counts sign changes of the left channel.
int Crossings(const std::vector<float>& stereo) {
  int n = 0;
  // The samples alternate left and right, so steps of two from an even index stay on the left
  // channel.
  for (std::size_t i = 2; i < stereo.size(); i += 2)
    if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++n;
  return n;
}

TEST(VoiceMixerRender, PitchReadsTheClipFasterAndLoopsWrap) {
  const int rate = 8000;
  AudioClipPtr tone = AudioClip::Tone("t", 100, 1.0f, AudioClip::Waveform::Square);
  VoiceMixer mixer;
  Voice v;
  v.id = 1;
  v.clip = tone;
  v.pitch = 2.0f;
  v.loop = true;
  mixer.SetVoices({v});
  std::vector<float> out(2 * rate);  // one second
  mixer.Render(out.data(), rate, rate);
  // 100 Hz at double speed is 200 Hz: 400 sign changes, and the loop keeps it going past 0.5 s.
  EXPECT_NEAR(Crossings(out), 400, 6);
  // A square wave sits at its high or low level, so a single sample near the end is enough to tell
  // sound from silence.
  EXPECT_NE(out[2 * (rate - 10)], 0.0f);

  // A hard-left voice leaves the right channel silent; a voice that is gone stops sounding.
  v.pan = -1.0f;
  mixer.SetVoices({v});
  mixer.Render(out.data(), rate, rate);
  float right = 0;
  // Odd indices are the right channel.
  for (std::size_t i = 1; i < out.size(); i += 2) right = std::max(right, std::fabs(out[i]));
  EXPECT_LT(right, 1e-4f);
  mixer.SetVoices({});
  mixer.Render(out.data(), rate, rate);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
}

}  // namespace
}  // namespace engine::audio
