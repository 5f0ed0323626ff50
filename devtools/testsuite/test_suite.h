#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"
#include "foundation/injection/lifetime_scope_wrapper.h"

namespace core::vehicles {
class VehicleConfig;
}
namespace engine::vehiclekit {
class VehicleController;
}
namespace vehicle::spawners {
class IVehicleSpawner;
}
namespace vehicle::contracts {
class IVehicleService;
}

namespace devtools::testsuite {

// The test-suite scene's services: the spawner that stands a car on the floor, the vehicle
// service and the game camera service.
class TestSuiteLifetimeScope final : public foundation::injection::LifetimeScopeWrapper<TestSuiteLifetimeScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& builder) override;
};

// The picker of the test-suite scene: any car of the catalogue, stood at the scene's spawn point
// (each spawn first destroys every car there), or every car in turn. Its panel is drawn with the
// debug console's ImGui.
class TestSuiteManager final : public engine::Component {
 public:
  TestSuiteManager() = default;
  TestSuiteManager(const TestSuiteManager& other)
      : engine::Component(other), vehicleSpawnPoint(other.vehicleSpawnPoint), secondsPerCar(other.secondsPerCar) {}
  ENGINE_CLONEABLE(TestSuiteManager)

  template <class V>
  void VisitFields(V& v) {
    v("vehicleSpawnPoint", vehicleSpawnPoint);
    v("secondsPerCar", secondsPerCar);
  }
  void RemapReferences(const engine::ObjectMap& map) override { map.Remap(vehicleSpawnPoint); }

  // The ids of the catalogue's cars, in catalogue order (entries without an id are left out).
  [[nodiscard]] const std::vector<std::string>& VehicleOptions() const { return _options; }
  void SelectVehicle(int index);
  [[nodiscard]] const core::vehicles::VehicleConfig* SelectedVehicle() const { return _selected; }
  // The spawn button: the selected car at the spawn point, made the active car. A car that fails
  // to load takes the loading cover down with it and leaves the picker up.
  engine::Task<> SpawnSelectedVehicle();
  // Every car of the catalogue in turn, each for secondsPerCar of game time.
  engine::Task<> SpawnEveryVehicle();
  [[nodiscard]] engine::vehiclekit::VehicleController* CurrentVehicle() const;
  [[nodiscard]] bool MainPanelShown() const { return _panelShown; }
  void ShowMainPanel();
  void HideMainPanel();
  // Raised with each car stood at the spawn point.
  engine::Event<engine::vehiclekit::VehicleController*> OnVehicleSpawned;

  engine::Ref<engine::Transform> vehicleSpawnPoint;
  float secondsPerCar = 2;

  static constexpr const char* kPanelTitle = "Test Suite";
  // The touch controls (and their keyboard stand-in) the test car is driven with.
  static constexpr const char* kTouchControlsAddress = "UI/TouchControls";
  [[nodiscard]] engine::GameObject* Controls() const { return _controls.Get(); }

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDestroyed() override;

 private:
  void DestroyAllVehicles();
  void Draw();
  engine::Task<> LoadControls();

  std::vector<std::string> _options;
  const core::vehicles::VehicleConfig* _selected = nullptr;
  int _selectedIndex = 0;
  bool _panelShown = false;
  engine::Ref<TestSuiteLifetimeScope> _scope;
  engine::Ref<engine::GameObject> _controls;
  std::shared_ptr<vehicle::spawners::IVehicleSpawner> _spawner;
  std::shared_ptr<vehicle::contracts::IVehicleService> _vehicles;
  engine::Subscription _draw;
  std::shared_ptr<int> _life = std::make_shared<int>(0);
};

// The scene's address in the content catalogue.
inline constexpr const char* kTestSuiteSceneAddress = "Scenes/TestSuite";
// Loads the test-suite scene in place of the scenes open now; false (logged) when it fails.
engine::Task<bool> LoadTestSuiteScene();

void RegisterTestSuiteTypes();

}  // namespace devtools::testsuite

ENGINE_TYPE_NAME(devtools::testsuite::TestSuiteLifetimeScope, "Devtools.TestSuite.TestSuiteLifetimeScope");
ENGINE_TYPE_NAME(devtools::testsuite::TestSuiteManager, "Devtools.TestSuite.TestSuiteManager");
