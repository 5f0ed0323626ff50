/*
 * Checks how a clip is found by key, built from a JSON recipe or generated when there is none,
 * stored in content and sampled. The fixture points AudioClips at its data directory. A recipe has
 * to be written before the first load of its key, because a key loads only once.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"
#include "engine/testing/world_fixture.h"

namespace engine::audio {
namespace {

// A minimal type with one clip field, there to send a clip through the serializer and back.
struct Entry {
  AudioClipPtr audioClip;
  template <class V>
  void VisitFields(V& v) {
    v("audioClip", audioClip);
  }
};

class AudioClipTest : public testing::WorldFixture {
 protected:
  void SetUp() override { AudioClips::SetRoot(dataDir.Str()); }
  void Write(const std::string& key, const std::string& text) {
    testing::WriteFile(dataDir.Path() / (key + ".json"), text);
  }
};

TEST_F(AudioClipTest, RecipeMakesTheClipItDescribes) {
  Write("sfx_beep", R"({"kind": "tone", "frequency": 1000, "duration": 0.25, "waveform": "square"})");
  Write("sfx_crash", R"({"kind": "noise", "duration": 1.5, "decay": 3})");
  AudioClipPtr beep = AudioClips::Load("sfx_beep");
  ASSERT_TRUE(beep);
  EXPECT_EQ(beep->Name(), "sfx_beep");
  EXPECT_NEAR(beep->Length(), 0.25f, 1e-4f);
  // A 1 kHz square wave changes sign 2000 times a second.
  int crossings = 0;
  const auto& s = beep->Samples();
  for (std::size_t i = 1; i < s.size(); ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  // A quarter of a second holds 500 of the 2000 changes; the margin allows for the edges at either
  // end of the clip.
  EXPECT_NEAR(crossings, 500, 4);
  EXPECT_NEAR(AudioClips::Load("sfx_crash")->Length(), 1.5f, 1e-4f);
  EXPECT_TRUE(AudioClips::HasRecipe("sfx_beep"));
  EXPECT_EQ(AudioClips::Load("sfx_beep"), beep) << "a key loads once";
  EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0);
}

TEST_F(AudioClipTest, MissingRecipeGivesAGeneratedToneQuietly) {
  AudioClipPtr a = AudioClips::Load("sfx_resultSound");
  AudioClipPtr music = AudioClips::Load("sfx_mainMenuMusic");
  ASSERT_TRUE(a && music);
  EXPECT_GT(a->Length(), 0.0f);
  EXPECT_GT(music->Length(), a->Length()) << "music loops, so it gets a longer clip";
  EXPECT_FALSE(AudioClips::HasRecipe("sfx_resultSound"));
  // No recipe is a normal case and must log nothing, unlike the broken recipes in the next test.
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioClipTest, BrokenOrUnsafeInputFallsBackWithALogLine) {
  Write("sfx_bad", "{ not json");
  // This recipe is wrong in three ways at once: an unknown kind, text in place of a number and too
  // long a duration. It still has to give a clip.
  Write("sfx_odd", R"({"kind": "chirp", "frequency": "high", "duration": 99})");
  EXPECT_GT(AudioClips::Load("sfx_bad")->Length(), 0.0f);
  EXPECT_TRUE(log.Contains(LogType::Error, "sfx_bad"));

  AudioClipPtr odd = AudioClips::Load("sfx_odd");
  EXPECT_TRUE(log.Contains(LogType::Warning, "unknown kind 'chirp'"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "'frequency' is not a number"));
  EXPECT_LE(odd->Length(), 30.0f) << "a recipe cannot ask for an endless clip";

  // A key never leaves the sounds folder.
  testing::WriteFile(dataDir.Path() / "outside.json", R"({"duration": 3})");
  std::filesystem::create_directories(dataDir.Path() / "sub");
  // With the root moved down into sub, "../outside" names a file that really exists. Its duration
  // of 3 s is the mark that would show it had been read.
  AudioClips::SetRoot((dataDir.Path() / "sub").string());
  AudioClipPtr escaped = AudioClips::Load("../outside");
  EXPECT_TRUE(log.Contains(LogType::Warning, "not a plain name"));
  EXPECT_NE(escaped->Length(), 3.0f);
}

TEST_F(AudioClipTest, ClipFieldsAreStoredByKey) {
  Entry e;
  e.audioClip = AudioClips::Load("sfx_crashHorn");
  serialization::Json j = serialization::ToJson(e);
  // The field is written as the bare key, without any sample data.
  EXPECT_EQ(j["audioClip"], "sfx_crashHorn");
  Entry back;
  serialization::Populate(j, back);
  EXPECT_EQ(back.audioClip, e.audioClip);
  // The field still holds a clip at this point, so an explicit null has to clear it and not merely
  // leave it alone.
  serialization::Populate(serialization::Json::parse(R"({"audioClip": null})"), back);
  EXPECT_FALSE(back.audioClip);
}

TEST(AudioClipSampling, SampleAtInterpolatesAndIsSilentOutside) {
  // The samples lie at 0, 0.5 and 1 s, so 0.25 s is half way between 0 and 1 and reads 0.5. Times
  // before the start or past 1.5 s read 0.
  AudioClip clip("ramp", {0.0f, 1.0f, 0.0f}, 2);  // 1.5 s at 2 samples a second
  EXPECT_FLOAT_EQ(clip.Length(), 1.5f);
  EXPECT_FLOAT_EQ(clip.SampleAt(0.25), 0.5f);
  EXPECT_FLOAT_EQ(clip.SampleAt(0.5), 1.0f);
  EXPECT_FLOAT_EQ(clip.SampleAt(-0.1), 0.0f);
  EXPECT_FLOAT_EQ(clip.SampleAt(2.0), 0.0f);
}

}  // namespace
}  // namespace engine::audio
