#include "game/startup/plain_game_screens.h"

#include <exception>

#include "core/records/user_data.h"
#include "game/startup/core_service.h"
#include "game/startup/game_scopes.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "vehicle/spawners/vehicle_service.h"
#include "ui/screens/race_loading_screen.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_type.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace game::startup {

using foundation::injection::ServiceLocator;

namespace {
bool HasProvider(const ui::screens::ScreenType& type) {
  return ui::screens::ScreenNavigator::FindProvider(type.Category()) != nullptr;
}
}  // namespace

void PlainGameScreens::ShowMenuLoadingScreen() {
  Note("MenuLoadingScreen shown");
  _loadingShown = true;
  if (HasProvider(ui::screens::GlobalScreenType::MenuLoadingScreen))
    ui::screens::ScreenNavigator::Show(ui::screens::GlobalScreenType::MenuLoadingScreen);
}
void PlainGameScreens::HideMenuLoadingScreen() {
  Note("MenuLoadingScreen hidden");
  _loadingShown = false;
  if (HasProvider(ui::screens::GlobalScreenType::MenuLoadingScreen)) {
    ui::screens::ScreenNavigator::Hide(ui::screens::GlobalScreenType::MenuLoadingScreen);
    // The race hides its own loading screen once its load state is done; until the race
    // comes, the flow hides it with the menu's.
    if (_raceLoadingShown) ui::screens::ScreenNavigator::Hide(ui::screens::GlobalScreenType::RaceLoadingScreen);
  }
  _raceLoadingShown = false;
}
void PlainGameScreens::ShowRaceLoadingScreen(const std::shared_ptr<core::level::LevelStartContext>& context) {
  Note("RaceLoadingScreen shown");
  _loadingShown = true;
  if (HasProvider(ui::screens::GlobalScreenType::RaceLoadingScreen)) {
    ui::screens::RaceLoadingContext data;
    data.levelData = context ? context->levelData : nullptr;
    data.levelIndex = context ? context->levelIndex : 0;
    ui::screens::ScreenNavigator::Show(ui::screens::GlobalScreenType::RaceLoadingScreen, data);
    _raceLoadingShown = true;
  }
}
void PlainGameScreens::ReportProgress(float progress) {
  if (_loadingShown && onProgress) onProgress(progress);
}
void PlainGameScreens::HideMainMenuScreen() { Note("MainMenuScreen hidden"); }

void PlainGameScreens::ShowMainMenuScreen(mainfsm::MainGameFSM& machine) {
  Note("MainMenuScreen shown");
  ShowGarageCar(_alive, &machine).Forget();
}

engine::Task<> PlainGameScreens::ShowGarageCar(std::shared_ptr<bool>, mainfsm::MainGameFSM* machine) {
  try {
    std::shared_ptr<vehicle::spawners::IVehicleSpawner> spawner;
    if (!ServiceLocator::TryResolveFromScopeType<MainMenuLifetimeScope>(spawner))
      throw engine::InvalidOperationError("no garage spawner");
    auto* catalogue = core::vehicles::VehicleDataContainer::Instance();
    if (!catalogue || catalogue->DataList().empty()) throw engine::InvalidOperationError("the car catalogue is empty");
    const auto& user = foundation::localdata::Storage::GetData<core::records::UserData>();
    const core::vehicles::VehicleConfig* config = catalogue->DataList().front().get();
    for (const auto& c : catalogue->DataList())
      if (c && c->vehicleId == user.lastSelectedVehicleId) config = c.get();
    engine::Vector3 position(0);
    engine::Quaternion rotation(1, 0, 0, 0);
    if (engine::GameObject* point = engine::GameObject::Find("VehicleSpawnPoint")) {
      position = point->GetTransform()->Position();
      rotation = point->GetTransform()->Rotation();
    }
    auto* car = co_await spawner->Spawn(config, nullptr, position, rotation);
    std::shared_ptr<vehicle::contracts::IVehicleService> vehicles;
    if (ServiceLocator::TryResolveFromScopeType<MainMenuLifetimeScope>(vehicles)) vehicles->SetActiveLocalVehicle(car);
    engine::Debug::Log("Garage:: showing " + config->vehicleId);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Garage:: the selected car could not be shown: ") + e.what());
  }
  // The menu is usable either way; a missing car must not hold the loading screen up.
  std::shared_ptr<ICoreService> core;
  if (ServiceLocator::TryResolve(core) && core->GameFSM() == machine) machine->IsMenuReady = true;
}

}  // namespace game::startup
