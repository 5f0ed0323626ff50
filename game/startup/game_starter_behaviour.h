#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"

namespace game::startup {

// The start scene's starter: runs the start-up sequence, waits a moment, then sends a new player
// into the first tutorial level and everybody else to the main menu. Its run is detached from
// the component: loading the game scene unloads the start scene, and the run goes on without it.
class GameStarterBehaviour final : public engine::Component {
 public:
  enum class Outcome { Running, MainMenu, TutorialLevel, Failed };
  // What the starter's run has come to in this world.
  [[nodiscard]] static Outcome RunOutcome();
  // Starts the three start tutorials one after another; runs once, at the first race start.
  static void OnRaceStarted();

  // The starter's run, for a starter that is not a component (tests, tools).
  static engine::Task<> RunStarter();

 protected:
  void Start() override;
};

// Reports the application going to the background and coming back.
class ApplicationPauseStatusChecker final : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace game::startup

ENGINE_TYPE_NAME(game::startup::GameStarterBehaviour, "Core.Startup.GameStarterBehaviour");
ENGINE_TYPE_NAME(game::startup::ApplicationPauseStatusChecker, "Core.Startup.ApplicationPauseStatusChecker");
