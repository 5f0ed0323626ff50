/*
 * Checks the container on its own and then through scope components living in a test world. The
 * small service types write to a shared trace when they are built or disposed, and the tests
 * compare that trace to prove the order. Each fixture points the trace at its own vector for the
 * length of one test. The scope tests also drive frames and read the captured log, since failures
 * in ticks and disposal are logged there rather than thrown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/di/container.h"
#include "engine/di/lifetime_scope.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::di;

namespace test_di {

// Points at the running test's vector; while it is null, Trace drops its text, so services may
// outlive a fixture.
std::vector<std::string>* g_trace = nullptr;
void Trace(std::string s) {
  if (g_trace) g_trace->push_back(std::move(s));
}

class IClock {
 public:
  virtual ~IClock() = default;
  virtual int Now() const = 0;
};
class FixedClock final : public IClock {
 public:
  int Now() const override { return 42; }
};

class ISpawner {
 public:
  virtual ~ISpawner() = default;
  virtual std::string Kind() const = 0;
};
class MenuSpawner final : public ISpawner {
 public:
  std::string Kind() const override { return "menu"; }
};
class LevelSpawner final : public ISpawner {
 public:
  std::string Kind() const override { return "level"; }
};

// Built with the resolver: takes its dependency in the constructor.
class Service final : public IDisposable {
 public:
  // The clock is resolved before the body runs, so a missing IClock throws and leaves no "build
  // Service" in the trace.
  explicit Service(IObjectResolver& r) : clock(r.Resolve<IClock>()) { Trace("build Service"); }
  void Dispose() override { Trace("dispose Service"); }
  std::shared_ptr<IClock> clock;
};

// Injected after default construction.
class Consumer final : public IInjectable, public IDisposable {
 public:
  Consumer() { Trace("build Consumer"); }
  // Runs after the constructor has traced, so "build Consumer" comes before "build Service". The
  // container still records Service first, because Consumer's build ends only when Inject returns.
  void Inject(IObjectResolver& r) override { service = r.Resolve<Service>(); }
  void Dispose() override { Trace("dispose Consumer"); }
  std::shared_ptr<Service> service;
};

// Has neither a default constructor nor one taking the resolver, so it can be registered only with
// a factory or as an instance.
class Machine final : public IDisposable {
 public:
  explicit Machine(int id) : id(id) {}
  void Dispose() override { Trace("dispose Machine " + std::to_string(id)); }
  int id;
};

class Ticker final : public ITickable, public IDisposable {
 public:
  Ticker() { Trace("build Ticker"); }
  void Tick() override {
    ++ticks;
    // The flag is cleared before the throw, so just one tick fails, and that tick has already been
    // counted.
    if (failNext) {
      failNext = false;
      throw std::runtime_error("tick failed");
    }
  }
  void Dispose() override { Trace("dispose Ticker"); }
  int ticks = 0;
  bool failNext = false;
};

// Traces nothing and is not disposable, so it is missing from the expected traces even when it was
// built.
class SecondTicker final : public ITickable {
 public:
  void Tick() override { ++ticks; }
  int ticks = 0;
};

// The two classes need each other: ChickenA asks for ChickenB in Inject, ChickenB asks for
// ChickenA in its constructor. The cycle thus crosses both ways of receiving a service.
class ChickenA;
class ChickenB;
class ChickenA final : public IInjectable {
 public:
  void Inject(IObjectResolver& r) override { other = r.Resolve<ChickenB>(); }
  std::shared_ptr<ChickenB> other;
};
class ChickenB final {
 public:
  explicit ChickenB(IObjectResolver& r) : other(r.Resolve<ChickenA>()) {}
  std::shared_ptr<ChickenA> other;
};

class FailingDispose final : public IDisposable {
 public:
  void Dispose() override { throw std::runtime_error("dispose failed"); }
};

}  // namespace test_di

using namespace test_di;
// These names appear in the container's error texts; MisuseIsReportedToTheCaller compares the one
// for IClock word for word.
ENGINE_TYPE_NAME(test_di::IClock, "Tests.Di.IClock");
ENGINE_TYPE_NAME(test_di::Service, "Tests.Di.Service");
ENGINE_TYPE_NAME(test_di::ChickenA, "Tests.Di.ChickenA");
ENGINE_TYPE_NAME(test_di::ChickenB, "Tests.Di.ChickenB");

namespace {

class ContainerTest : public ::testing::Test {
 protected:
  ContainerTest() { g_trace = &trace; }
  // Cleared before the trace member is destroyed, so no late Dispose writes into a dead vector.
  ~ContainerTest() override { g_trace = nullptr; }
  std::vector<std::string> trace;
};

TEST_F(ContainerTest, ResolvesThroughTheParentChainAndChildRegistrationsWin) {
  ContainerBuilder root;
  root.Register<FixedClock>(Lifetime::Singleton).As<IClock>();
  root.Register<MenuSpawner>(Lifetime::Singleton).As<ISpawner>();
  auto rootContainer = root.Build();

  ContainerBuilder mid;
  mid.Register<Service>(Lifetime::Singleton);
  auto midContainer = mid.Build(rootContainer);

  ContainerBuilder leaf;
  leaf.Register<LevelSpawner>(Lifetime::Singleton).As<ISpawner>();
  leaf.Register<Consumer>(Lifetime::Singleton);
  auto leafContainer = leaf.Build(midContainer);

  // The leaf builds Consumer, whose Inject asks the leaf for Service. That is found in mid, which
  // builds it with itself as resolver and gets IClock from the root, so one call crosses all three
  // levels.
  auto consumer = leafContainer->Resolve<Consumer>();
  ASSERT_TRUE(consumer->service);
  EXPECT_EQ(consumer->service->clock->Now(), 42);
  // The service is the mid container's singleton, built there once.
  EXPECT_EQ(consumer->service, midContainer->Resolve<Service>());
  // The leaf's own table is searched first, so its LevelSpawner hides the root's MenuSpawner; mid
  // has no ISpawner and climbs to the root.
  EXPECT_EQ(leafContainer->Resolve<ISpawner>()->Kind(), "level");
  EXPECT_EQ(midContainer->Resolve<ISpawner>()->Kind(), "menu");
  // A parent never sees its children's registrations.
  EXPECT_EQ(midContainer->TryResolve<Consumer>(), nullptr);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "build Service"), 1);
}

TEST_F(ContainerTest, ExposedTypesDecideWhatASingletonAnswersTo) {
  ContainerBuilder b;
  b.Register<LevelSpawner>(Lifetime::Singleton).As<ISpawner>().AsSelf();
  b.Register<MenuSpawner>(Lifetime::Singleton).As<ISpawner>();
  // The clash shows when the container fills its table, not when the second Register is called.
  EXPECT_THROW(b.Build(), InvalidOperationError);  // ISpawner twice in one scope

  ContainerBuilder d;
  d.Register<MenuSpawner>(Lifetime::Singleton).As<ISpawner>();
  d.Register<FixedClock>(Lifetime::Singleton);  // no As: its own class only
  auto container = d.Build();
  EXPECT_NE(container->TryResolve<ISpawner>(), nullptr);
  // Naming any type with As replaces the default, so the class itself is no longer a key unless
  // AsSelf adds it.
  EXPECT_EQ(container->TryResolve<MenuSpawner>(), nullptr);
  EXPECT_NE(container->TryResolve<FixedClock>(), nullptr);
  EXPECT_EQ(container->TryResolve<IClock>(), nullptr);

  ContainerBuilder e;
  e.Register<LevelSpawner>(Lifetime::Singleton).As<ISpawner>().AsSelf();
  auto both = e.Build();
  // Both keys lead to one registration and so to one object. The pointers are compared as void
  // because their static types differ.
  EXPECT_EQ(std::static_pointer_cast<void>(both->Resolve<ISpawner>()),
            std::static_pointer_cast<void>(both->Resolve<LevelSpawner>()));
}

TEST_F(ContainerTest, TransientFactoryMakesANewObjectPerRequest) {
  int made = 0;
  ContainerBuilder b;
  b.Register<FixedClock>(Lifetime::Singleton).As<IClock>();
  b.Register<Machine>(Lifetime::Transient, [&made](IObjectResolver& r) {
    EXPECT_EQ(r.Resolve<IClock>()->Now(), 42);
    // Counts up inside the factory, so the id tells which request made the machine: 1, 2, then 3
    // for the dropped one.
    return std::make_shared<Machine>(++made);
  });
  auto container = b.Build();
  auto first = container->Resolve<Machine>();
  auto second = container->Resolve<Machine>();
  EXPECT_NE(first, second);
  EXPECT_EQ(first->id, 1);
  EXPECT_EQ(second->id, 2);
  {
    auto dropped = container->Resolve<Machine>();  // released before the scope ends
  }
  // The container holds transients weakly. Machines 1 and 2 can still be locked and are disposed,
  // while machine 3 has expired and leaves no trace.
  container->Dispose();
  // Machines still held are disposed, newest first; the released one is simply gone.
  EXPECT_EQ(trace, (std::vector<std::string>{"dispose Machine 2", "dispose Machine 1"}));
}

TEST_F(ContainerTest, DisposesWhatItBuiltNewestFirstButNotGivenInstances) {
  auto given = std::make_shared<Consumer>();
  // Drops the "build Consumer" line of the given object, which was made outside the container.
  trace.clear();
  {
    ContainerBuilder b;
    b.Register<FixedClock>(Lifetime::Singleton).As<IClock>();
    b.Register<Service>(Lifetime::Singleton);
    b.Register<Consumer>(Lifetime::Singleton);
    // Exposed as IInjectable only; under its own class it would clash with the Consumer registered
    // just above.
    b.RegisterInstance<Consumer>(given).As<IInjectable>();
    auto container = b.Build();
    // The builds finish in the order clock, Service, Consumer, so disposal starts with Consumer.
    // The clock is not disposable and shows nowhere.
    auto kept = container->Resolve<Consumer>();  // builds Service first, then Consumer
    container->Dispose();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"build Consumer", "build Service", "dispose Consumer", "dispose Service"}));
    EXPECT_TRUE(container->IsDisposed());
    EXPECT_EQ(container->TryResolve<Service>(), nullptr);
    EXPECT_THROW((void)container->Resolve<Service>(), KeyNotFoundError);
    container->Dispose();  // twice is harmless
  }
  // Leaving the block ran the container's destructor as well. The count stays at 1: that second
  // pass did nothing, and the given Consumer was not disposed.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "dispose Consumer"), 1);
}

TEST_F(ContainerTest, MisuseIsReportedToTheCaller) {
  ContainerBuilder b;
  b.Register<ChickenA>(Lifetime::Singleton);
  b.Register<ChickenB>(Lifetime::Singleton);
  b.Register<Machine>(Lifetime::Transient, [](IObjectResolver&) { return std::shared_ptr<Machine>(); });
  // Building succeeds despite the cycle and the null factory, because plain registrations are not
  // made until someone asks.
  auto container = b.Build();
  try {
    (void)container->Resolve<IClock>();
    FAIL() << "expected KeyNotFoundError";
  } catch (const KeyNotFoundError& e) {
    // The text has no "(the container is disposed)" ending, since this container is still open.
    EXPECT_EQ(std::string(e.what()), "No registration for Tests.Di.IClock");
  }
  EXPECT_EQ(container->TryResolve<IClock>(), nullptr);
  // ChickenA is marked as building when ChickenB's constructor asks for it again, which throws
  // instead of recursing without end. The exception passes through both builds and clears their
  // marks.
  EXPECT_THROW((void)container->Resolve<ChickenA>(), InvalidOperationError);
  EXPECT_THROW((void)container->Resolve<Machine>(), InvalidOperationError);
  // A null instance is refused at registration, before any container exists.
  EXPECT_THROW(ContainerBuilder().RegisterInstance<Machine>(nullptr), ArgumentError);
}

TEST_F(ContainerTest, DisposedParentAnswersNothingToItsChildren) {
  ContainerBuilder p;
  p.Register<FixedClock>(Lifetime::Singleton).As<IClock>();
  auto parent = p.Build();
  ContainerBuilder c;
  auto child = c.Build(parent);
  EXPECT_NE(child->TryResolve<IClock>(), nullptr);
  parent->Dispose();
  // The child itself is still open; its search reaches the disposed parent and stops there.
  EXPECT_EQ(child->TryResolve<IClock>(), nullptr);
}

// Scopes on scene objects -----------------------------------------------------------------

class RootScope final : public LifetimeScope {
 protected:
  // Supplies the IClock that RaceScope's Service needs but RaceScope does not register, so
  // resolving Service there proves the parent link.
  void Configure(ContainerBuilder& b) override { b.Register<FixedClock>(Lifetime::Singleton).As<IClock>(); }
};

class RaceScope final : public LifetimeScope {
 public:
  // Read once, while the scope is being created, so a test must set it before that; null means the
  // root scope.
  LifetimeScope* parent = nullptr;
  bool failInConfigure = false;

 protected:
  void Configure(ContainerBuilder& b) override {
    // Thrown before Build is reached, so no container comes into being.
    if (failInConfigure) throw std::runtime_error("bad configure");
    b.Register<Service>(Lifetime::Singleton);
    // An entry point answers to no type by default; AsSelf lets the tests resolve the tickers and
    // read their counts.
    b.RegisterEntryPoint<Ticker>().AsSelf();
    b.RegisterEntryPoint<SecondTicker>().AsSelf();
    b.Register<Consumer>(Lifetime::Singleton);
  }
  LifetimeScope* FindParent() override { return parent; }
};

class ScopeComponentTest : public engine::testing::WorldFixture {
 protected:
  ScopeComponentTest() { g_trace = &trace; }
  ~ScopeComponentTest() override {
    // The setting is static and would outlive the test, along with a factory that captures the
    // fixture and a local counter.
    LifetimeScope::SetRootScopeFactory(nullptr);
    // Ended here because the trace member is destroyed before the base fixture, and scopes may
    // still write to it while the world goes.
    world.reset();
    g_trace = nullptr;
  }
  RootScope* MakeRoot() {
    auto* go = GameObject::Create("_RootScope");
    return go->AddComponent<RootScope>();
  }
  std::vector<std::string> trace;
};

TEST_F(ScopeComponentTest, AFailedBuildLeavesTheScopeWithoutAContainer) {
  auto* go = GameObject::Create("_RaceScope");
  // An inactive object holds back OnCreated, which leaves time to set the scope's fields before
  // its container is built.
  go->SetActive(false);
  auto* scope = go->AddComponent<RaceScope>();
  scope->failInConfigure = true;
  go->SetActive(true);
  EXPECT_EQ(scope->GetContainer(), nullptr);
  // The exception does not reach the SetActive call; it ends up in the log.
  EXPECT_TRUE(log.Contains(LogType::Exception, "bad configure"));
  Frames(2);  // nothing to tick, nothing fails
  // Destroying a scope whose container is null must work too: OnDestroyed then has nothing to
  // dispose.
  Object::Destroy(go);
  Frames(1);
}

TEST_F(ScopeComponentTest, EntryPointsAreBuiltEagerlyTickedEachFrameAndDisposedWithTheScope) {
  RootScope* root = MakeRoot();
  auto* go = GameObject::Create("_RaceScope");
  go->SetActive(false);
  auto* scope = go->AddComponent<RaceScope>();
  scope->parent = root;
  go->SetActive(true);  // created now, under the root given as parent

  // SecondTicker was built as well but does not trace. Service and Consumer are plain singletons
  // and wait for a request.
  EXPECT_EQ(trace, (std::vector<std::string>{"build Ticker"}));
  EXPECT_EQ(scope->ParentScope(), root);
  auto ticker = scope->GetContainer()->Resolve<Ticker>();
  auto second = scope->GetContainer()->Resolve<SecondTicker>();
  EXPECT_EQ(scope->GetContainer()->TickableCount(), 2u);
  // Builds Service and then Consumer, after the tickers, which puts them first when the scope is
  // disposed.
  auto consumer = scope->GetContainer()->Resolve<Consumer>();
  EXPECT_EQ(consumer->service->clock->Now(), 42);

  Frames(3);
  EXPECT_EQ(ticker->ticks, 3);
  ticker->failNext = true;
  Frames(1);
  EXPECT_TRUE(log.Contains(LogType::Exception, "tick failed"));
  // Three frames plus the failing one make 4. Ticker comes first in the order, so its exception
  // was caught before SecondTicker ran.
  EXPECT_EQ(second->ticks, 4);  // a failing entry point does not stop the others
  Frames(1);
  // The failing tick was counted too: 3 + 1 + 1.
  EXPECT_EQ(ticker->ticks, 5);

  trace.clear();
  Object::Destroy(go);
  Frames(1);
  // The clock belongs to the root's container, which lives on, and SecondTicker is not disposable.
  EXPECT_EQ(trace, (std::vector<std::string>{"dispose Consumer", "dispose Service", "dispose Ticker"}));
  EXPECT_EQ(ticker->ticks, 5);  // a scope marked for destruction ticks no more
}

TEST_F(ScopeComponentTest, ScopesWithoutAParentHangUnderTheRootScope) {
  int made = 0;
  LifetimeScope::SetRootScopeFactory([this, &made]() -> LifetimeScope* {
    // Looks for a live root first, so the factory makes one only when the world has none.
    if (auto* found = world->FindObjectOfType<RootScope>()) return found;
    ++made;
    return MakeRoot();
  });
  EXPECT_TRUE(LifetimeScope::HasRootScope());
  auto* go = GameObject::Create("_RaceScope");
  // Creating this scope runs the factory, which creates the root inside the same call; the root's
  // container is therefore ready before this one is built.
  auto* scope = go->AddComponent<RaceScope>();
  ASSERT_NE(scope->GetContainer(), nullptr);
  LifetimeScope* root = LifetimeScope::GetRootScope();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(root->ParentScope(), nullptr);  // the root never parents itself
  EXPECT_EQ(scope->ParentScope(), root);
  EXPECT_EQ(scope->GetContainer()->Parent(), root->GetContainer());
  EXPECT_EQ(scope->GetContainer()->Resolve<Service>()->clock->Now(), 42);

  // A second scope finds the same root.
  auto* other = GameObject::Create("_Other")->AddComponent<RaceScope>();
  EXPECT_EQ(other->ParentScope(), root);
  // The setting still refers to the live root and returns it without calling the factory again.
  EXPECT_EQ(made, 1);
}

TEST_F(ScopeComponentTest, FailingDisposalIsLoggedAndTheRestStillEnd) {
  ContainerBuilder b;
  b.Register<Ticker>(Lifetime::Singleton);
  // Registered and resolved after Ticker, so it is disposed first; Ticker's line in the trace then
  // proves that the loop went on past the exception.
  b.Register<FailingDispose>(Lifetime::Singleton);
  auto c = b.Build();
  (void)c->Resolve<Ticker>();
  (void)c->Resolve<FailingDispose>();
  trace.clear();
  c->Dispose();
  EXPECT_TRUE(log.Contains(LogType::Exception, "dispose failed"));
  EXPECT_EQ(trace, (std::vector<std::string>{"dispose Ticker"}));
}

// A component is constructed by the engine, not by a container, so its services have to arrive
// through Inject.
class Receiver final : public Component, public IInjectable {
 public:
  void Inject(IObjectResolver& r) override { clock = r.Resolve<IClock>(); }
  std::shared_ptr<IClock> clock;
};

TEST_F(ScopeComponentTest, InjectsComponents) {
  RootScope* root = MakeRoot();
  auto* receiver = GameObject::Create("receiver")->AddComponent<Receiver>();
  // The container only passes itself to the target; it does not record the receiver and will not
  // dispose it.
  root->GetContainer()->Inject(*receiver);
  ASSERT_TRUE(receiver->clock);
  EXPECT_EQ(receiver->clock->Now(), 42);
}

}  // namespace
