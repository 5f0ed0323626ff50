/*
 * Shows and hides the loading screens and the garage menu for the main game state machine, and
 * passes loading progress on while loading is marked as shown. Screens go through the navigator,
 * and a loading screen is sent there only when its category has a provider; the flags record what
 * was shown. The garage is built on first use and given a host, through which it spawns cars in
 * the menu's scope and starts the next level on the state machine.
 */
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
#include "ui/screens/screen_provider_container.h"
#include "ui/screens/screen_type.h"
#include "ui/garage/garage_layout.h"
#include "core/level/runtime/level_creation_service.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace game::startup {

using foundation::injection::ServiceLocator;

namespace {
// Providers are found by category, so the answer is the same for two screen types that share one.
bool HasProvider(const ui::screens::ScreenType& type) {
  return ui::screens::ScreenNavigator::FindProvider(type.Category()) != nullptr;
}
}  // namespace

// The loading flag is set even when no provider exists, so progress still reaches onProgress
// without a visible screen.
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
  // Cleared after the check above has used it, so hiding a second time does not hide a race
  // loading screen that something else has shown since.
  _raceLoadingShown = false;
}
// Accepts a null context: the screen then opens with no level data and level index 0.
void PlainGameScreens::ShowRaceLoadingScreen(const std::shared_ptr<core::level::LevelStartContext>& context) {
  Note("RaceLoadingScreen shown");
  _loadingShown = true;
  if (HasProvider(ui::screens::GlobalScreenType::RaceLoadingScreen)) {
    ui::screens::RaceLoadingContext data;
    data.levelData = context ? context->levelData : nullptr;
    data.levelIndex = context ? context->levelIndex : 0;
    ui::screens::ScreenNavigator::Show(ui::screens::GlobalScreenType::RaceLoadingScreen, data);
    // Set only when the screen really went to the navigator, so the later hide does not touch a
    // screen that was not opened from here.
    _raceLoadingShown = true;
  }
}
// Reports that arrive before a loading screen is shown, or after HideMenuLoadingScreen, are
// dropped, as are those with no listener set.
void PlainGameScreens::ReportProgress(float progress) {
  if (_loadingShown && onProgress) onProgress(progress);
}
// The provider is missing until ShowMainMenuScreen has made one, and then there is nothing to
// hide. The garage object itself is left alone.
void PlainGameScreens::HideMainMenuScreen() {
  Note("MainMenuScreen hidden");
  if (_menuScreens.Get()) ui::screens::ScreenNavigator::Hide(ui::screens::GarageScreenType::MainMenuScreen);
}

namespace {

// The game behind the garage screen.
class GarageHost final : public ui::garage::IGarageHost {
 public:
  // The raw pointer is not owned. The methods below reach it through Machine(), which first checks
  // that it is still current.
  explicit GarageHost(mainfsm::MainGameFSM* machine) : _machine(machine) {}

  // Failures that arrive as standard exceptions are logged and turned into false, so the garage
  // screen gets a plain result instead of an exception.
  engine::Task<bool> ShowVehicle(const core::vehicles::VehicleConfig& config, engine::Vector3 position,
                                 engine::Quaternion rotation) override {
    try {
      std::shared_ptr<vehicle::spawners::IVehicleSpawner> spawner;
      if (!ServiceLocator::TryResolveFromScopeType<MainMenuLifetimeScope>(spawner))
        throw engine::InvalidOperationError("no garage spawner");
      // Copied before the await: config is a reference held by the caller, and the id is needed
      // again after the coroutine resumes.
      const std::string id = config.vehicleId;
      auto* car = co_await spawner->Spawn(&config, nullptr, position, rotation);
      std::shared_ptr<vehicle::contracts::IVehicleService> vehicles;
      // A missing vehicle service does not fail the call; the result depends only on whether a car
      // was spawned.
      if (ServiceLocator::TryResolveFromScopeType<MainMenuLifetimeScope>(vehicles))
        vehicles->SetActiveLocalVehicle(car);
      engine::Debug::Log("Garage:: showing " + id);
      co_return car != nullptr;
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Garage:: the car could not be shown: ") + e.what());
    }
    co_return false;
  }
  // With the game flow gone the menu counts as not ready, and SetMenuReady does nothing.
  [[nodiscard]] bool IsMenuReady() const override {
    mainfsm::MainGameFSM* machine = Machine();
    return machine && machine->IsMenuReady;
  }
  void SetMenuReady() override {
    if (mainfsm::MainGameFSM* machine = Machine()) machine->IsMenuReady = true;
  }
  // The race-detail popup is not built yet: its play button's work is done at once.
  void OpenRaceDetail() override { PlayProgressionLevel(); }
  void PlayProgressionLevel() override {
    // Ignores further presses while a level is being made. The flag is cleared again when making
    // the level fails, so the player can retry.
    if (_starting) return;
    _starting = true;
    StartProgressionLevel(Machine(), &_starting).Forget();
  }

