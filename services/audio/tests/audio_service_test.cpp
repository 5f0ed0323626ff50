/*
 * Checks the audio and haptic services against a test world whose time is moved on with Seconds.
 * The audio fixture starts each test with an initialized service, music at 0.5 and sound at 0.8,
 * and many expected volumes are an entry's default times one of these. Fade tests sample moments
 * between the service's timing constants, so changing those constants means reworking the waits
 * here. Haptic tests read back the presets the engine recorded.
 */
#include <gtest/gtest.h>

#include "core/level_audio/sound_keys.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"
#include "services/audio/audio_service.h"
#include "services/audio/haptic_feedback_service.h"
#include "services/audio/types.h"

namespace services::audio {
namespace {

namespace keys = core::level_audio::SoundKeys;
using engine::haptics::HapticPreset;
using engine::haptics::Haptics;

class AudioServiceTest : public engine::testing::WorldFixture {
 protected:
  AudioServiceTest() {
    RegisterAudioTypes();
    // Set before Initialize, which reads both volumes once to scale the music and effects.
    settings->musicVolume = 0.5f;
    settings->soundVolume = 0.8f;
    service.Initialize();
  }
  // The container is reached through a static Instance, so it is unloaded rather than left for the
  // next test.
  ~AudioServiceTest() override { core::level_audio::PrototypeAudioContainer::Unload(); }

  float Volume(std::string_view key) { return service.MusicSource(key)->Volume(); }

  std::shared_ptr<contracts::InMemorySettings> settings = std::make_shared<contracts::InMemorySettings>();
  // Must stay below settings: members are built in declaration order and this one takes the
  // pointer.
  AudioService service{settings};
};

TEST_F(AudioServiceTest, InitializeMakesMusicSourcesAndFivePlayersAtTheSavedVolumes) {
  auto* root = engine::GameObject::Find("AudioPoolParent");
  ASSERT_NE(root, nullptr);
  for (auto key : keys::Music()) {
    auto* source = service.MusicSource(key);
    ASSERT_NE(source, nullptr) << key;
    EXPECT_TRUE(source->Loop());
    EXPECT_FALSE(source->PlayOnAwake());
    EXPECT_FLOAT_EQ(source->Volume(), 0.6f * 0.5f);  // default volume x music volume
  }
  // An effect's key has no music source.
  EXPECT_EQ(service.MusicSource(keys::CrashHorn), nullptr);
  EXPECT_EQ(service.PlayerCount(), 5u);
  EXPECT_EQ(service.FreePlayerCount(), 5u);
}

TEST_F(AudioServiceTest, SixEffectsInOneFrameMakeOneMorePlayerAndAllComeBack) {
  // The first five calls empty the pool and the sixth makes a new player, which then stays in the
  // pool.
  for (int i = 0; i < 6; ++i) service.PlaySfx(keys::ResultSound, 1.0f);
  EXPECT_EQ(service.PlayerCount(), 6u);
  EXPECT_EQ(service.FreePlayerCount(), 0u);
  Seconds(3);
  EXPECT_EQ(service.FreePlayerCount(), 6u);
  // Positions away from the origin, so the check below shows that releasing resets them.
  for (int i = 0; i < 6; ++i) service.PlaySfxAtPosition({10, 0, float(i)}, keys::CrashImpactSmall);
  EXPECT_EQ(service.PlayerCount(), 6u);
  Seconds(3);
  // Back under the pool's root at the origin.
  for (int i = 0; i < 6; ++i) {
    // Players are taken from the front and put back at the end, so six rounds visit all six.
    auto* p = service.GetSfxPlayer();
    EXPECT_EQ(p->GetTransform()->Position(), (engine::Vector3{0, 0, 0}));
    service.ReleaseSfxPlayer(*p);
  }
  EXPECT_EQ(service.PlayerCount(), 6u);
}

TEST_F(AudioServiceTest, EffectsPlayAtTheSoundVolumeAndTheCallersPitch) {
  service.PlaySfx(keys::VehiclePassedWhoosh, 1.25f);
  auto* p = service.GetSfxPlayer();  // the next free one: the first is busy
  service.ReleaseSfxPlayer(*p);
  bool found = false;
  // PlaySfx does not return its player, so the source is found by the name of its clip.
  for (auto* s : world->FindObjectsOfType<engine::audio::AudioSource>())
    if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == keys::VehiclePassedWhoosh) {
      found = true;
      EXPECT_FLOAT_EQ(s->Pitch(), 1.25f);
      // Saved sound volume 0.8 times the entry's default 0.9, so 0.72.
      EXPECT_FLOAT_EQ(s->Volume(), 0.8f * 0.9f);
      EXPECT_FLOAT_EQ(s->SpatialBlend(), 0.8f);
    }
  EXPECT_TRUE(found);
}

TEST_F(AudioServiceTest, UnknownKeysAreLoggedAndPlayNothing) {
  service.PlaySfx("sfx_nope", 1);
  service.PlaySfxAtPosition({}, "sfx_nope2");
  // With a single key the random draw is certain, so the logged name is known.
  service.PlayRandomSfxAtPosition({}, {"sfx_nope3"});
  service.PlayRandomSfxAtPosition({}, {});
  service.PlayMusic("sfx_nope4", 0, false);
  service.PlayMusic(keys::CrashHorn, 0, true);  // an effect, not a track
  for (const char* k : {"sfx_nope", "sfx_nope2", "sfx_nope3", "sfx_nope4"})
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string("CONTAINER DOES NOT CONTAIN ") + k)) << k;
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "is not a music entry"));
  // Failed lookups took no player from the pool.
  EXPECT_EQ(service.FreePlayerCount(), 5u);
  EXPECT_EQ(service.CurrentMusic(), nullptr);
}

