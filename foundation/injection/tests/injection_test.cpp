/*
 * Runs scopes, probe components and the service locator together in a test world and checks who
 * was injected, by which scope and in what order. Each scope class that registers a camera service
 * gives it an owner text, so the text a test reads back names the scope that answered. Probes
 * record what Inject hands them. The registry is shared by the whole process, so the fixture has
 * to begin with an empty table and leave no settings behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/testing/world_fixture.h"
#include "foundation/injection/active_scope_table.h"
#include "foundation/injection/injectable_component.h"
#include "foundation/injection/injectable_component_base.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "foundation/injection/scope_registry.h"
#include "foundation/injection/service_locator.h"
#include "foundation/injection/shared_lifetime_scope.h"

using namespace engine;
using namespace foundation::injection;
using engine::di::ContainerBuilder;
using engine::di::IObjectResolver;
using engine::di::Lifetime;

namespace test_injection {

class ICameraService {
 public:
  virtual ~ICameraService() = default;
  virtual std::string Owner() const = 0;
};
class CameraService final : public ICameraService {
 public:
  explicit CameraService(std::string owner) : _owner(std::move(owner)) {}
  std::string Owner() const override { return _owner; }

 private:
  std::string _owner;
};
// Registered by MainScope alone, so getting it through a level scope proves that the lookup went
// on to the parent.
class CoreService {};
// Registered by no scope here, which makes every lookup of it fail.
class Unregistered {};

class MainScope final : public LifetimeScopeWrapper<MainScope> {
 protected:
  void Configure(ContainerBuilder& b) override {
    b.Register<CoreService>(Lifetime::Singleton);
    b.Register<CameraService>(Lifetime::Singleton, [](IObjectResolver&) {
       return std::make_shared<CameraService>("main");
     }).As<ICameraService>();
  }
};

// Each level scope gets a number, so a test can tell the old one from the new one.
inline int g_levelCount = 0;
class LevelScope final : public LifetimeScopeWrapper<LevelScope> {
 protected:
  void Configure(ContainerBuilder& b) override {
    // The number is taken once per Configure and copied into the factory below. A service built
    // later still names its own scope: after two levels are made the counter is 2, yet the first
    // one's camera says "level1".
    const std::string owner = "level" + std::to_string(++g_levelCount);
    b.Register<CameraService>(Lifetime::Singleton, [owner](IObjectResolver&) {
       return std::make_shared<CameraService>(owner);
     }).As<ICameraService>();
  }
};
class MenuScope final : public LifetimeScopeWrapper<MenuScope> {
 protected:
  void Configure(ContainerBuilder& b) override {
    b.Register<CameraService>(Lifetime::Singleton, [](IObjectResolver&) {
       return std::make_shared<CameraService>("menu");
     }).As<ICameraService>();
  }
};
class SideScope final : public LifetimeScopeWrapper<SideScope> {
 protected:
  void Configure(ContainerBuilder& b) override {
    b.Register<CameraService>(Lifetime::Singleton, [](IObjectResolver&) {
       return std::make_shared<CameraService>("side");
     }).As<ICameraService>();
  }
};

// Records every injection and whether the injecting scope could already be found.
class LevelProbe final : public InjectableComponentBase<LevelScope> {
 public:
  void Inject(IObjectResolver& r) override {
    injectedBy.push_back(r.Resolve<ICameraService>()->Owner());
    LevelScope* visible = nullptr;
    // Comparing containers matters when an older level is still active: while level2 injects,
    // TryGetScope would find level1, whose container differs from the resolver, so false is
    // recorded. The && keeps a null visible from being dereferenced.
    scopeVisibleAtInjection.push_back(ServiceLocator::TryGetScope<LevelScope>(visible) &&
                                      visible->GetContainer().get() == &dynamic_cast<engine::di::Container&>(r));
  }
  // The verbose log shows this name whole in one message and cut to "LevelProbe" in the others.
  [[nodiscard]] std::string_view InjectableTypeName() const override { return "Tests.Injection.LevelProbe"; }
  std::vector<std::string> injectedBy;
  std::vector<bool> scopeVisibleAtInjection;
};

// Each injection overwrites camera, so it shows the latest scope that injected the probe.
class SharedProbe final : public InjectableComponent {
 public:
  void Inject(IObjectResolver& r) override { camera = r.Resolve<ICameraService>(); }
  std::shared_ptr<ICameraService> camera;
};

// Bound to SideScope, so it breaks the activation of that class only and the other scopes work as
// usual.
class FailingProbe final : public InjectableComponentBase<SideScope> {
 public:
  void Inject(IObjectResolver&) override { throw std::runtime_error("injection failed"); }
};

// Implements the interface itself, as components with another base do.
class NeverInjected final : public Component, public IScopeInjectable {
 public:
  // Without a type, announcing returns before anything is listed and withdrawing returns before
  // the lists are searched.
  std::optional<ScopeTypeId> ScopeType() override { return std::nullopt; }
  void Inject(IObjectResolver&) override { ++injections; }
  int injections = 0;

 protected:
  void OnCreated() override {
    Component::OnCreated();
    ScopeRegistry::RegisterForInjection(*this);
  }
  void OnDestroyed() override {
    Component::OnDestroyed();
    ScopeRegistry::UnregisterFromInjection(*this);
  }
};

}  // namespace test_injection

// The texts expected below depend on these names: failed lookups log them in full, while object
// names and verbose messages use the part after the last dot.
ENGINE_TYPE_NAME(test_injection::MainScope, "Tests.Injection.MainScope");
ENGINE_TYPE_NAME(test_injection::LevelScope, "Tests.Injection.LevelScope");
ENGINE_TYPE_NAME(test_injection::MenuScope, "Tests.Injection.MenuScope");
ENGINE_TYPE_NAME(test_injection::SideScope, "Tests.Injection.SideScope");
ENGINE_TYPE_NAME(test_injection::ICameraService, "Tests.Injection.ICameraService");
ENGINE_TYPE_NAME(test_injection::CoreService, "Tests.Injection.CoreService");
ENGINE_TYPE_NAME(test_injection::Unregistered, "Tests.Injection.Unregistered");

using namespace test_injection;

namespace {

class InjectionTest : public engine::testing::WorldFixture {
 protected:
  InjectionTest() {
    // Makes the first level scope of each test "level1", whichever tests ran before.
    g_levelCount = 0;
    // The table outlives a test, and a scope left in it could answer lookups meant for the scopes
    // of this one.
    EXPECT_EQ(ScopeRegistry::ActiveLifetimeScopes().Count(), 0u) << "a previous test left a scope active";
  }
  ~InjectionTest() override {
    // The factory and the verbose flag are static and would carry over into the next test. Both
    // are cleared before the world goes, so its teardown runs without them.
    engine::di::LifetimeScope::SetRootScopeFactory(nullptr);
    ScopeRegistry::SetVerboseLogging(false);
    world.reset();
  }
  template <class T>
  static T* Add(const char* name) {
    // The component has already announced itself when this returns, so a test can check the
    // outcome on the next line.
    return GameObject::Create(name)->AddComponent<T>();
  }
  // Destroys at the end of a frame, as the game does.
  void DestroyScope(Component* scope) {
    Object::Destroy(scope->GetGameObject());
    // Without this frame the scope would still hold its entry in the table when the test goes on.
    Frames(1);
  }
};

// Follows two probes through two levels, one announced before the first level and one while it is
// active.
TEST_F(InjectionTest, ComponentsAnnouncedEarlyAreInjectedBeforeTheScopeIsVisible) {
  auto* probe = Add<LevelProbe>("probe");
  EXPECT_TRUE(probe->injectedBy.empty());
  EXPECT_EQ(ScopeRegistry::PendingCount(ScopeTypeId::Of<LevelScope>()), 1u);

  LevelScope* level = LevelScope::CreateScope();
  EXPECT_EQ(probe->injectedBy, (std::vector<std::string>{"level1"}));
  // False because ActivateScope injects the waiting components before it calls Set.
  EXPECT_EQ(probe->scopeVisibleAtInjection, (std::vector<bool>{false}));
  EXPECT_EQ(ServiceLocator::GetScope<LevelScope>(), level);

  // Created while the scope is active: injected at once, and it stays announced.
  auto* late = Add<LevelProbe>("late");
  EXPECT_EQ(late->injectedBy, (std::vector<std::string>{"level1"}));
  // True because RegisterForInjection took the scope from the table, where it already stood.
  EXPECT_EQ(late->scopeVisibleAtInjection, (std::vector<bool>{true}));
  // Two although both probes have been injected: the list holds all announced components, not just
  // those still to be served.
  EXPECT_EQ(ScopeRegistry::PendingCount(ScopeTypeId::Of<LevelScope>()), 2u);

  // The next race's scope injects both again.
  DestroyScope(level);
  EXPECT_FALSE(ScopeRegistry::ActiveLifetimeScopes().Contains(ScopeTypeId::Of<LevelScope>()));
  LevelScope::CreateScope();
  // Just one more entry each: a new scope goes through the list once, and the first level's
  // injection is not repeated.
  EXPECT_EQ(probe->injectedBy, (std::vector<std::string>{"level1", "level2"}));
  EXPECT_EQ(late->injectedBy, (std::vector<std::string>{"level1", "level2"}));

  // Withdrawn and destroyed components are not injected by later scopes.
  Object::Destroy(late->GetGameObject());
  Frames(1);
  // Destroying late withdrew it through OnDestroyed, which leaves only probe in the list.
  EXPECT_EQ(ScopeRegistry::PendingCount(ScopeTypeId::Of<LevelScope>()), 1u);
}

TEST_F(InjectionTest, ALateDestroyedScopeLeavesTheNewerScopeOfItsClassActive) {
  LevelScope* first = LevelScope::CreateScope();
  // Set finds the class already present and swaps the scope in its slot, so both levels exist but
  // only the second can be looked up.
  LevelScope* second = LevelScope::CreateScope();
  // The later one replaces the earlier.
  EXPECT_EQ(ServiceLocator::GetScope<LevelScope>(), second);
  EXPECT_EQ(ServiceLocator::Resolve<ICameraService>()->Owner(), "level2");

  DestroyScope(first);  // out of order: the old level goes after the new one came
  // DeactivateScope was called for first, found second under the class and returned without
  // removing anything.
  EXPECT_EQ(ServiceLocator::GetScope<LevelScope>(), second);
  EXPECT_EQ(ServiceLocator::Resolve<ICameraService>()->Owner(), "level2");

  auto* probe = Add<LevelProbe>("probe");
  // A single entry: the component is injected from the table's scope, not from every level that
  // ever existed.
  EXPECT_EQ(probe->injectedBy, (std::vector<std::string>{"level2"}));

  DestroyScope(second);
  LevelScope* none = nullptr;
  EXPECT_FALSE(ServiceLocator::TryGetScope<LevelScope>(none));
  // This time the entry named the scope being destroyed and was removed: one slot minus one free
  // place gives 0.
  EXPECT_EQ(ScopeRegistry::ActiveLifetimeScopes().Count(), 0u);
}

TEST_F(InjectionTest, ResolutionWalksTheTableInItsOrderAndRemovedPlacesAreReused) {
  // The places are now main 0, menu 1, side 2. All three scopes can supply a camera, so the owner
  // read back shows which place was asked first.
  MainScope::CreateScope();
  MenuScope* menu = MenuScope::CreateScope();
  SideScope::CreateScope();
  // The main scope came first and answers what it registers.
  EXPECT_EQ(ServiceLocator::Resolve<ICameraService>()->Owner(), "main");

  DestroyScope(ServiceLocator::GetScope<MainScope>());
  EXPECT_EQ(ServiceLocator::Resolve<ICameraService>()->Owner(), "menu");
  // The free places are now 0 and then 1, with the latest on top. The level made below therefore
  // takes 1, and the new main scope takes 0.
  DestroyScope(menu);
  EXPECT_EQ(ServiceLocator::Resolve<ICameraService>()->Owner(), "side");

  // The level takes the menu's place (the most recently removed), ahead of the side scope.
  LevelScope::CreateScope();
  EXPECT_EQ(ServiceLocator::Resolve<ICameraService>()->Owner(), "level1");
  // The main scope takes the first place back.
  MainScope::CreateScope();
  EXPECT_EQ(ServiceLocator::Resolve<ICameraService>()->Owner(), "main");
  std::vector<std::string_view> order;
  for (const auto& slot : ScopeRegistry::ActiveLifetimeScopes().Slots())
    if (slot.type) order.push_back(slot.type->ShortName());
  EXPECT_EQ(order, (std::vector<std::string_view>{"MainScope", "LevelScope", "SideScope"}));
}

// Works on a table of its own, apart from the registry. Null scopes will do, since places depend
// on the type alone.
TEST(ActiveScopeTableTest, KeepsPlacesAcrossReplaceAndReusesTheLatestFreedPlace) {
  ActiveScopeTable table;
  const auto a = ScopeTypeId::Of<MainScope>(), b = ScopeTypeId::Of<MenuScope>(), c = ScopeTypeId::Of<LevelScope>(),
             d = ScopeTypeId::Of<SideScope>();
  auto names = [&table] {
    std::string s;
    // A free place shows as "-", so the text gives the position of each entry as well as the
    // order.
    for (const auto& slot : table.Slots()) s += slot.type ? std::string(slot.type->ShortName()) + " " : "- ";
    return s;
  };
  table.Set(a, nullptr);
  table.Set(b, nullptr);
  table.Set(c, nullptr);
  table.Set(a, nullptr);  // replace keeps the place
  EXPECT_EQ(names(), "MainScope MenuScope LevelScope ");
  EXPECT_TRUE(table.Remove(a));
  EXPECT_TRUE(table.Remove(c));
  // The second removal finds no entry and must not free place 2 again; a place listed twice would
  // later be handed to two types.
  EXPECT_FALSE(table.Remove(c));
  table.Set(d, nullptr);  // takes c's place, the latest freed
  // Places 0 and 2 were freed in that order, so d went to 2 and 0 is still empty.
  EXPECT_EQ(names(), "- MenuScope SideScope ");
  table.Set(c, nullptr);
  table.Set(a, nullptr);  // no free place left: the end
  // c took place 0, the last free one, so a was appended as the fourth slot.
  EXPECT_EQ(names(), "LevelScope MenuScope SideScope MainScope ");
  EXPECT_EQ(table.Count(), 4u);
}

TEST_F(InjectionTest, LocatorFailuresAreLoggedOrQuiet) {
  MainScope::CreateScope();
  // Drops whatever creating the scope logged, so that the checks below see only messages from
  // lookups.
  log.Clear();

  EXPECT_EQ(ServiceLocator::Resolve<Unregistered>(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Service not found for Tests.Injection.Unregistered"));
  EXPECT_EQ(ServiceLocator::GetScope<LevelScope>(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Scope not found: Tests.Injection.LevelScope"));
  log.Clear();

  std::shared_ptr<Unregistered> missing;
  EXPECT_FALSE(ServiceLocator::TryResolve(missing));
  LevelScope* level = nullptr;
  EXPECT_FALSE(ServiceLocator::TryGetScope(level));
  std::shared_ptr<engine::di::Container> container;
  EXPECT_FALSE(ServiceLocator::TryGetScopeContainer<LevelScope>(container));
  std::shared_ptr<ICameraService> camera;
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_FALSE((ServiceLocator::TryResolveFromScopeType<LevelScope, ICameraService>(camera)));
  // The null pointer becomes an empty Ref, and the function returns before it asks for a
  // container.
  EXPECT_FALSE(ServiceLocator::TryResolveFromScope<ICameraService>(nullptr, camera));
  // Covers all five Try calls above: each failed, and none of them logged.
  EXPECT_TRUE(log.Entries().empty());

  EXPECT_EQ(ServiceLocator::ResolveFromScope<ICameraService>(nullptr), nullptr);
  // ResolveFromScope reports the null scope and carries on; its failed lookup then adds the second
  // message.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Error);
  EXPECT_EQ(log.Entries()[0].message, "lifeTimeScope is null");
  EXPECT_EQ(log.Entries()[1].message, "Service not found for Tests.Injection.ICameraService");
  log.Clear();

  // A scope that exists but cannot answer logs only the second line.
  MenuScope* menu = MenuScope::CreateScope();
  EXPECT_EQ(ServiceLocator::ResolveFromScope<Unregistered>(menu), nullptr);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "Service not found for Tests.Injection.Unregistered");

  // A destroyed scope counts as missing.
  Ref<engine::di::LifetimeScope> held = menu;
  DestroyScope(menu);
  // held reads as null once the scope is destroyed, which the raw menu pointer cannot show; menu
  // must not be used from here on.
  EXPECT_FALSE(ServiceLocator::TryResolveFromScope<ICameraService>(held, camera));
}

TEST_F(InjectionTest, ScopesAreMadeOnTheirOwnObjectsUnderTheParentOrTheRoot) {
  // Returns the main scope if there is one already; otherwise every call would create another and
  // replace the active one.
  engine::di::LifetimeScope::SetRootScopeFactory([]() -> engine::di::LifetimeScope* {
    MainScope* main = nullptr;
    if (ServiceLocator::TryGetScope(main)) return main;
    return MainScope::CreateScope();
  });
  // Nobody has made a main scope yet: creating the level asks for the root scope, which runs the
  // factory. The nested CreateScope does not disturb the outer one, because each scope class has
  // its own PendingParent.
  LevelScope* level = LevelScope::CreateScope();
  MainScope* main = ServiceLocator::GetScope<MainScope>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(level->GetGameObject()->Name(), "_LevelScope");
  EXPECT_EQ(main->GetGameObject()->Name(), "_MainScope");
  // Made without a parent: kept across scene loads, under the root scope's object.
  EXPECT_EQ(level->GetTransform()->Parent(), main->GetTransform());
  // The main scope is the root itself, and CreateScope does not hang a scope under its own object.
  EXPECT_EQ(main->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(main->GetGameObject()->GetScene(), world->Scenes().PersistentScene());
  EXPECT_EQ(level->ParentScope(), main);
  std::shared_ptr<CoreService> core;
  // The level does not register CoreService, so its container passed the request on to the main
  // scope.
  EXPECT_TRUE((ServiceLocator::TryResolveFromScopeType<LevelScope, CoreService>(core)));

  // The shared scope under the level answers the level's services.
  SharedLifetimeScope* shared = SharedLifetimeScope::CreateScope(level);
  EXPECT_EQ(shared->GetGameObject()->Name(), "_SharedLifetimeScope");
  EXPECT_EQ(shared->GetTransform()->Parent(), level->GetTransform());
  EXPECT_EQ(shared->ParentScope(), level);
  auto* probe = Add<SharedProbe>("screen");
  ASSERT_TRUE(probe->camera);
  // The shared scope registers nothing, so its parent answers. Main has a camera too, but the
  // level is nearer, hence "level1" and not "main".
  EXPECT_EQ(probe->camera->Owner(), "level1");

  // Loading another scene keeps the scopes.
  world->Scenes().RegisterScene("Other", [](Scene&) {});
  // Raw pointers could not be tested after the load, as their objects may be gone by then; a Ref
  // turns false instead.
  Ref<SharedProbe> probeRef = probe;
  Ref<LevelScope> levelRef = level;
  world->Scenes().LoadScene("Other");
  EXPECT_TRUE(levelRef);
  // The probe sat on an ordinary object of the scene that was left, so it went with that scene.
  EXPECT_FALSE(probeRef);

  // Ending the level ends the shared scope placed under it.
  DestroyScope(level);
  SharedLifetimeScope* none = nullptr;
  // The shared scope's object is a child of the level's, so it was destroyed along with it and its
  // entry left the table.
  EXPECT_FALSE(ServiceLocator::TryGetScope(none));
  EXPECT_EQ(ServiceLocator::GetScope<MainScope>(), main);
}

TEST_F(InjectionTest, SharedComponentsFollowWhicheverSceneScopeIsLoaded) {
  MenuScope* menu = MenuScope::CreateScope();
  SharedLifetimeScope* shared = SharedLifetimeScope::CreateScope(menu);
  auto* probe = Add<SharedProbe>("menuScreen");
  // The probe asks for the shared scope, which hands the request to the menu above it.
  EXPECT_EQ(probe->camera->Owner(), "menu");
  (void)shared;
  // Takes the shared scope along as its child, while the probe lives on and stays listed under
  // SharedLifetimeScope.
  DestroyScope(menu);

  LevelScope* level = LevelScope::CreateScope();
  // This call reaches the probe. The level alone would not, since its activation looks only at
  // components waiting for LevelScope.
  SharedLifetimeScope::CreateScope(level);
  // The component announced in the menu and still alive is injected from the level now.
  EXPECT_EQ(probe->camera->Owner(), "level1");
}

TEST_F(InjectionTest, AwaitScopeRegisteredCompletesOnceTheScopeIsActive) {
  auto waiting = ScopeRegistry::AwaitScopeRegistered<LevelScope>();
  EXPECT_FALSE(waiting.IsCompleted());
  Frames(3);
  EXPECT_FALSE(waiting.IsCompleted());
  LevelScope::CreateScope();
  // The waiting task checks the table again only at the end of a frame, so it needs one more after
  // the scope appears.
  Frames(1);
  EXPECT_TRUE(waiting.IsCompleted());

  const auto frame = world->GetTime().frameCount;
  auto ready = ScopeRegistry::AwaitScopeRegistered<LevelScope>();
  // The loop condition is false at the first check, so the coroutine ends without suspending.
  EXPECT_TRUE(ready.IsCompleted());  // already active: no frame waited
  EXPECT_EQ(world->GetTime().frameCount, frame);
}

TEST_F(InjectionTest, OddComponentsAndFailingInjections) {
  // A component without a scope type is ignored by announce and withdraw alike.
  MainScope::CreateScope();
  auto* odd = Add<NeverInjected>("odd");
  EXPECT_EQ(odd->injections, 0);
  Object::Destroy(odd->GetGameObject());
  Frames(1);

  // A failing injection stops the scope from becoming active.
  Add<FailingProbe>("failing");
  // The probe's exception leaves ActivateScope before Set is reached. It ends up in the log rather
  // than here, so CreateScope still returns the scope.
  SideScope* side = SideScope::CreateScope();
  EXPECT_TRUE(log.Contains(LogType::Exception, "injection failed"));
  SideScope* found = nullptr;
  EXPECT_FALSE(ServiceLocator::TryGetScope(found));
  // The container is built by the base OnCreated, before activation starts, so it exists although
  // the table does not name the scope.
  EXPECT_NE(side->GetContainer(), nullptr);
}

TEST_F(InjectionTest, VerboseLoggingNamesEachStep) {
  ScopeRegistry::SetVerboseLogging(true);
  EXPECT_TRUE(ScopeRegistry::IsVerboseLogging());
  auto* probe = Add<LevelProbe>("probe");
  LevelScope* level = LevelScope::CreateScope();
  Add<LevelProbe>("late");
  // Only marked here; the frame run by DestroyScope destroys probe and level together, in the
  // order the last two expected messages show.
  Object::Destroy(probe->GetGameObject());
  DestroyScope(level);
  std::vector<std::string> lines;
  // Keeps the plain messages only, so warnings or errors from elsewhere would not upset the
  // comparison.
  for (const auto& e : log.Entries())
    if (e.type == LogType::Log) lines.push_back(e.message);
  // probe has no "Injecting to" message because no scope was active when it announced itself. late
  // has no "De-Injecting" one because it is still alive when the lines are collected.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Injecting this behaviour: (LevelProbe) - probe",
                       "Container inject for behaviour Tests.Injection.LevelProbe(Object name: probe) on this lifetime "
                       "scope: LevelScope",
                       "LifetimeScopeWrapper adding to ActiveLifetimeScopes for this type: LevelScope",
                       "Injecting this behaviour: (LevelProbe) - late",
                       "Injecting to LevelScope scope: (LevelProbe) - late",
                       "De-Injecting this behaviour: (LevelProbe) - probe",
                       "LifetimeScopeWrapper removing from ActiveLifetimeScopes for this type: LevelScope",
                   }));
}

}  // namespace
