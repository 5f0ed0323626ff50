#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/level/level_data.h"
#include "core/level/runtime/level_start_context.h"
#include "game/mainfsm/game_state.h"
#include "engine/di/lifetime_scope.h"
#include "engine/tasks/task.h"
#include "foundation/fsm/async_fsm.h"
#include "foundation/fsm/base_state.h"
#include "services/analytics/i_analytics_hub.h"

namespace game::mainfsm {

class MainGameFSM;

// Where the loading states report their progress (0..1); the loading screens install themselves.
using ProgressSink = std::function<void(float)>;

// The screens the flow shows and hides. The interface's navigator implements it; without one
// the flow runs with a host that shows nothing.
class IGameScreens {
 public:
  virtual ~IGameScreens() = default;
  virtual void ShowMenuLoadingScreen() = 0;
  virtual void HideMenuLoadingScreen() = 0;
  virtual void ShowRaceLoadingScreen(const std::shared_ptr<core::level::LevelStartContext>& context) = 0;
  // Entering the main menu: the garage screen shows the selected car and then sets the
  // machine's menu-ready flag.
  virtual void ShowMainMenuScreen(MainGameFSM& machine) = 0;
  virtual void HideMainMenuScreen() = 0;
  // Each progress step of a load, whether or not a loading screen shows it.
  virtual void ReportProgress(float progress) { (void)progress; }
};

// The scopes the flow makes as it moves between menu and level; the game's scope classes.
struct GameScopeFactory {
  std::function<engine::di::LifetimeScope*()> createMainMenuScope;
  std::function<engine::di::LifetimeScope*()> createLevelScope;
  std::function<engine::di::LifetimeScope*()> findMainMenuScope;
  std::function<engine::di::LifetimeScope*()> findLevelScope;
};

// Tears down what a state built, run by the next loading state.
class IStateUnloadStrategy {
 public:
  virtual ~IStateUnloadStrategy() = default;
  virtual engine::Task<> UnloadAsync() = 0;
};

// The top-level flow between the main menu and the races.
class MainGameFSM final : public foundation::fsm::AsyncFSM<GameState> {
 public:
  // Longest wait for the garage to report the menu ready, in seconds of unscaled time.
  static constexpr double kMenuReadyTimeoutSeconds = 10.0;

  MainGameFSM(GameScopeFactory scopes, std::shared_ptr<IGameScreens> screens);

  ProgressSink Progress;
  std::shared_ptr<core::level::LevelStartContext> PendingLevelContext;
  std::shared_ptr<core::level::LevelStartContext> CurrentLevelContext;
  std::unique_ptr<IStateUnloadStrategy> UnloadStrategy;
  bool IsMenuReady = false;

  [[nodiscard]] foundation::fsm::UpdateType GetUpdateType() const override {
    return foundation::fsm::UpdateType::ManualUpdate;
  }
  [[nodiscard]] std::optional<GameState> DefaultState() const override { return GameState::Initialize; }
  // Starts the machine in Initialize and announces that state class-wide too (the base enters a
  // first state without the class-wide event), so whoever follows the flow sees every state.
  void StartFSM() override;

  void SetCurrentLevelData(std::shared_ptr<core::level::LevelStartContext> context);
  // Loads the level and, once it is in play, sends "level_start". A refused change or a failed
  // load sends nothing; the result says whether the level is now being played.
  engine::Task<bool> LoadLevel(std::shared_ptr<core::level::LevelStartContext> context,
                               core::level::LevelStartType startType);
  engine::Task<> LoadMainMenu();
  // False, with a line, when the following level cannot be made: nothing is unloaded then.
  engine::Task<bool> LoadNextLevel();
  [[nodiscard]] std::shared_ptr<services::analytics::IAnalyticsHub> GetAnalytics();
  void SendLevelStartEvent(core::level::LevelStartContext& context, core::level::LevelStartType startType);
  void SendSceneLoadEvent(const std::string& status, const std::string& sceneCurrent, const std::string& sceneToLoad,
                          double duration);
  // Whether the current state lets the machine go to next.
  [[nodiscard]] bool CanGoTo(const GameState& next) { return CanChangeState(next); }
  [[nodiscard]] GameState CurrentStateId() const;

  [[nodiscard]] const GameScopeFactory& Scopes() const { return _scopes; }
  [[nodiscard]] IGameScreens& Screens() const { return *_screens; }
  void Report(float progress);

 protected:
  void OnInitializeFSM() override;

 private:
  GameScopeFactory _scopes;
  std::shared_ptr<IGameScreens> _screens;
  std::shared_ptr<services::analytics::IAnalyticsHub> _analytics;
};

// Unloads a level: quits its race, ends its scope, unloads its scenes.
class LevelUnloadStrategy final : public IStateUnloadStrategy {
 public:
  LevelUnloadStrategy(MainGameFSM& machine, std::shared_ptr<core::level::LevelStartContext> context)
      : _machine(machine), _context(std::move(context)) {}
  engine::Task<> UnloadAsync() override;

 private:
  MainGameFSM& _machine;
  std::shared_ptr<core::level::LevelStartContext> _context;
};

// Unloads the garage and ends the main-menu scope.
class MenuSceneUnloadStrategy final : public IStateUnloadStrategy {
 public:
  explicit MenuSceneUnloadStrategy(MainGameFSM& machine) : _machine(machine) {}
  engine::Task<> UnloadAsync() override;

 private:
  MainGameFSM& _machine;
};

}  // namespace game::mainfsm