TEST_F(AudioServiceTest, CrossFadeFromRaceToResultMusicOnRealTime) {
  service.PlayMusic(keys::RaceBackgroundMusic, 0, false);
  auto* race = service.MusicSource(keys::RaceBackgroundMusic);
  auto* result = service.MusicSource(keys::RaceResultMusic);
  // Default 0.6 times music volume 0.5, so 0.3.
  const float full = 0.6f * 0.5f;
  EXPECT_TRUE(race->IsPlaying());
  engine::Time::SetTimeScale(0);  // the end screen may sit on a stopped clock
  service.PlayMusic(keys::RaceResultMusic, 0, true);
  // 0.45 s into the 1 s fade-out the race track is near 55%, inside the 40% to 60% band, which
  // leaves room for frame steps. The result track still waits out its 0.5 s delay.
  Seconds(0.45);
  EXPECT_LT(race->Volume(), full * 0.6f);
  EXPECT_GT(race->Volume(), full * 0.4f);
  EXPECT_FALSE(result->IsPlaying());
  Seconds(0.1);  // 0.55 s: the result track has started, quietly
  EXPECT_TRUE(result->IsPlaying());
  // About 0.05 s into a 0.5 s fade-in is near 10%, well under 30%.
  EXPECT_LT(result->Volume(), full * 0.3f);
  EXPECT_EQ(service.CurrentMusic(), result);
  // Both fades are over by now: the fade-out after 1 s, the fade-in after its 0.5 s delay plus 0.5
  // s.
  Seconds(0.5);  // 1.05 s
  EXPECT_FALSE(race->IsPlaying());
  EXPECT_FLOAT_EQ(race->Volume(), full);  // restored for its next play
  EXPECT_FLOAT_EQ(result->Volume(), full);
  // Time scale is set through a static call, so it is put back to normal here.
  engine::Time::SetTimeScale(1);
}

