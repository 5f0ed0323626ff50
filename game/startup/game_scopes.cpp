/*
 * Fills the dependency containers of the run, the main menu and a level. The run's scope holds the
 * long-lived services and joins them through small adapters, and its factories pull their
 * dependencies from the resolver they are handed. It also offers itself as the parent for scopes
 * made without one. The menu and level scopes register the same vehicle and camera services over
 * different spawners. A level scope then applies the installers kept in the current world, so the
 * race has to be installed before the level scope is configured.
 */
#include "game/startup/game_scopes.h"

#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_start_context.h"
#include "core/records/local_settings_data.h"
#include "game/startup/core_service.h"
#include "game/startup/service_adapters.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "race/level/level_race.h"
#include "foundation/injection/service_locator.h"
#include "services/ads/ad_service.h"
#include "services/ads/ad_unit_ids.h"
#include "services/analytics/analytics_installer.h"
#include "services/analytics/i_analytics_hub.h"
#include "services/analytics/i_attribution_service.h"
#include "services/audio/audio_service.h"
#include "services/audio/haptic_feedback_service.h"
#include "services/featureflags/feature_flag_installer.h"
#include "services/featureflags/i_feature_flag_service.h"
#include "vehicle/spawners/vehicle_service.h"
#include "traffic/ai/vehicle_ai_fsm.h"
#include "tutorial/runtime/tutorial_service.h"
#include "tutorial/steps/tutorial_popup_view.h"
#include "game/startup/game_bootstrapper.h"
#include "vehicle/cameras/game_camera_service.h"
#include "vehicle/spawners/level_vehicle_spawner.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace game::startup {

using engine::di::ContainerBuilder;
using engine::di::IObjectResolver;
using engine::di::Lifetime;

namespace {
// The level screen's delay before its buttons, as the tutorial explanations set it.
class TutorialLevelScreen final : public tutorial::steps::ITutorialLevelScreen {
 public:
  // Goes to the same setting the starter writes: 1.75 seconds before the first tutorial level, 0
  // on the way to the menu.
  void SetButtonTutorialDelay(float seconds) override { LevelScreenSettings::SetButtonTutorialDelay(seconds); }
};
}  // namespace

