#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/tasks/task.h"
#include "foundation/loader/load_response.h"
#include "vehicle/inputtypes/controller_type.h"

namespace engine {
class World;
}
namespace core::level {
class LevelData;
class RaceSeriesData;
class ILevelRace;
}  // namespace core::level
namespace vehicle::input {
class MobileVehicleInputProviderForPrototype;
}

namespace devtools::leveldebug {

// One picker of the screen: its options, the chosen one, whether it takes input and the caption
// it shows while its list loads.
struct Selector {
  std::vector<std::string> options;
  int index = 0;
  bool interactable = true;
  std::string caption;
  // Raised with the new position when the developer picks another option.
  engine::Event<int> changed;

  // Sets the list and position without telling anyone.
  void SetOptions(std::vector<std::string> list, int position);
  // The developer's pick: moves and notifies (a position outside the list is ignored).
  void Choose(int position);
};

// The developer's level picker of development builds: any race series and level, the touch
// controller and the steering assist, and a start of that level as a debug start (saved progress
// stays where it is). Opening it pauses a running race; closing resumes it. F2, or the button on
// the debug console's page, opens and closes it. A world extension.
//
// Every series and level shown is a counted load of the asset loader held by this screen; the
// screen gives them back when the list is replaced and when it closes, so opening it again and
// again leaves the loader as it was.
class LevelDebugScreen {
 public:
  explicit LevelDebugScreen(engine::World& world);
  ~LevelDebugScreen();
  LevelDebugScreen(const LevelDebugScreen&) = delete;
  LevelDebugScreen& operator=(const LevelDebugScreen&) = delete;

  void Open();
  void Close();
  [[nodiscard]] bool IsOpen() const { return _open; }
  // A series or level list is still loading.
  [[nodiscard]] bool IsLoading() const { return _loading > 0; }

  [[nodiscard]] Selector& SeriesSelector() { return _series; }
  [[nodiscard]] Selector& LevelSelector() { return _level; }
  [[nodiscard]] Selector& ControlSelector() { return _control; }
  [[nodiscard]] Selector& AssistSelector() { return _assist; }
  [[nodiscard]] bool StartInteractable() const { return _startInteractable; }
  [[nodiscard]] bool CloseInteractable() const { return _closeInteractable; }

  // The start button: the chosen level as a debug start, then the screen closes. Logged and
  // left open when the level cannot be made.
  engine::Task<> StartLevel();
  // The test-suite button: the test-suite scene in place of the game's, and the screen closes.
  void OpenTestSuite();
  // The loads this screen holds (one per series and level listed).
  [[nodiscard]] int HeldLoads() const;
  // Gives back what the screen holds, then lets the loader drop the vehicles, series and levels
  // nobody else holds (a level being played keeps its data and its scenes).
  engine::Task<> CleanMemory();

  // The chosen series and level as positions in the container and the series (not in the
  // lists, which leave out what failed to load); -1 when nothing is listed.
  [[nodiscard]] int ChosenSeriesIndex() const;
  [[nodiscard]] int ChosenLevelIndex() const;

  // The active touch input provider of the loaded scenes, found again once the last one is gone.
  [[nodiscard]] static vehicle::input::MobileVehicleInputProviderForPrototype* GetPrototypeInputProvider();
  // The assist picker's choice; the race's load sets it back on.
  inline static bool SteeringStabilizerActive = true;

  static constexpr const char* kTitle = "Level Debug";
  static constexpr const char* kAssist = "Assist";
  static constexpr const char* kNoAssist = "No Assist";

 private:
  engine::Task<> GetRaceSeries(std::shared_ptr<int> life, int opening);
  engine::Task<> OnRaceSeriesChanged(std::shared_ptr<int> life, int opening);
  void OnControllerChanged(int index);
  void OnAssistChanged(int index);
  void SelectSavedController();
  void ReleaseSeries();
  void ReleaseLevels();
  void SetButtons(bool interactable);
  void CheckToggle();
  void Draw();
  [[nodiscard]] std::shared_ptr<core::level::ILevelRace> RunningRace() const;

  engine::World* _world;
  Selector _series;
  Selector _level;
  Selector _control;
  Selector _assist;
  std::vector<std::pair<std::string, vehicle::inputtypes::ControllerType>> _controllerTypes;
  // What is listed, with each one's position in its container and the loader's use of it.
  std::vector<std::pair<int, foundation::loader::LoadResponse<core::level::RaceSeriesData>>> _seriesList;
  std::vector<std::pair<int, foundation::loader::LoadResponse<core::level::LevelData>>> _levelList;
  bool _savedPositionApplied = false;
  bool _open = false;
  bool _startInteractable = true;
  bool _closeInteractable = true;
  bool _pausedRace = false;
  // Each opening counts up, so loads finishing after a close or a newer pick give their uses
  // back instead of listing them.
  int _opening = 0;
  int _levelRequest = 0;
  int _loading = 0;
  int _hook = 0;
  std::shared_ptr<int> _life = std::make_shared<int>(0);
  std::vector<engine::Subscription> _subscriptions;
  engine::Subscription _draw;
};

}  // namespace devtools::leveldebug
