/*
 * Loads the test-suite scene and runs the vehicle picker in it. On creation the manager takes its
 * services from a scope of its own, lists the catalogue's ids and subscribes its panel to the
 * debug UI. Selecting points at a catalogue entry; spawning clears the cars, awaits the spawner,
 * makes the new car active and hides the panel, and the tour repeats that for each id. The
 * manager's coroutines can outlive it, so each holds a weak pointer to _life and checks it after
 * an await before touching members.
 */
#include "devtools/testsuite/test_suite.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <exception>

#include "core/scenes/scene_loader.h"
#include "core/vehicles/vehicle_config.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/assets/addressables.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/debugui/debug_ui.h"
#include "engine/serialization/type_registry.h"
#include "engine/tasks/awaiters.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "ui/runtime/runtime_ui.h"
#include "vehicle/cameras/game_camera_service.h"
#include "vehicle/spawners/vehicle_service.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace devtools::testsuite {

namespace {
const engine::LogTag kTag{"TestSuiteManager"};
}

void TestSuiteLifetimeScope::Configure(engine::di::ContainerBuilder& builder) {
  using engine::di::Lifetime;
  // Each service is registered under its interface and its own class, with one instance for the
  // scope.
  builder.Register<vehicle::spawners::TestSuiteVehicleSpawner>(Lifetime::Singleton)
      .As<vehicle::spawners::IVehicleSpawner, vehicle::spawners::TestSuiteVehicleSpawner>();
  builder.Register<vehicle::spawners::VehicleService>(Lifetime::Singleton)
      .As<vehicle::contracts::IVehicleService, vehicle::spawners::VehicleService>();
  builder.Register<vehicle::cameras::GameCameraService>(Lifetime::Singleton)
      .As<vehicle::cameras::IGameCameraService, vehicle::cameras::GameCameraService>();
}

void TestSuiteManager::OnCreated() {
  engine::Component::OnCreated();
  _scope = TestSuiteLifetimeScope::CreateScope();
  // Without a container both services stay null: CurrentVehicle then returns null and
  // SpawnSelectedVehicle throws.
  if (_scope && _scope->GetContainer()) {
    _spawner = _scope->GetContainer()->Resolve<vehicle::spawners::IVehicleSpawner>();
    _vehicles = _scope->GetContainer()->Resolve<vehicle::contracts::IVehicleService>();
  }
  if (auto* catalogue = core::vehicles::VehicleDataContainer::Instance()) {
    // Skipped entries make option indices differ from catalogue indices. Ids "a", "" and "b" give
    // two options, and option 1 is catalogue entry 2, which is why SelectVehicle searches by id.
    for (const auto& config : catalogue->DataList())
      if (config && !config->vehicleId.empty()) _options.push_back(config->vehicleId);
  }
  // Needs the options filled in above. With an empty catalogue it logs an error and leaves nothing
  // selected.
  SelectVehicle(0);
  auto& ui = engine::World::Current().GetExtension<engine::debugui::DebugUi>();
  // The callback captures this, so the subscription must end before the component does;
  // OnDestroyed resets it.
  _draw = ui.OnDraw.SubscribeScoped([this] {
    if (_panelShown) Draw();
  });
  ShowMainPanel();
}

void TestSuiteManager::Start() { LoadControls().Forget(); }

engine::Task<> TestSuiteManager::LoadControls() {
  std::weak_ptr<int> alive = _life;
  engine::GameObject* controls = co_await engine::assets::Addressables::InstantiateAsync(kTouchControlsAddress);
  // With the manager gone nobody else would release the new instance. Only locals are used on this
  // path, since they live in the coroutine and not in the component.
  if (alive.expired()) {
    if (controls) engine::assets::Addressables::ReleaseInstance(controls);
    co_return;
  }
  if (!controls) {
    engine::Debug::LogError(kTag, std::string("The touch controls did not load: ") + kTouchControlsAddress);
    co_return;
  }
  _controls = controls;
}