void MainLifetimeScope::Configure(ContainerBuilder& builder) {
  // One core object answers for three types, so code that asks for the level flow and code that
  // asks for the core service reach the same state machine.
  builder.Register<CoreService>(Lifetime::Singleton).As<ICoreService, core::level::ILevelFlow, CoreService>();
  builder.Register<core::level::LevelCreationService>(Lifetime::Singleton).AsSelf();
  services::analytics::InstallAnalyticsServices(builder);
  services::featureflags::InstallFeatureFlagServices(builder);
  // The small contracts the services are written against, over the services above.
  builder.Register<services::contracts::IEventSink>(Lifetime::Singleton, [](IObjectResolver& r) {
    // The cast makes the lambda return a pointer to the contract instead of one to the adapter.
    // The other factories that build an adapter for a contract do the same.
    return std::static_pointer_cast<services::contracts::IEventSink>(
        std::make_shared<AnalyticsEventSink>(r.TryResolve<services::analytics::IAnalyticsHub>()));
  });
  builder.Register<services::contracts::IFlagSource>(Lifetime::Singleton, [](IObjectResolver& r) {
    return std::static_pointer_cast<services::contracts::IFlagSource>(
        std::make_shared<FeatureFlagSource>(r.TryResolve<services::featureflags::IFeatureFlagService>()));
  });
  // Needs nothing from the resolver. The audio and haptics factories below both resolve this
  // contract, and as a singleton it gives them one shared settings source.
  builder.Register<services::contracts::ISettingsSource>(Lifetime::Singleton, [](IObjectResolver&) {
    return std::static_pointer_cast<services::contracts::ISettingsSource>(
        std::make_shared<core::records::LocalSettingsSource>());
  });
  // Registered under the contract alone, while the two registrations after it also list their own
  // class, for callers that need the concrete object.
  builder.Register<GamePhaseSource>(Lifetime::Singleton).As<vehicle::contracts::IGamePhaseSource>();
  builder.Register<LoadingProgressHost>(Lifetime::Singleton)
      .As<ui::screens::ILoadingProgressHost, LoadingProgressHost>();
  builder.Register<RuntimeScreenBlocker>(Lifetime::Singleton).As<services::ads::IScreenBlocker, RuntimeScreenBlocker>();
  builder.Register<services::fps::IFpsGameState>(Lifetime::Singleton, [](IObjectResolver&) {
    return std::static_pointer_cast<services::fps::IFpsGameState>(std::make_shared<GameFpsState>());
  });
  builder
      .Register<services::ads::AdService>(
          Lifetime::Singleton,
          [](IObjectResolver& r) {
            // The ad service's dependencies are collected when the factory runs, not while the
            // scope is being configured. Flags, screen blocker and analytics come from the
            // registrations above; the level progress is made here for this service alone.
            services::ads::AdServiceDependencies deps;
            deps.flags = r.TryResolve<services::contracts::IFlagSource>();
            deps.levelProgress = std::make_shared<LevelRecordProgress>();
            deps.screenBlocker = r.TryResolve<services::ads::IScreenBlocker>();
            deps.analytics = r.TryResolve<services::contracts::IEventSink>();
            // The sink itself is never null: whatever TryResolve gives for the attribution service
            // is wrapped in it.
            deps.attribution =
                std::make_shared<AttributionRevenueSink>(r.TryResolve<services::analytics::IAttributionService>());
            deps.country = DeviceCountry;
            // The ad unit ids are read from the content path at this point, so the path must be
            // usable by the time the ad service is first made. The dependencies are moved because
            // nothing here uses them afterwards.
            return std::make_shared<services::ads::AdService>(
                services::ads::AdUnitIds::Load(engine::Application::ContentPath()), std::move(deps));
          })
      .As<services::ads::IAdService, services::ads::AdService>();
  builder.Register<tutorial::runtime::TutorialService>(Lifetime::Singleton)
      .As<tutorial::runtime::ITutorialService, tutorial::runtime::TutorialService>();
  builder.Register<tutorial::steps::ITutorialLevelScreen>(Lifetime::Singleton, [](IObjectResolver&) {
    return std::static_pointer_cast<tutorial::steps::ITutorialLevelScreen>(std::make_shared<TutorialLevelScreen>());
  });
  builder
      .Register<services::audio::AudioService>(
          Lifetime::Singleton,
          [](IObjectResolver& r) {
            // Resolve, where the ad service uses TryResolve: the settings source is a required
            // dependency of audio, and of haptics below.
            return std::make_shared<services::audio::AudioService>(r.Resolve<services::contracts::ISettingsSource>());
          })
      .As<services::audio::IAudioService, services::audio::AudioService>();
  builder
      .Register<services::audio::HapticFeedbackService>(
          Lifetime::Singleton,
          [](IObjectResolver& r) {
            return std::make_shared<services::audio::HapticFeedbackService>(
                r.Resolve<services::contracts::ISettingsSource>());
          })
      .As<services::audio::IHapticFeedbackService, services::audio::HapticFeedbackService>();
}

void MainLifetimeScope::OnCreated() {
  // Scopes made without a parent (menu, level) hang under this one.
  engine::di::LifetimeScope::SetRootScopeFactory([]() -> engine::di::LifetimeScope* {
    // Looked up again on each call instead of capturing this scope, so the factory holds no
    // pointer that could outlive it. With no main scope to be found the answer is null.
    MainLifetimeScope* main = nullptr;
    return foundation::injection::ServiceLocator::TryGetScope(main) ? main : nullptr;
  });
  // The factory is in place before the base does its part. OnDestroyed goes the opposite way, base
  // first and factory last, so the factory stays installed for the whole of the base's work in
  // both.
  LifetimeScopeWrapper<MainLifetimeScope>::OnCreated();
}

void MainLifetimeScope::OnDestroyed() {
  LifetimeScopeWrapper<MainLifetimeScope>::OnDestroyed();
  engine::di::LifetimeScope::SetRootScopeFactory(nullptr);
}