TEST_F(AudioServiceTest, CrossFadeEdgeCases) {
  auto* menu = service.MusicSource(keys::MainMenuMusic);
  // Nothing playing yet: the track simply fades in.
  service.PlayMusic(keys::MainMenuMusic, 0, true);
  // Longer than the 1 s that delay and fade-in take together.
  Seconds(1.2);
  EXPECT_TRUE(menu->IsPlaying());
  EXPECT_FLOAT_EQ(menu->Volume(), 0.3f);
  // To the track already playing: it goes on.
  service.PlayMusic(keys::MainMenuMusic, 0, true);
  Seconds(1.2);
  EXPECT_TRUE(menu->IsPlaying());
  EXPECT_FLOAT_EQ(menu->Volume(), 0.3f);
  // The slider moves during a fade: the new track ends at the new volume.
  service.PlayMusic(keys::RaceResultMusic, 0, true);
  // 0.7 s is 0.2 s into the fade-in, so the volume changes while the fade is still running.
  Seconds(0.7);
  service.SetMusicVolume(1.0f, true);
  Seconds(0.5);
  // The fade aims at the volume of the moment: 0.6 times the new 1.0, not the 0.3 it began with.
  EXPECT_FLOAT_EQ(service.MusicSource(keys::RaceResultMusic)->Volume(), 0.6f);
  EXPECT_FLOAT_EQ(settings->musicVolume, 1.0f);
  // Only the SetMusicVolume call with save set has written the settings; Initialize did not.
  EXPECT_EQ(settings->saveCount, 1);
  // A plain change in the middle of a fade settles it: only the new track plays.
  service.PlayMusic(keys::MainMenuMusic, 0, true);
  // Still inside the fade-in delay: the menu track has not started and the result track is fading
  // out.
  Seconds(0.2);
  service.PlayMusic(keys::RaceBackgroundMusic, 0, false);
  // Long enough for the dropped fade-in to have started the menu track, had it not been cancelled
  // by the plain change.
  Seconds(2);
  int playing = 0;
  for (auto key : keys::Music()) playing += service.MusicSource(key)->IsPlaying() ? 1 : 0;
  EXPECT_EQ(playing, 1);
  EXPECT_TRUE(service.MusicSource(keys::RaceBackgroundMusic)->IsPlaying());
  service.StopMusic();
  EXPECT_FALSE(service.MusicSource(keys::RaceBackgroundMusic)->IsPlaying());
}

TEST_F(AudioServiceTest, SoundVolumeAndMute) {
  service.SetSoundVolume(0.25f, false);
  EXPECT_FLOAT_EQ(settings->soundVolume, 0.8f);  // not saved
  // GetSoundVolume reports the saved value, so the unsaved 0.25 is not seen until the next call
  // saves it.
  EXPECT_FLOAT_EQ(service.GetSoundVolume(), 0.8f);
  service.SetSoundVolume(0.25f, true);
  EXPECT_FLOAT_EQ(service.GetSoundVolume(), 0.25f);
  EXPECT_EQ(settings->saveCount, 1);
  // Written straight to the settings, to show that the service reads them again on each call and
  // that unmuting brings back the current value.
  settings->soundVolume = 1.0f;
  service.SetIsSoundMuted(true);
  EXPECT_FLOAT_EQ(service.GetSoundVolume(), 0.0f);
  service.SetIsSoundMuted(false);
  EXPECT_FLOAT_EQ(service.GetSoundVolume(), 1.0f);
}

class HapticsTest : public engine::testing::WorldFixture {
 protected:
  std::shared_ptr<contracts::InMemorySettings> settings = std::make_shared<contracts::InMemorySettings>();
  HapticFeedbackService haptics{settings};
  // Reduces the engine's recorded calls to their presets, in call order, for comparing whole
  // lists.
  std::vector<HapticPreset> Played() {
    std::vector<HapticPreset> out;
    for (const auto& c : Haptics::Played()) out.push_back(c.preset);
    return out;
  }
};

TEST_F(HapticsTest, TypesMapToImpactsOnlyWithVibrationOnAndSupport) {
  haptics.PlayHaptic(HapticType::Light);
  Seconds(1);
  haptics.PlayHaptic(HapticType::Heavy);
  Seconds(1);
  // No case matches 7, so the preset stays None and the list below holds only the other two.
  haptics.PlayHaptic(static_cast<HapticType>(7));
  Seconds(1);
  EXPECT_EQ(Played(), (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::HeavyImpact}));
  Haptics::ClearCalls();
  Haptics::SetSupported(false);
  haptics.PlayHaptic(HapticType::Medium);
  haptics.PlayPreset(HapticPreset::Failure);  // presets do not ask the device
  EXPECT_EQ(Played(), (std::vector<HapticPreset>{HapticPreset::Failure}));
  Haptics::ClearCalls();
  Haptics::SetSupported(true);
  // With the setting off, both ways of playing stay silent, even though the device is supported
  // again.
  settings->vibrationOn = false;
  Seconds(1);
  haptics.PlayHaptic(HapticType::Medium);
  haptics.PlayPreset(HapticPreset::LightImpact);
  EXPECT_TRUE(Played().empty());
  // Passed straight to the engine's own switch, whatever the vibration setting says.
  haptics.SetHapticsEnabled(false);
  EXPECT_FALSE(Haptics::IsHapticsEnabled());
}

}  // namespace
}  // namespace services::audio
