/*
 * Plays the part of the game's screens without drawing anything: each show or hide is reported as
 * a text, and the loading screens pass the state machine's progress on to an observer. Showing the
 * main menu also starts a detached coroutine that spawns the selected car and then marks the menu
 * ready, even when the spawn failed. The machine and the spawner are looked up at each use, as
 * they may not exist yet or may have changed.
 */
#include "core/startup/plain_game_screens.h"

#include <exception>

#include "core/records/user_data.h"
#include "core/startup/core_service.h"
#include "core/startup/game_scopes.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "traffic/ai/vehicle_service.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace core::startup {

using foundation::injection::ServiceLocator;

// Does nothing when there is no core service or no machine yet. Assigning Progress replaces the
// earlier sink, so calling this for each loading screen does not stack callbacks.
void PlainGameScreens::InstallProgress() {
  std::shared_ptr<ICoreService> core;
  if (!ServiceLocator::TryResolve(core) || !core->GameFSM()) return;
  std::weak_ptr<bool> alive = _alive;
  core->GameFSM()->Progress = [this, alive](float p) {
    if (alive.lock() && onProgress) onProgress(p);
  };
}

void PlainGameScreens::ShowMenuLoadingScreen() {
  Note("MenuLoadingScreen shown");
  InstallProgress();
}
void PlainGameScreens::HideMenuLoadingScreen() { Note("MenuLoadingScreen hidden"); }
void PlainGameScreens::ShowRaceLoadingScreen(const std::shared_ptr<level::LevelStartContext>&) {
  Note("RaceLoadingScreen shown");
  InstallProgress();
}
void PlainGameScreens::HideMainMenuScreen() { Note("MainMenuScreen hidden"); }

void PlainGameScreens::ShowMainMenuScreen(mainfsm::MainGameFSM& machine) {
  Note("MainMenuScreen shown");
  // Not awaited: this returns before the car has been spawned, and the flow learns of the end
  // through IsMenuReady.
  ShowGarageCar(_alive, &machine).Forget();
}

engine::Task<> PlainGameScreens::ShowGarageCar(std::shared_ptr<bool>, mainfsm::MainGameFSM* machine) {
  try {
    std::shared_ptr<vehicle::spawners::IVehicleSpawner> spawner;
    if (!ServiceLocator::TryResolveFromScopeType<MainMenuLifetimeScope>(spawner))
      throw engine::InvalidOperationError("no garage spawner");
    auto* catalogue = vehicles::VehicleDataContainer::Instance();
    if (!catalogue || catalogue->DataList().empty()) throw engine::InvalidOperationError("the car catalogue is empty");
    const auto& user = foundation::localdata::Storage::GetData<records::UserData>();
    // The first car is the fallback when the saved id matches none. With cars a, b and c, a saved
    // b shows b and a saved x shows a.
    const vehicles::VehicleConfig* config = catalogue->DataList().front().get();
    for (const auto& c : catalogue->DataList())
      if (c && c->vehicleId == user.lastSelectedVehicleId) config = c.get();
    // Without a spawn point in the scene, the car stands at the origin, unrotated.
    engine::Vector3 position(0);
    engine::Quaternion rotation(1, 0, 0, 0);
    if (engine::GameObject* point = engine::GameObject::Find("VehicleSpawnPoint")) {
      position = point->GetTransform()->Position();
      rotation = point->GetTransform()->Rotation();
    }
    auto* car = co_await spawner->Spawn(config, nullptr, position, rotation);
    std::shared_ptr<traffic::ai::IVehicleService> vehicles;
    if (ServiceLocator::TryResolveFromScopeType<MainMenuLifetimeScope>(vehicles)) vehicles->SetActiveLocalVehicle(car);
    engine::Debug::Log("Garage:: showing " + config->vehicleId);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Garage:: the selected car could not be shown: ") + e.what());
  }
  // The menu is usable either way; a missing car must not hold the loading screen up.
  std::shared_ptr<ICoreService> core;
  // The spawn may have taken many frames, and the machine may have been replaced meanwhile. The
  // pointer is compared with the current machine before it is written through.
  if (ServiceLocator::TryResolve(core) && core->GameFSM() == machine) machine->IsMenuReady = true;
}

}  // namespace core::startup