// The garage host finds its spawner and vehicle service by naming this scope's type, because a
// level scope registers the same interfaces with another spawner behind them.
void MainMenuLifetimeScope::Configure(ContainerBuilder& builder) {
  // The two IVehicleSpawner types are different interfaces from different namespaces; one spawner
  // object serves both.
  builder.Register<vehicle::spawners::MainMenuVehicleSpawner>(Lifetime::Singleton)
      .As<vehicle::spawners::IVehicleSpawner, vehicle::contracts::IVehicleSpawner>();
  builder.Register<vehicle::spawners::VehicleService>(Lifetime::Singleton)
      .As<vehicle::contracts::IVehicleService, services::contracts::IVehicleSoundVolumes,
          vehicle::spawners::VehicleService>();
  builder.Register<vehicle::cameras::GameCameraService>(Lifetime::Singleton)
      .As<vehicle::cameras::IGameCameraService, vehicle::cameras::GameCameraService>();
}

namespace {
// Held as an extension of the world, not as a global, so installers added in one world do not
// reach the level scopes of another.
struct LevelInstallers {
  std::vector<LevelLifetimeScope::Installer> list;
};
}  // namespace

// Installers are kept in the order they were added and duplicates are not filtered: one added
// twice runs twice in each level scope configured later.
void LevelLifetimeScope::AddInstaller(Installer installer) {
  engine::World::Current().GetExtension<LevelInstallers>().list.push_back(std::move(installer));
}
void LevelLifetimeScope::ClearInstallers() { engine::World::Current().GetExtension<LevelInstallers>().list.clear(); }

namespace {
// A type of its own, so that the world keeps this flag apart from the installer list.
struct LevelRaceInstalled {
  bool done = false;
};
}  // namespace

// The flag makes repeated calls harmless. AddInstaller accepts duplicates, so without it a second
// call would register the race's services twice in one level scope.
void LevelLifetimeScope::InstallRace() {
  auto& installed = engine::World::Current().GetExtension<LevelRaceInstalled>();
  if (installed.done) return;
  installed.done = true;
  AddInstaller(race::level::RegisterLevelRace);
}

// The level's own services are registered first and the installers run last, so an installer adds
// to a builder that already holds the spawner, vehicle, level, camera and driver registrations.
void LevelLifetimeScope::Configure(ContainerBuilder& builder) {
  builder.Register<vehicle::spawners::LevelVehicleSpawner>(Lifetime::Singleton)
      .As<vehicle::spawners::IVehicleSpawner, vehicle::contracts::IVehicleSpawner,
          vehicle::spawners::LevelVehicleSpawner>();
  builder.Register<vehicle::spawners::VehicleService>(Lifetime::Singleton)
      .As<vehicle::contracts::IVehicleService, services::contracts::IVehicleSoundVolumes,
          vehicle::spawners::VehicleService>();
  builder.Register<core::level::LevelService>(Lifetime::Singleton)
      .As<core::level::ILevelService, core::level::LevelService>();
  builder.Register<vehicle::cameras::GameCameraService>(Lifetime::Singleton)
      .As<vehicle::cameras::IGameCameraService, vehicle::cameras::GameCameraService>();
  // The computer drivers: one registry for the level, a new machine per request.
  traffic::ai::RegisterVehicleAIServices(builder);
  // Built over the ILevelService registered above, so the context and the rest of the level share
  // one level service.
  builder.Register<vehicle::contracts::ILevelVehicleContext>(Lifetime::Singleton, [](IObjectResolver& r) {
    return std::static_pointer_cast<vehicle::contracts::ILevelVehicleContext>(
        std::make_shared<LevelVehicleContext>(r.Resolve<core::level::ILevelService>()));
  });
  // The list is read while this scope is being configured, so an installer added later affects
  // only later scopes. Empty functions are skipped because calling one throws. The loop walks the
  // live list, so an installer must not add or clear installers itself: changing the vector would
  // invalidate the iteration.
  for (const auto& install : engine::World::Current().GetExtension<LevelInstallers>().list)
    if (install) install(builder);
}

}  // namespace game::startup
