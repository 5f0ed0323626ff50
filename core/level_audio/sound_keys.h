/*
 * Holds the names under which sounds are looked up, as constants for callers and as lists for code
 * that walks a whole group. The constants are views of string literals, so they stay valid for the
 * whole run. Each list is built on its first call and returned by reference to the same static
 * vector. A new music or effect key has to be added to its list as well as declared, or code that
 * walks the lists will miss it.
 */
#pragma once
#include <string_view>
#include <vector>

namespace core::level_audio {

// Every sound key the game plays; each one has an entry in PrototypeAudioContainer and a recipe
// under content/sounds.
namespace SoundKeys {
// The text is the lookup key in the container's clips, so it must match the asset letter for
// letter; the constant's own name plays no part in the lookup.
inline constexpr std::string_view MainMenuMusic = "sfx_mainMenuMusic";
inline constexpr std::string_view RaceBackgroundMusic = "sfx_raceBackgroundMusic";
inline constexpr std::string_view RaceResultMusic = "sfx_raceResultMusic";
inline constexpr std::string_view CrashImpactSmall = "sfx_crashImpactSmall";
// The level audio tests expect the hard horn's clip to last longer than this one's.
inline constexpr std::string_view CrashHorn = "sfx_crashHorn";
inline constexpr std::string_view CrashHornMedium = "sfx_crashHornMedium";
inline constexpr std::string_view CrashHornHard = "sfx_crashHornHard";
inline constexpr std::string_view VehiclePassedWhoosh = "sfx_vehiclePassedWhoosh";
inline constexpr std::string_view WarningTimerSound = "sfx_warningTimerSound";
inline constexpr std::string_view HurryUpAlertSound = "sfx_hurryUpAlertSound";
inline constexpr std::string_view FinishLineCross = "sfx_finishLineCross";
inline constexpr std::string_view ObjectiveComplete = "sfx_objectiveComplete";
inline constexpr std::string_view ObjectiveCompleteSoft = "sfx_objectiveCompleteSoft";
inline constexpr std::string_view ObjectiveFailedSound = "sfx_objectiveFailedSound";
inline constexpr std::string_view ResultSound = "sfx_resultSound";
inline constexpr std::string_view VictoryTitle = "sfx_victoryTitle";
inline constexpr std::string_view DefeatTitle = "sfx_defeatTitle";
inline constexpr std::string_view ButtonClaimReward = "sfx_buttonClaimReward";
inline constexpr std::string_view RewardClaimedSound = "sfx_rewardClaimedSound";
inline constexpr std::string_view PlayButtonPressed = "sfx_playButtonPressed";
inline constexpr std::string_view RaceDetailPlayButtonPressed = "sfx_raceDetailPlayButtonPressed";
inline constexpr std::string_view VehiclePurchase = "sfx_vehiclePurchase";

// The looping tracks, played by the audio service's own sources.
inline const std::vector<std::string_view>& Music() {
  // Keys listed here are tested as AudioType::Music with clips of at least 8 seconds, so a short
  // jingle does not belong among them.
  static const std::vector<std::string_view> keys{MainMenuMusic, RaceBackgroundMusic, RaceResultMusic};
  return keys;
}
// The one-shot effects by key.
inline const std::vector<std::string_view>& Effects() {
  // Keys listed here are tested as AudioType::Sfx with clips under 2 seconds. Together with the
  // music list this covers each constant above.
  static const std::vector<std::string_view> keys{CrashImpactSmall,     CrashHorn,
                                                  CrashHornMedium,      CrashHornHard,
                                                  VehiclePassedWhoosh,  WarningTimerSound,
                                                  HurryUpAlertSound,    FinishLineCross,
                                                  ObjectiveComplete,    ObjectiveCompleteSoft,
                                                  ObjectiveFailedSound, ResultSound,
                                                  VictoryTitle,         DefeatTitle,
                                                  ButtonClaimReward,    RewardClaimedSound,
                                                  PlayButtonPressed,    RaceDetailPlayButtonPressed,
                                                  VehiclePurchase};
  return keys;
}
// The overtake combo sounds, one per combo step (clips of the container's overtake list).
inline const std::vector<std::string_view>& Overtakes() {
  // These have no named constants, and their number must equal the size of the container's
  // overtakeClips: a sixth step needs both a name here and a clip there.
  static const std::vector<std::string_view> keys{"sfx_overtake1", "sfx_overtake2", "sfx_overtake3", "sfx_overtake4",
                                                  "sfx_overtake5"};
  return keys;
}
}  // namespace SoundKeys

}  // namespace core::level_audio
