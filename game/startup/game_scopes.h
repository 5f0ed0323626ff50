#pragma once
#include <functional>
#include <vector>

#include "engine/core/type_name.h"
#include "engine/di/container.h"
#include "foundation/injection/lifetime_scope_wrapper.h"

namespace game::startup {

// The scope of the whole run: the core, level creation, analytics, flags, ads, tutorials,
// audio and haptics. The root of the scopes made without a parent.
class MainLifetimeScope final : public foundation::injection::LifetimeScopeWrapper<MainLifetimeScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& builder) override;
  void OnCreated() override;
  void OnDestroyed() override;
};

// The main menu's scope: the garage spawner and the vehicle service.
class MainMenuLifetimeScope final : public foundation::injection::LifetimeScopeWrapper<MainMenuLifetimeScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& builder) override;
};

// A level's scope: its spawner, vehicle and level services, and what the race installs (its
// state machine as the scope's entry point, registered as core::level::ILevelRace).
class LevelLifetimeScope final : public foundation::injection::LifetimeScopeWrapper<LevelLifetimeScope> {
 public:
  using Installer = std::function<void(engine::di::ContainerBuilder&)>;
  // Adds registrations to every level scope of this world made from now on (the race, the
  // computer drivers).
  static void AddInstaller(Installer installer);
  static void ClearInstallers();
  // Adds the race to every level scope of this world made from now on. Once per world.
  static void InstallRace();

 protected:
  void Configure(engine::di::ContainerBuilder& builder) override;
};

}  // namespace game::startup

ENGINE_TYPE_NAME(game::startup::MainLifetimeScope, "Core.Startup.MainLifetimeScope");
ENGINE_TYPE_NAME(game::startup::MainMenuLifetimeScope, "Core.Startup.MainMenuLifetimeScope");
ENGINE_TYPE_NAME(game::startup::LevelLifetimeScope, "Core.Startup.LevelLifetimeScope");