void TestSuiteManager::OnDestroyed() {
  // Expires the weak pointers first, so a coroutine that resumes later stops instead of using a
  // destroyed manager.
  _life.reset();
  if (_controls) engine::assets::Addressables::ReleaseInstance(_controls.Get());
  _draw.Reset();
  if (auto* ui = engine::World::Current().FindExtension<engine::debugui::DebugUi>()) ui->SetShown(this, false);
  if (_scope) engine::Object::Destroy(_scope->GetGameObject());
  engine::Component::OnDestroyed();
}

void TestSuiteManager::SelectVehicle(int index) {
  // Cleared before the search, so a bad index or unknown id leaves no selection rather than the
  // previous car.
  _selected = nullptr;
  _selectedIndex = index;
  const std::string id =
      index >= 0 && index < static_cast<int>(_options.size()) ? _options[static_cast<std::size_t>(index)] : "";
  if (auto* catalogue = core::vehicles::VehicleDataContainer::Instance()) {
    for (const auto& config : catalogue->DataList()) {
      if (config && !id.empty() && config->vehicleId == id) {
        // A plain pointer into the catalogue, valid only as long as the catalogue keeps the entry.
        _selected = config.get();
        return;
      }
    }
  }
  engine::Debug::LogError(
      kTag, fmt::format("OnSelectVehicleDropdownChanged vehicle not found vor index {0}. Vehicle Id: {1}", index, id));
}

engine::vehiclekit::VehicleController* TestSuiteManager::CurrentVehicle() const {
  return _vehicles ? _vehicles->GetActiveLocalVehicle() : nullptr;
}

void TestSuiteManager::ShowMainPanel() {
  _panelShown = true;
  engine::World::Current().GetExtension<engine::debugui::DebugUi>().SetShown(this, true);
}

void TestSuiteManager::HideMainPanel() {
  _panelShown = false;
  engine::World::Current().GetExtension<engine::debugui::DebugUi>().SetShown(this, false);
}

void TestSuiteManager::DestroyAllVehicles() {
  for (auto* car : engine::World::Current().FindObjectsOfType<engine::vehiclekit::VehicleController>(true)) {
    // The spawner is told while the car still exists, because the pointer it receives must be
    // usable.
    if (_spawner) _spawner->NotifyVehicleRemoved(car);
    engine::Object::Destroy(car->GetGameObject());
  }
}

engine::Task<> TestSuiteManager::SpawnSelectedVehicle() {
  std::weak_ptr<int> alive = _life;
  // Both checks come before anything is changed, so a throw leaves the present cars standing and
  // no loading cover up.
  if (!_selected) throw engine::NullReferenceError("_selectedVehicle is null");
  if (!_spawner) throw engine::NullReferenceError("_vehicleSpawner is null");
  DestroyAllVehicles();
  ui::runtime::RuntimeUI::ShowLoading("Loading vehicle");
  engine::vehiclekit::VehicleController* car = nullptr;
  // Without a spawn point the car is placed at the origin, unrotated.
  const engine::Vector3 at = vehicleSpawnPoint ? vehicleSpawnPoint->Position() : engine::Vector3{0, 0, 0};
  const engine::Quaternion facing = vehicleSpawnPoint ? vehicleSpawnPoint->Rotation() : engine::Quaternion{1, 0, 0, 0};
  // Copied before the await, because the selection may change or the manager may be gone by the
  // time the error text needs it.
  const std::string id = _selected->vehicleId;
  try {
    car = co_await _spawner->Spawn(_selected, nullptr, at, facing);
  } catch (const std::exception& e) {
    // The cover must not stay over a scene that has nothing more to load.
    ui::runtime::RuntimeUI::HideLoading();
    if (!alive.expired()) engine::Debug::LogError(kTag, "Vehicle " + id + " failed to load: " + e.what());
    co_return;
  }
  ui::runtime::RuntimeUI::HideLoading();
  // The cover is already down by now, as it does not belong to the manager; everything below uses
  // members.
  if (alive.expired()) co_return;
  _vehicles->SetActiveLocalVehicle(car);
  std::shared_ptr<vehicle::cameras::IGameCameraService> cameras;
  // The camera service is optional here: if it cannot be resolved, the camera is left as it is.
  if (_scope->GetContainer()->TryResolve(cameras))
    cameras->SwitchCamera(vehicle::cameras::GameCameraType::VehicleCameraType, std::nullopt);
  HideMainPanel();
  // Raised last, so listeners find the car active and the panel hidden.
  OnVehicleSpawned.Invoke(car);
}

