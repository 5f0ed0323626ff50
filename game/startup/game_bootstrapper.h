#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/mainfsm/main_game_fsm.h"
#include "engine/tasks/task.h"

namespace game::startup {

// The one-time start-up of the game: services, the main game state machine, feature flags,
// the graphics quality. Its state belongs to the world it runs in. Main thread only.
class GameBootstrapper {
 public:
  GameBootstrapper() = delete;
  // Seconds of unscaled time the analytics start may take before start-up goes on without it.
  static constexpr double kAnalyticsBudgetSeconds = 6.0;

  [[nodiscard]] static bool IsInitialized();
  [[nodiscard]] static bool IsInitializing();
  [[nodiscard]] static std::int32_t StepCounter();
  // The failure that ended the last run of the sequence, if it failed.
  [[nodiscard]] static std::exception_ptr LastFailure();
  [[nodiscard]] static bool IsLogEnabled();
  static void SetLogEnabled(bool enabled);

  // The sequence; returns at once when it has run or is running. A failed run clears the
  // running flag, so that waiters hear of the failure and a later call can try again.
  static engine::Task<> InitializeAsync();
  // Completes when the sequence has finished; fails with the sequence's failure.
  static engine::Task<> WaitForInitialize();
  // Starts the sequence and runs the action once it has finished (never before).
  static void RunAfterInitialize(std::function<void()> action);
  // Waits for the analytics start, one frame at a time, for at most the budget of unscaled time.
  static engine::Task<> AwaitAnalyticsStart(engine::Task<> start);
  // "1.2.3" -> 1002003; a part that is not a number gives -1 (logged).
  [[nodiscard]] static std::int32_t VersionToInteger(std::string_view version);

  // The screens the main game state machine uses (the interface's navigator, once installed).
  static void SetScreens(std::shared_ptr<mainfsm::IGameScreens> screens);
  // Run by the sequence in its runtime-interface step.
  static void SetRuntimeUiInit(std::function<void()> init);

  // Writes a start-up line when the switch is on.
  static void StartupLog(std::string_view line);
};

// The level screen's delay before its tutorial button; set by the starter.
struct LevelScreenSettings {
  static float ButtonTutorialDelay();
  static void SetButtonTutorialDelay(float seconds);
};

}  // namespace game::startup
