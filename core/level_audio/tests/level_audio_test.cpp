/*
 * Tests the sound content and the pooled player separately. The content tests walk the key lists
 * against the real container and build one clip from a recipe, reading its samples at chosen
 * times. The player tests start clips on a SfxComponent, move game time forward and look at the
 * source's settings and at a pool that records what comes back. Their timing rests on a 2 second
 * clip and the half second release delay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/level_audio/prototype_audio_container.h"
#include "core/level_audio/sfx_component.h"
#include "core/level_audio/sound_keys.h"
#include "core/level_audio/types.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/testing/world_fixture.h"

namespace core::level_audio {
namespace {

using engine::audio::AudioClip;

class LevelAudioTest : public engine::testing::WorldFixture {
 protected:
  LevelAudioTest() { RegisterLevelAudioTypes(); }
  // The container is a static singleton, so it is unloaded to keep one test's instance from
  // reaching the next.
  ~LevelAudioTest() override { PrototypeAudioContainer::Unload(); }
};

// Gives the largest absolute sample value, or 0 for a clip without samples, which the tests then
// treat as silent.
float Peak(const AudioClip& c) {
  float p = 0;
  for (float s : c.Samples()) p = std::max(p, std::fabs(s));
  return p;
}

TEST_F(LevelAudioTest, EverySoundTheGamePlaysIsInTheContainerWithARecipe) {
  auto* container = PrototypeAudioContainer::Instance();
  ASSERT_NE(container, nullptr);
  // A failed ASSERT returns from this lambda only, so the remaining keys are still checked and
  // reported by name.
  auto check = [&](std::string_view key, AudioType type) {
    const AudioData* data = container->clips.Find(std::string(key));
    ASSERT_NE(data, nullptr) << key;
    EXPECT_EQ(data->audioType, type) << key;
    EXPECT_TRUE(engine::audio::AudioClips::HasRecipe(key)) << key;
    ASSERT_TRUE(data->audioClip) << key;
    // The two limits together ask for a clip that can be heard and stays within full scale.
    EXPECT_GT(Peak(*data->audioClip), 0.05f) << key << " is silent";
    EXPECT_LE(Peak(*data->audioClip), 1.0f) << key;
  };
  for (auto key : SoundKeys::Music()) check(key, AudioType::Music);
  for (auto key : SoundKeys::Effects()) check(key, AudioType::Sfx);
  // Overtake clips are an unnamed list, so only their number can be compared with the keys.
  ASSERT_EQ(container->overtakeClips.size(), SoundKeys::Overtakes().size());
  for (const ClipData& c : container->overtakeClips) ASSERT_TRUE(c.clip && Peak(*c.clip) > 0.05f);
  EXPECT_LT(container->minWhooshPitch, container->maxWooshPitch);

  // Music loops for several seconds; effects are short.
  for (auto key : SoundKeys::Music())
    EXPECT_GE(container->clips.Find(std::string(key))->audioClip->Length(), 8.0f) << key;
  for (auto key : SoundKeys::Effects())
    EXPECT_LT(container->clips.Find(std::string(key))->audioClip->Length(), 2.0f) << key;
  // A horn held longer sounds harder.
  EXPECT_LT(container->clips.Find("sfx_crashHorn")->audioClip->Length(),
            container->clips.Find("sfx_crashHornHard")->audioClip->Length());
}

TEST_F(LevelAudioTest, RecipeLayersAndSequencesAddUp) {
  using engine::serialization::Json;
  // The tone sounds at 0.5 to 0.6, 1.0 to 1.1 and 1.5 to 1.6 seconds; the sequence has a note from
  // 0 to 0.2 and a rest to 0.4. The nested mix and the "bad" note are refused with a message while
  // the other layers still play. The stated duration of 2 sets the length, although the last sound
  // ends at 1.6.
  auto clip = engine::audio::AudioClips::FromRecipe("mix", Json::parse(R"({"kind": "mix", "duration": 2,
        "layers": [{"kind": "tone", "frequency": 100, "duration": 0.1, "start": 0.5, "repeat": 3, "interval": 0.5},
                   {"kind": "mix", "layers": []},
                   {"kind": "sequence", "notes": [[440, 0.2], [0, 0.2], "bad"]}]})"));
  EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
  EXPECT_NE(clip->SampleAt(0.05), 0.0f);    // the sequence's first note
  EXPECT_EQ(clip->SampleAt(0.3), 0.0f);     // its rest
  EXPECT_NE(clip->SampleAt(1.5125), 0.0f);  // the tone's third repeat
  EXPECT_EQ(clip->SampleAt(1.8), 0.0f);
  EXPECT_TRUE(log.Contains("a mix layer is not a tone, noise or sequence"));
  EXPECT_TRUE(log.Contains("a note is not [frequency, seconds]"));
}

// Records each return and reuses nothing, so the size of the list is the number of releases.
class Pool final : public ISfxPool {
 public:
  void ReturnToPool(SfxComponent& p) override { returned.push_back(&p); }
  std::vector<SfxComponent*> returned;
};

class SfxComponentTest : public engine::testing::WorldFixture {
 protected:
  // The player is given its pool here, as the pool service would do, but it is not registered with
  // the pool in any way.
  SfxComponent* MakePlayer(ISfxPool* pool) {
    auto* go = engine::GameObject::Create("SFX");
    auto* sfx = go->AddComponent<SfxComponent>();
    sfx->CreateAudioSource(pool);
    return sfx;
  }
  engine::audio::AudioClipPtr TwoSeconds() { return AudioClip::Tone("two", 440, 2.0f); }
  Pool pool;
};

// The wait is 2 + 0.5 = 2.5 seconds of game time. One second passes, five paused seconds add
// nothing, and 1.4 more make 2.4, just short of it. The last 0.2 reaches 2.6 and the player comes
// back with its clip removed.
TEST_F(SfxComponentTest, ReleasesAfterTheClipAndHalfASecondOfGameTime) {
  SfxComponent* sfx = MakePlayer(&pool);
  AudioData data;
  data.audioClip = TwoSeconds();
  sfx->PlayAudio(data, 0.5f, 1.0f);
  EXPECT_TRUE(sfx->Source()->IsPlaying());
  Seconds(1.0);
  engine::Time::SetTimeScale(0);  // paused: the wait holds
  Seconds(5.0);
  EXPECT_TRUE(pool.returned.empty());
  engine::Time::SetTimeScale(1);
  Seconds(1.4);
  EXPECT_TRUE(pool.returned.empty());
  Seconds(0.2);
  ASSERT_EQ(pool.returned.size(), 1u);
  EXPECT_FALSE(sfx->Source()->Clip());
  EXPECT_FALSE(sfx->IsPlaying());
}

TEST_F(SfxComponentTest, PlaybackTakesTheCallersPitchAndTheDefaultPriority) {
  SfxComponent* sfx = MakePlayer(&pool);
  AudioData loud;
  loud.audioClip = TwoSeconds();
  loud.is3dSound = true;
  loud.pitch = 1.3f;
  loud.spatialBlend = 0.9f;
  loud.hasPriority = true;
  loud.priority = 10;
  // The authored pitch of 1.3 gives way to the 1.0 passed here, while the authored blend and
  // priority are used because the sound is 3D and has the priority flag set.
  sfx->PlayAudio(loud, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(sfx->Source()->Pitch(), 1.0f);
  EXPECT_FLOAT_EQ(sfx->Source()->SpatialBlend(), 0.9f);
  EXPECT_FLOAT_EQ(sfx->Source()->DopplerLevel(), 0.0f);
  EXPECT_EQ(sfx->Source()->Priority(), 10);
  // A later flat clip on the same player goes back to the default priority.
  ClipData clip{TwoSeconds(), 1.0f, 1.2f};
  // Played before the first wait is over, so the settings of the earlier sound are still on the
  // source and have to be overwritten.
  sfx->PlayClip(clip, 0.7f);
  EXPECT_EQ(sfx->Source()->Priority(), 128);
  EXPECT_FLOAT_EQ(sfx->Source()->SpatialBlend(), 0.0f);
  EXPECT_FLOAT_EQ(sfx->Source()->Pitch(), 1.2f);
  EXPECT_FLOAT_EQ(sfx->Source()->Volume(), 0.7f);
  AudioData plain;
  plain.audioClip = TwoSeconds();
  // The entry's priority field is 0, but without the flag it is ignored and 128 is set.
  sfx->PlayAudio(plain, 1.0f, 1.0f);
  EXPECT_EQ(sfx->Source()->Priority(), 128);
}

TEST_F(SfxComponentTest, DestroyedDuringPlaybackReturnsNothing) {
  SfxComponent* sfx = MakePlayer(&pool);
  sfx->PlayClip(ClipData{TwoSeconds(), 1, 1}, 1);
  Seconds(0.5);
  engine::Object::Destroy(sfx->GetGameObject());
  // Runs well past the 2.5 seconds at which the player would have returned, so the empty pool
  // shows that destruction cancelled the wait.
  Seconds(5);
  EXPECT_TRUE(pool.returned.empty());
}

}  // namespace
}  // namespace core::level_audio
