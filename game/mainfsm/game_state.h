/*
 * Names the steps of the main game flow as constants with values 0 to 4.
 */
#pragma once
#include "foundation/utilities/state_enum.h"

namespace game::mainfsm {

// The states of the main game flow.
class GameState : public foundation::utilities::StateEnum {
 public:
  GameState() = default;
  // Left implicit so that a plain EnhancedEnum converts where a GameState is expected.
  GameState(const foundation::utilities::EnhancedEnum& other) : StateEnum(other) {}  // NOLINT
  static const GameState Initialize, MainMenu, LoadGameScene, LoadMainMenuScene, GamePlay;

 private:
  GameState(int value, const char* name) : StateEnum(value, name, "GameState") {}
};
// Defined after the class, which is incomplete inside its own body; inline allows inclusion in
// many sources.
inline const GameState GameState::Initialize{0, "Initialize"};
inline const GameState GameState::MainMenu{1, "MainMenu"};
inline const GameState GameState::LoadGameScene{2, "LoadGameScene"};
inline const GameState GameState::LoadMainMenuScene{3, "LoadMainMenuScene"};
inline const GameState GameState::GamePlay{4, "GamePlay"};

}  // namespace game::mainfsm