engine::Task<> TestSuiteManager::SpawnEveryVehicle() {
  std::weak_ptr<int> alive = _life;
  const auto count = static_cast<int>(_options.size());
  for (int i = 0; i < count; ++i) {
    SelectVehicle(i);
    // A car that fails to load is logged and returns normally, so the tour goes on after the usual
    // wait; a missing spawner throws and ends it. Three cars at 2 seconds each take 6 seconds plus
    // loading.
    co_await SpawnSelectedVehicle();
    if (alive.expired()) co_return;
    co_await engine::Delay(secondsPerCar);
    if (alive.expired()) co_return;
  }
  // Each successful spawn hid the panel, so it is brought back at the end.
  ShowMainPanel();
}

void TestSuiteManager::Draw() {
  const float w = static_cast<float>(std::max(engine::Screen::Width(), 1));
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
  // The width leaves 16 pixels of margin up to a limit of 360: a 320 pixel screen gives 304, a
  // 1280 pixel one 360. The zero height lets ImGui fit the content.
  ImGui::SetNextWindowSize(ImVec2(std::min(w - 16, 360.0f), 0), ImGuiCond_Always);
  ImGui::Begin(kPanelTitle, nullptr,
               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                   ImGuiWindowFlags_AlwaysAutoResize);
  // SelectVehicle stores the index even when it finds no car, so the range is checked again before
  // reading the list.
  const char* shown = _selectedIndex >= 0 && _selectedIndex < static_cast<int>(_options.size())
                          ? _options[static_cast<std::size_t>(_selectedIndex)].c_str()
                          : "-";
  // EndCombo may be called only when BeginCombo returned true, whereas End must always follow
  // Begin.
  if (ImGui::BeginCombo("Vehicle", shown)) {
    for (std::size_t i = 0; i < _options.size(); ++i)
      if (ImGui::Selectable(_options[i].c_str(), static_cast<int>(i) == _selectedIndex))
        SelectVehicle(static_cast<int>(i));
    ImGui::EndCombo();
  }
  // Drawing cannot wait for a load, so the task is started and left to run over later frames.
  if (ImGui::Button("Spawn Vehicle")) SpawnSelectedVehicle().Forget();
  ImGui::SameLine();
  if (ImGui::Button("Spawn Every Vehicle")) SpawnEveryVehicle().Forget();
  ImGui::SameLine();
  if (ImGui::Button("Back To Game")) HideMainPanel();
  ImGui::End();
}

engine::Task<bool> LoadTestSuiteScene() {
  auto load = engine::assets::Addressables::LoadSceneAsync(kTestSuiteSceneAddress, engine::LoadSceneMode::Single);
  co_await load;
  // Validity is tested first, and the error text is read only from a valid handle.
  if (!load.IsValid() || !load.Succeeded()) {
    engine::Debug::LogError(kTag,
                            std::string("The test-suite scene did not load: ") + (load.IsValid() ? load.Error() : ""));
    co_return false;
  }
  // Set only after success, so a failed load leaves the recorded main scene unchanged.
  core::scenes::SceneLoader::SetCurrentMainScene(core::scenes::MainSceneType::TestSuite);
  co_return true;
}

void RegisterTestSuiteTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<TestSuiteLifetimeScope, TestSuiteManager>();
}

}  // namespace devtools::testsuite
