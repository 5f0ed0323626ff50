/*
 * Checks when a source starts, holds, wraps and ends, which play events the backend records and
 * which voices reach the mix. Frames and Seconds run the world's loop, which advances playback and
 * submits the voices. Play reports its event at once, so events can be read straight away, while
 * the voice list changes only after a frame. Most sources come from MakeSource with play on awake
 * off, so that the test decides when they start.
 */
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

namespace engine::audio {
namespace {

class AudioSourceTest : public testing::WorldFixture {
 protected:
  AudioSource* MakeSource(AudioClipPtr clip, const std::string& name = "Speaker") {
    auto* go = GameObject::Create(name);
    auto* src = go->AddComponent<AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetClip(std::move(clip));
    return src;
  }
  NullAudioBackend& Backend() { return *World::Current().GetExtension<AudioSystem>().BackendAs<NullAudioBackend>(); }
  static AudioClipPtr Clip(float seconds) { return AudioClip::Tone("tone", 440.0f, seconds); }
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthOnTheClockAndStops) {
  AudioSource* src = MakeSource(Clip(2.0f));
  src->Play();
  EXPECT_TRUE(src->IsPlaying());
  Seconds(1.9);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->GetTime(), 1.9f, 0.02f);
  // The total is now 2.05 s, just past the end of the 2 s clip; the position then goes back to 0.
  Seconds(0.15);
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(src->GetTime(), 0.0f);
}

TEST_F(AudioSourceTest, PlaybackRules) {
  struct Case {
    const char* name;
    float pitch;
    bool loop;
    float timeScale;
    double after;
    bool playing;
  };
  // The clip lasts 2 s. Pitch 2 uses it up in 1 s, so 1.05 s is just past the end; pitch 0.5
  // stretches it to 4 s, so 2.5 s is still inside. The frozen clock case holds because playback
  // runs on unscaled time.
  const Case cases[] = {
      {"double pitch ends in half the time", 2.0f, false, 1.0f, 1.05, false},
      {"half pitch still plays after the length", 0.5f, false, 1.0f, 2.5, true},
      {"a loop keeps playing", 1.0f, true, 1.0f, 5.0, true},
      {"a frozen game clock does not stop sound", 1.0f, false, 0.0f, 1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* src = MakeSource(Clip(2.0f));
    src->SetPitch(c.pitch);
    src->SetLoop(c.loop);
    Time::SetTimeScale(c.timeScale);
    src->Play();
    Seconds(c.after);
    EXPECT_EQ(src->IsPlaying(), c.playing);
    if (c.loop) {
      // Two full rounds take 4 s, which leaves 1 s into the third.
      EXPECT_NEAR(src->GetTime(), 1.0f, 0.03f) << "5 s into a 2 s loop";
    }
    // The cases share one world, so the time scale goes back to 1 and the source is stopped before
    // the next one.
    Time::SetTimeScale(1.0f);
    src->Stop();
  }
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayStartsOver) {
  AudioSource* src = MakeSource(Clip(2.0f));
  src->Play();
  Seconds(0.5);
  src->Pause();
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_TRUE(src->IsPaused());
  // This is longer than the whole clip, so a pause that let the position run on would show up
  // below.
  Seconds(3.0);
  src->UnPause();
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->GetTime(), 0.5f, 0.02f);
  // Play on a source that is already playing starts the clip again from 0.
  src->Play();
  EXPECT_EQ(src->GetTime(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndEndOnTheirOwn) {
  AudioSource* src = MakeSource(Clip(2.0f));
  src->SetVolume(0.8f);
  src->PlayOneShot(Clip(0.5f), 0.5f);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_EQ(src->Clip()->Length(), 2.0f) << "the source's own clip is untouched";
  Frames(1);
  ASSERT_EQ(Backend().Voices().size(), 1u);
  // The source volume and the one-shot's own scale multiply: 0.8 * 0.5 = 0.4. There is no
  // listener, so distance takes nothing off.
  EXPECT_NEAR(Backend().Voices()[0].gain, 0.4f, 1e-5f);
  src->Pause();
  // The wait is twice the length of the one-shot, so it would be over by now if the pause did not
  // hold it.
  Seconds(1.0);
  EXPECT_TRUE(Backend().Voices().empty()) << "paused one-shots are silent";
  src->UnPause();
  EXPECT_TRUE(src->IsPlaying()) << "and wait with the source";
  // The one-shot lasts 0.5 s and had played for only one frame before the pause, so 0.6 s is
  // enough to finish it.
  Seconds(0.6);
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_TRUE(Backend().Voices().empty());
  ASSERT_EQ(Backend().Played().size(), 1u);
  EXPECT_TRUE(Backend().Played()[0].oneShot);
}

TEST_F(AudioSourceTest, BackendRecordsWhatWasPlayed) {
  auto& group = World::Current().GetExtension<AudioSystem>().Mixer().CreateGroup("Sfx");
  AudioSource* src = MakeSource(AudioClips::Load("sfx_crashImpactSmall"), "SFX");
  src->GetTransform()->SetPosition({3, 0, 4});
  src->SetVolume(0.7f);
  src->SetPitch(1.25f);
  src->SetSpatialBlend(0.8f);
  src->SetPriority(64);
  src->SetOutputGroup(&group);
  // The clock has to move before Play, because the recorded time is expected to be above 0.
  Frames(2);
  src->Play();
  ASSERT_EQ(Backend().Played().size(), 1u);
  const PlayEvent& e = Backend().Played()[0];
  EXPECT_EQ(e.source, "SFX");
  EXPECT_EQ(e.clip, "sfx_crashImpactSmall");
  EXPECT_FLOAT_EQ(e.volume, 0.7f);
  EXPECT_FLOAT_EQ(e.pitch, 1.25f);
  EXPECT_FLOAT_EQ(e.spatialBlend, 0.8f);
  EXPECT_EQ(e.priority, 64);
  EXPECT_EQ(e.group, "Sfx");
  EXPECT_EQ(e.position, Vector3(3, 0, 4));
  EXPECT_GT(e.time, 0.0);
  EXPECT_EQ(Backend().CountPlayed("sfx_crashImpactSmall"), 1);
}

TEST_F(AudioSourceTest, SettersClampToTheEngineRanges) {
  AudioSource* src = MakeSource(Clip(1.0f));
  src->SetVolume(1.7f);
  EXPECT_EQ(src->Volume(), 1.0f);
  src->SetVolume(-2.0f);
  EXPECT_EQ(src->Volume(), 0.0f);
  src->SetSpatialBlend(4.0f);
  EXPECT_EQ(src->SpatialBlend(), 1.0f);
  src->SetPriority(1000);
  EXPECT_EQ(src->Priority(), 256);
  // NaN lies on neither side of a range, so it needs a result of its own: the pitch becomes 0.
  src->SetPitch(std::nanf(""));
  EXPECT_EQ(src->Pitch(), 0.0f);
}

TEST_F(AudioSourceTest, InactiveSourcesDoNotPlayAndDisablingStops) {
  AudioSource* src = MakeSource(Clip(2.0f));
  src->Play();
  src->GetGameObject()->SetActive(false);
  EXPECT_FALSE(src->IsPlaying());
  src->Play();
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_TRUE(log.Contains(LogType::Warning, "Can not play a disabled audio source"));
  // The count is still the one from the first Play; the refused call must not report an event.
  EXPECT_EQ(Backend().Played().size(), 1u);

  // Play on awake starts a clip once the object is switched on.
  auto* go = GameObject::Create("Music");
  // The object is switched off before the component is added, so the clip can be set before
  // anything starts. Play on awake is left untouched, which means it has to be on by default.
  go->SetActive(false);
  auto* music = go->AddComponent<AudioSource>();
  music->SetClip(Clip(3.0f));
  go->SetActive(true);
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesTheMix) {
  AudioSource* src = MakeSource(Clip(2.0f));
  src->Play();
  Frames(1);
  EXPECT_EQ(Backend().Voices().size(), 1u);
  Object::Destroy(src->GetGameObject());
  // The frames let a new voice list be submitted without the source. The source list has to be
  // empty as well, since it holds plain pointers that must not outlive their objects.
  Frames(2);
  EXPECT_TRUE(Backend().Voices().empty());
  EXPECT_TRUE(World::Current().GetExtension<AudioSystem>().Sources().empty());
}

}  // namespace
}  // namespace engine::audio