 private:
  // The machine this garage was shown for, while it is still the game's.
  [[nodiscard]] mainfsm::MainGameFSM* Machine() const {
    // Compares the stored pointer with the core's present machine before anyone uses it. With no
    // core service, or another machine in its place, callers get null.
    std::shared_ptr<ICoreService> core;
    return ServiceLocator::TryResolve(core) && core->GameFSM() == _machine ? _machine : nullptr;
  }
  static engine::Task<> StartProgressionLevel(mainfsm::MainGameFSM* machine, bool* starting) {
    // The flag lives in the host, which the screen keeps while it exists; a level load ends the
    // menu and with it the screen, so the flag is not read after that.
    std::shared_ptr<core::level::LevelStartContext> context;
    try {
      // Thrown inside the try on purpose: a lost machine, a missing service and a failed creation
      // share one path that logs, frees the button and ends.
      if (!machine) throw engine::InvalidOperationError("the game flow is gone");
      auto creation = ServiceLocator::Resolve<core::level::LevelCreationService>();
      if (!creation) throw engine::InvalidOperationError("no level creation service");
      context = co_await creation->CreateProgressionLevel();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Garage:: the next level could not be made: ") + e.what());
      *starting = false;
      co_return;
    }
    // The machine is given the level data before the load starts, in the same order as the starter
    // does for the first tutorial level.
    machine->SetCurrentLevelData(context);
    co_await machine->LoadLevel(context, core::level::LevelStartType::Main);
  }

  mainfsm::MainGameFSM* _machine;
  bool _starting = false;
};

}  // namespace

// The garage and its menu provider are built only when no living garage is held, so a repeated
// show reuses them, while a return after the scene has gone builds new ones.
void PlainGameScreens::ShowMainMenuScreen(mainfsm::MainGameFSM& machine) {
  Note("MainMenuScreen shown");
  ui::garage::GarageVehicleSelectorScreen* garage = _garage.Get();
  if (!garage) {
    garage = ui::garage::BuildGarageScreen();
    // The screens belong to the garage scene and go with it.
    engine::Scene* scene = nullptr;
    // The spawn point serves to find the garage scene. Without it the new objects stay in the
    // scene they were created in.
    if (engine::GameObject* point = engine::GameObject::Find("VehicleSpawnPoint")) scene = point->GetScene();
    if (scene) engine::World::Current().Scenes().MoveGameObjectToScene(garage->GetGameObject(), scene);
    _garage = engine::Ref<ui::garage::GarageVehicleSelectorScreen>(garage);
    const auto* container = ui::screens::ScreenProviderContainer::Instance();
    // The menu provider is optional: with no container or an empty entry, the garage still opens,
    // but without the main menu screen.
    if (container && !container->garageScreenProvider.empty()) {
      ui::screens::ScreenProvider* menu =
          ui::screens::ScreenProviderContainer::InstantiateProvider(container->garageScreenProvider);
      if (menu && scene) engine::World::Current().Scenes().MoveGameObjectToScene(menu->GetGameObject(), scene);
      _menuScreens = engine::Ref<ui::screens::ScreenProvider>(menu);
    }
  }
  // A new host on each show ties the garage to the machine passed in and starts with its
  // level-start flag down. It is set before OnEnterMainMenu, so the garage does not enter the menu
  // with an old host or none.
  garage->SetHost(std::make_shared<GarageHost>(&machine));
  garage->OnEnterMainMenu();
  if (_menuScreens.Get()) ui::screens::ScreenNavigator::Show(ui::screens::GarageScreenType::MainMenuScreen);
}

}  // namespace game::startup
