#pragma once
#include <cstdint>

#include "foundation/utilities/enhanced_enum.h"

namespace ui::screens {

// The key of a screen: a value, a name and the category (the declaring class's name) whose
// provider holds the screen. Equal by identity text, so copies are the same key.
class ScreenType : public foundation::utilities::EnhancedEnum {
 public:
  ScreenType() = default;
  ScreenType(const foundation::utilities::EnhancedEnum& other) : EnhancedEnum(other) {}

 protected:
  ScreenType(std::int32_t value, const char* name, const char* category) : EnhancedEnum(value, name, category) {}
};

// The race screens share the level category; no value of this class is made.
class RaceScreenType : public ScreenType {
 public:
  RaceScreenType() = default;
  RaceScreenType(const foundation::utilities::EnhancedEnum& other) : ScreenType(other) {}
};

// Screens of the game scene, held by the level provider.
class LevelScreenType : public ScreenType {
 public:
  LevelScreenType() = default;
  LevelScreenType(const foundation::utilities::EnhancedEnum& other) : ScreenType(other) {}

  static const LevelScreenType LevelScreen;
  static const LevelScreenType PreFailScreen;
  static const LevelScreenType ResultScreen;  // answered by no screen
  static const LevelScreenType LevelPauseScreen;
  static const LevelScreenType RaceCountdownScreen;
  static const LevelScreenType RaceVictoryScreen;
  static const LevelScreenType RaceDefeatScreen;
  static const LevelScreenType TimeScoreRaceScreen;
  static const LevelScreenType ClassicAIRaceScreen;
  static const LevelScreenType FreeDriveRaceScreen;
  static const LevelScreenType BeatTheTimeRaceScreen;
  static const LevelScreenType CatchAndBreakRaceScreen;
  static const LevelScreenType CheckpointChaseRaceScreen;
  static const LevelScreenType KnockoutRaceScreen;
  static const LevelScreenType PaceKeeperRaceScreen;
  static const LevelScreenType RiskItAllRaceScreen;

 private:
  LevelScreenType(std::int32_t value, const char* name) : ScreenType(value, name, "LevelScreenType") {}
};

// Screens of the main menu, held by the garage provider.
class GarageScreenType : public ScreenType {
 public:
  GarageScreenType() = default;
  GarageScreenType(const foundation::utilities::EnhancedEnum& other) : ScreenType(other) {}

  static const GarageScreenType MainMenuScreen;

 private:
  GarageScreenType(std::int32_t value, const char* name) : ScreenType(value, name, "GarageScreenType") {}
};

// Screens that live for the whole run (loading screens, debug), held by the global provider.
class GlobalScreenType : public ScreenType {
 public:
  GlobalScreenType() = default;
  GlobalScreenType(const foundation::utilities::EnhancedEnum& other) : ScreenType(other) {}

  static const GlobalScreenType LevelDebugScreen;
  static const GlobalScreenType RaceLoadingScreen;
  static const GlobalScreenType MenuLoadingScreen;

 private:
  GlobalScreenType(std::int32_t value, const char* name) : ScreenType(value, name, "GlobalScreenType") {}
};

inline const LevelScreenType LevelScreenType::LevelScreen{0, "LevelScreen"};
inline const LevelScreenType LevelScreenType::PreFailScreen{1, "PreFailScreen"};
inline const LevelScreenType LevelScreenType::ResultScreen{2, "ResultScreen"};
inline const LevelScreenType LevelScreenType::LevelPauseScreen{3, "LevelPauseScreen"};
inline const LevelScreenType LevelScreenType::RaceCountdownScreen{4, "RaceCountdownScreen"};
inline const LevelScreenType LevelScreenType::RaceVictoryScreen{5, "RaceVictoryScreen"};
inline const LevelScreenType LevelScreenType::RaceDefeatScreen{6, "RaceDefeatScreen"};
inline const LevelScreenType LevelScreenType::TimeScoreRaceScreen{7, "TimeScoreRaceScreen"};
inline const LevelScreenType LevelScreenType::ClassicAIRaceScreen{8, "ClassicAIRaceScreen"};
inline const LevelScreenType LevelScreenType::FreeDriveRaceScreen{9, "FreeDriveRaceScreen"};
inline const LevelScreenType LevelScreenType::BeatTheTimeRaceScreen{10, "BeatTheTimeRaceScreen"};
inline const LevelScreenType LevelScreenType::CatchAndBreakRaceScreen{11, "CatchAndBreakRaceScreen"};
inline const LevelScreenType LevelScreenType::CheckpointChaseRaceScreen{12, "CheckpointChaseRaceScreen"};
inline const LevelScreenType LevelScreenType::KnockoutRaceScreen{13, "KnockoutRaceScreen"};
inline const LevelScreenType LevelScreenType::PaceKeeperRaceScreen{14, "PaceKeeperRaceScreen"};
inline const LevelScreenType LevelScreenType::RiskItAllRaceScreen{15, "RiskItAllRaceScreen"};
inline const GarageScreenType GarageScreenType::MainMenuScreen{0, "MainMenuScreen"};
inline const GlobalScreenType GlobalScreenType::LevelDebugScreen{1, "LevelDebugScreen"};
inline const GlobalScreenType GlobalScreenType::RaceLoadingScreen{2, "RaceLoadingScreen"};
inline const GlobalScreenType GlobalScreenType::MenuLoadingScreen{3, "MenuLoadingScreen"};

}  // namespace ui::screens
