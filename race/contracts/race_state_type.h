/*
 * Gives the race's state machine its keys: nine shared constants, each pairing a number with a
 * name through the enum base class. The private constructor keeps new pairs inside the class,
 * while the converting constructor lets a key held as the general enum type be used as a race key.
 */
#pragma once
#include "foundation/utilities/state_enum.h"

namespace race::contracts {

// The race machine's state keys; ids and names are what the machine logs and reports.
class RaceStateType : public foundation::utilities::StateEnum {
 public:
  RaceStateType() = default;
  RaceStateType(const foundation::utilities::EnhancedEnum& other) : StateEnum(other) {}  // NOLINT

  static const RaceStateType LoadState;
  static const RaceStateType StartState;
  static const RaceStateType ProgressState;
  static const RaceStateType PauseState;
  static const RaceStateType EndState;
  static const RaceStateType UnloadState;
  static const RaceStateType PreFailState;
  static const RaceStateType RaceCountdownState;
  static const RaceStateType TutorialPauseState;

 private:
  RaceStateType(int value, const char* name) : StateEnum(value, name, "RaceStateType") {}
};

// Defined after the class because a static member of the class's own type needs the complete type;
// inline keeps one shared object however many files include this header.
inline const RaceStateType RaceStateType::LoadState{1, "LoadState"};
inline const RaceStateType RaceStateType::StartState{2, "StartState"};
inline const RaceStateType RaceStateType::ProgressState{3, "ProgressState"};
inline const RaceStateType RaceStateType::PauseState{4, "PauseState"};
inline const RaceStateType RaceStateType::EndState{5, "EndState"};
inline const RaceStateType RaceStateType::UnloadState{6, "UnloadState"};
inline const RaceStateType RaceStateType::PreFailState{7, "PreFailState"};
inline const RaceStateType RaceStateType::RaceCountdownState{8, "RaceCountdownState"};
inline const RaceStateType RaceStateType::TutorialPauseState{9, "TutorialPauseState"};

}  // namespace race::contracts
