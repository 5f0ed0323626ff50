/*
 * Checks the haptics through their call log and the fixture's clock: what vibrates, for how long,
 * and what is merely recorded. The exact counts and indices rely on each test starting with an
 * empty log and the switch on.
 */
#include "engine/haptics/haptics.h"

#include "engine/testing/world_fixture.h"

namespace engine::haptics {
namespace {

class HapticsTest : public testing::WorldFixture {};

TEST_F(HapticsTest, PresetPlaysOnTheGameClockAndIsRecorded) {
  Frames(1);
  Haptics::PlayPreset(HapticPreset::Failure);  // 0.4 s pattern
  ASSERT_EQ(Haptics::Played().size(), 1u);
  EXPECT_EQ(Haptics::Played()[0].preset, HapticPreset::Failure);
  EXPECT_TRUE(Haptics::IsPlaying());
  Seconds(0.3);
  EXPECT_TRUE(Haptics::IsPlaying());
  // Now 0.5 s in total since the call, past the 0.4 s pattern; no Stop was needed to end it.
  Seconds(0.2);
  EXPECT_FALSE(Haptics::IsPlaying());
}

TEST_F(HapticsTest, SwitchedOffPlaysNothingButRecordsTheAsk) {
  // The switch was on, so this logs a Stop although nothing was vibrating, which puts the two asks
  // at indices 1 and 2.
  Haptics::SetHapticsEnabled(false);
  Haptics::PlayPreset(HapticPreset::HeavyImpact);
  Haptics::PlayImpulse(1.0f, 0.5f, 0.2f);
  ASSERT_EQ(Haptics::Calls().size(), 3u);  // the switch's stop, then both asks
  EXPECT_EQ(Haptics::Calls()[1].preset, HapticPreset::HeavyImpact);
  EXPECT_EQ(Haptics::Calls()[2].kind, HapticCall::Kind::Impulse);
  EXPECT_TRUE(Haptics::Played().empty());
  EXPECT_FALSE(Haptics::IsPlaying());
}

TEST_F(HapticsTest, SwitchingOffStopsAVibrationInProgress) {
  Haptics::PlayPreset(HapticPreset::Warning);
  ASSERT_TRUE(Haptics::IsPlaying());
  Haptics::SetHapticsEnabled(false);
  EXPECT_FALSE(Haptics::IsPlaying());
  EXPECT_EQ(Haptics::Calls().back().kind, HapticCall::Kind::Stop);
  // Switching off again asks no second stop.
  Haptics::SetHapticsEnabled(false);
  EXPECT_EQ(Haptics::Calls().size(), 2u);
}

TEST_F(HapticsTest, NoneAndEmptyImpulsesDoNotVibrate) {
  Haptics::PlayPreset(HapticPreset::None);
  // Zero amplitude is enough to keep an impulse from playing, even with a full second of duration.
  Haptics::PlayImpulse(0.0f, 0.5f, 1.0f);
  Haptics::PlayImpulse(2.0f, -1.0f, 0.1f);  // clamped into range, plays
  auto played = Haptics::Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_FLOAT_EQ(played[0].amplitude, 1.0f);
  EXPECT_FLOAT_EQ(played[0].frequency, 0.0f);
}

TEST_F(HapticsTest, SupportIsADeviceFactTheCallerAsks) {
  EXPECT_TRUE(Haptics::IsSupported());
  Haptics::SetSupported(false);
  EXPECT_FALSE(Haptics::IsSupported());
  EXPECT_EQ(ToString(HapticPreset::MediumImpact), "MediumImpact");
  // The number matters as well as the name, since presets are stored by value.
  EXPECT_EQ(static_cast<int>(HapticPreset::SoftImpact), 8);
}

}  // namespace
}  // namespace engine::haptics
