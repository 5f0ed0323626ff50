/*
 * Exercises a behaviour controller inside a simulated world: starting, looking up, adding,
 * destroying, copying and loading the behaviours beneath it. The test behaviours turn their init
 * and removal hooks into lines of text in a vector that the running fixture owns and publishes
 * through a global pointer, so tests can check how often and in what order hooks ran. The fixture
 * registers the types and builds one car hierarchy but runs no frame itself; tests advance frames
 * when they want a controller to start or a destruction to take effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/prefab.h"
#include "engine/core/game_object.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/behaviours/behaviour_controller.h"
#include "foundation/utilities/set_ref_attribute.h"
#include "foundation/behaviours/types.h"
#include "foundation/utilities/types.h"

using namespace engine;
using namespace foundation::behaviours;

namespace {

// Points at the running fixture's event list, and is null outside a test so that a hook firing
// then records nothing.
std::vector<std::string>* g_events = nullptr;

class CarController : public BehaviourController {
 public:
  ENGINE_CLONEABLE(CarController)
};
class TrafficController : public BehaviourController {};

// Adds recording hooks on top of a behaviour base, whether that is GameBehaviour directly or an
// intermediate class, as with HornBehaviour over SoundBehaviour. Self must be the class that
// derives from this one, since Clone casts to it unchecked. The hook overrides do not call Base's
// versions.
template <class Self, class Base>
class Recording : public Base {
 public:
  // Declaring the copy constructor suppresses the implicit default constructor, so both are
  // spelled out.
  Recording() = default;
  Recording(const Recording&) = default;
  // Copying through Self keeps the full type; copying as Recording would slice off whatever the
  // derived class adds.
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Self>(static_cast<const Self&>(*this)); }

 protected:
  void OnInitialized() override { Note("init"); }
  void OnRemoved() override { Note("removed"); }

 private:
  // Builds one entry as class:hook@object, for example "LightsBehaviour:removed@Lights". The calls
  // go through this-> because Base depends on a template parameter, so unqualified names would not
  // be looked up in it.
  void Note(const char* what) {
    if (g_events) g_events->push_back(this->ClassName() + ":" + what + "@" + this->GetGameObject()->Name());
  }
};

class EngineBehaviour : public Recording<EngineBehaviour, GameBehaviour<CarController>> {};
class LightsBehaviour : public Recording<LightsBehaviour, GameBehaviour<CarController>> {};
// Records nothing itself and is not added directly; it serves as the base class by which a
// HornBehaviour can be requested.
class SoundBehaviour : public GameBehaviour<CarController> {};
class HornBehaviour : public Recording<HornBehaviour, SoundBehaviour> {};
class TrackerBehaviour : public Recording<TrackerBehaviour, GameBehaviour<CarController>> {};
// Bound to a different controller class, so a CarController refuses to initialise it.
class TrafficOnlyBehaviour : public Recording<TrafficOnlyBehaviour, GameBehaviour<TrafficController>> {};

}  // namespace

// Content refers to a class by this full dotted name, as the $type in the Van template does, while
// the expected events and error texts carry just the last part, such as CarController.
ENGINE_TYPE_NAME(CarController, "Tests.Behaviours.CarController");
ENGINE_TYPE_NAME(TrafficController, "Tests.Behaviours.TrafficController");
ENGINE_TYPE_NAME(EngineBehaviour, "Tests.Behaviours.EngineBehaviour");
ENGINE_TYPE_NAME(LightsBehaviour, "Tests.Behaviours.LightsBehaviour");
ENGINE_TYPE_NAME(SoundBehaviour, "Tests.Behaviours.SoundBehaviour");
ENGINE_TYPE_NAME(HornBehaviour, "Tests.Behaviours.HornBehaviour");
ENGINE_TYPE_NAME(TrackerBehaviour, "Tests.Behaviours.TrackerBehaviour");
ENGINE_TYPE_NAME(TrafficOnlyBehaviour, "Tests.Behaviours.TrafficOnlyBehaviour");
namespace {
void RegisterTestTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<CarController, TrafficController, EngineBehaviour, LightsBehaviour, HornBehaviour, TrackerBehaviour,
                   TrafficOnlyBehaviour>();
}
}  // namespace

namespace {

// car [CarController]
//   Behaviours
//     Engine [EngineBehaviour]
//     Lights [LightsBehaviour]
//     Horn [HornBehaviour]
//   Spare (inactive)
//     SpareLights [LightsBehaviour]
class BehaviourControllerTest : public engine::testing::WorldFixture {
 protected:
  // Types are registered before any component is created. Spare is switched off after its
  // LightsBehaviour is attached but before a frame runs, so the controller's start passes that
  // behaviour by.
  BehaviourControllerTest() {
    foundation::utilities::RegisterUtilitiesTypes();
    foundation::behaviours::RegisterBehavioursTypes();
    RegisterTestTypes();
    g_events = &events;
    car = GameObject::Create("car");
    auto* behaviours = GameObject::Create("Behaviours", car->GetTransform());
    engine = Child(behaviours, "Engine")->AddComponent<EngineBehaviour>();
    lights = Child(behaviours, "Lights")->AddComponent<LightsBehaviour>();
    horn = Child(behaviours, "Horn")->AddComponent<HornBehaviour>();
    auto* spare = Child(car, "Spare");
    spareLights = Child(spare, "SpareLights")->AddComponent<LightsBehaviour>();
    spare->SetActive(false);
    controller = car->AddComponent<CarController>();
    foundation::utilities::ResolveSetRefs(*car);  // as when the car's template is loaded
  }
  ~BehaviourControllerTest() override {
    // The world goes first, while the event vector is still alive for hooks that fire during
    // teardown. Left to the base class, it would outlive the vector, because derived members are
    // destroyed before the base.
    world.reset();
    g_events = nullptr;
  }
  GameObject* Child(GameObject* parent, const char* name) { return GameObject::Create(name, parent->GetTransform()); }

  std::vector<std::string> events;
  GameObject* car;
  EngineBehaviour* engine;
  LightsBehaviour* lights;
  HornBehaviour* horn;
  LightsBehaviour* spareLights;
  CarController* controller;
};

// One frame is enough for the controller to start, which initialises and caches Engine, Lights and
// Horn in child order. The LightsBehaviour under the inactive Spare is neither initialised nor
// cached.
TEST_F(BehaviourControllerTest, StartInitialisesTheActiveBehavioursInHierarchyOrder) {
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"EngineBehaviour:init@Engine", "LightsBehaviour:init@Lights",
                                              "HornBehaviour:init@Horn"}));
  EXPECT_TRUE(engine->IsInitialized());
  EXPECT_EQ(engine->Controller(), controller);
  EXPECT_FALSE(spareLights->IsInitialized());
  EXPECT_EQ(controller->CachedBehaviours(), (std::vector<BehaviourBase<>*>{engine, lights, horn}));

  engine->Initialize(controller);  // a second call does nothing
  EXPECT_EQ(std::count(events.begin(), events.end(), "EngineBehaviour:init@Engine"), 1);
}

// SecondEngine comes after Behaviours among the car's children, so the original engine is met
// first and the newcomer is the one rejected.
TEST_F(BehaviourControllerTest, DuplicatesAndWrongControllersAreReported) {
  auto* second = Child(car, "SecondEngine")->AddComponent<EngineBehaviour>();
  auto* traffic = Child(car, "Traffic")->AddComponent<TrafficOnlyBehaviour>();
  Frames(1);
  EXPECT_TRUE(log.Contains(LogType::Error, "Behaviour EngineBehaviour already exists on object car"));
  EXPECT_TRUE(log.Contains(LogType::Error,
                           "Failed to initialize behaviour: TrafficOnlyBehaviour requires a TrafficController but "
                           "received CarController"));
  EXPECT_FALSE(second->IsInitialized());
  EXPECT_FALSE(traffic->IsInitialized());
  EXPECT_EQ(controller->GetBehaviour<EngineBehaviour>(), engine);

  // A rejected duplicate that someone initialised by hand, once destroyed, leaves the live
  // behaviour in the cache.
  second->Initialize(controller);
  // Both engines have the same class, so a removal that went by class alone would drop the live
  // one here.
  Object::Destroy(second->GetGameObject());
  Frames(1);
  // The mismatched behaviour keeps its cache entry although its initialisation failed, and it
  // comes last because Traffic is the car's last child.
  EXPECT_EQ(controller->CachedBehaviours(), (std::vector<BehaviourBase<>*>{engine, lights, horn, traffic}));
}

TEST_F(BehaviourControllerTest, LookupsCacheByOwnClassAndSeeInactiveChildrenOnlyWhenAsked) {
  auto* fresh = GameObject::Create("fresh")->AddComponent<CarController>();  // no cache yet
  auto* freshHorn = GameObject::Create("Horn", fresh->GetTransform())->AddComponent<HornBehaviour>();
  EXPECT_TRUE(fresh->CachedBehaviours().empty());
  // Asked by base class: found, and cached under its own class name.
  EXPECT_EQ(fresh->GetBehaviour<SoundBehaviour>(), freshHorn);
  EXPECT_EQ(fresh->CachedBehaviours(), (std::vector<BehaviourBase<>*>{freshHorn}));
  EXPECT_EQ(fresh->GetBehaviour<HornBehaviour>(), freshHorn);
  EXPECT_FALSE(freshHorn->IsInitialized());  // lookups do not initialise

  // Once the horn's object is inactive, its own class still answers from the cache while the
  // base class searches the hierarchy again.
  freshHorn->GetGameObject()->SetActive(false);
  EXPECT_EQ(fresh->GetBehaviour<HornBehaviour>(), freshHorn);
  EXPECT_EQ(fresh->GetBehaviour<SoundBehaviour>(), nullptr);

  Frames(1);
  // The tracker is added beneath the inactive Spare after the controller has started, so a plain
  // lookup misses it. The search that includes inactive objects still finds it right after that
  // miss.
  auto* tracker = Child(spareLights->GetGameObject(), "Tracker")->AddComponent<TrackerBehaviour>();
  EXPECT_EQ(controller->GetBehaviour<TrackerBehaviour>(), nullptr);
  TrackerBehaviour* found = nullptr;
  EXPECT_TRUE(controller->TryGetBehaviour(found, /*includeInactive=*/true));
  EXPECT_EQ(found, tracker);
}

TEST_F(BehaviourControllerTest, BehavioursAddedAtRunTimeAreInitialisedOnceUnderBehaviours) {
  auto* early = controller->AddBehaviour<TrackerBehaviour>();  // before the controller starts
  // Both the add and the controller's later start could initialise this behaviour; the count of 1
  // after two frames shows that it happens once.
  Frames(2);
  EXPECT_EQ(early->GetGameObject()->Name(), "TrackerBehaviour");
  EXPECT_EQ(early->GetTransform()->Parent()->GetGameObject()->Name(), "Behaviours");
  EXPECT_EQ(std::count(events.begin(), events.end(), "TrackerBehaviour:init@TrackerBehaviour"), 1);

  // A second add of the same class creates nothing: it logs an error and returns the existing
  // component. The child count is therefore 4, three from the fixture plus one tracker.
  EXPECT_EQ(controller->AddBehaviour<TrackerBehaviour>(), early);
  EXPECT_TRUE(log.Contains(LogType::Error, "Behaviour already exists"));
  EXPECT_EQ(car->GetTransform()->Find("Behaviours")->ChildCount(), 4);

  // Without a "Behaviours" child the new object still joins the controller's own tree.
  auto* bare = GameObject::Create("bare")->AddComponent<CarController>();
  Frames(1);
  // This controller has already started, so the behaviour is expected to be initialised as soon as
  // AddBehaviour returns, with no further frame.
  auto* added = bare->AddBehaviour<EngineBehaviour>();
  EXPECT_EQ(added->GetTransform()->Parent(), bare->GetTransform());
  EXPECT_TRUE(added->IsInitialized());
}

TEST_F(BehaviourControllerTest, DestroyedBehavioursLeaveTheCache) {
  Frames(1);
  // Destroys the component alone, not its object. The next frame lets the removal take effect, and
  // the remaining cache entries keep their order.
  Object::Destroy(lights);
  Frames(1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "LightsBehaviour:removed@Lights"), 1);
  EXPECT_EQ(controller->GetBehaviour<LightsBehaviour>(), nullptr);  // the inactive spare is not found
  EXPECT_EQ(controller->CachedBehaviours(), (std::vector<BehaviourBase<>*>{engine, horn}));
}

TEST_F(BehaviourControllerTest, ACopiedCarUsesItsOwnBehaviours) {
  Frames(1);
  // The original has already started, so the copy is made from an engine that is initialised and
  // bound. The copied engine must still begin uninitialised and bind to its own controller on the
  // next frame.
  auto* copyRoot = GameObject::Instantiate(car);
  auto* copy = copyRoot->GetComponent<CarController>();
  auto* copyEngine =
      copyRoot->GetTransform()->Find("Behaviours/Engine")->GetGameObject()->GetComponent<EngineBehaviour>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copyEngine, nullptr);
  EXPECT_FALSE(copyEngine->IsInitialized());
  Frames(1);
  EXPECT_EQ(copy->GetBehaviour<EngineBehaviour>(), copyEngine);
  EXPECT_TRUE(copyEngine->IsInitialized());
  EXPECT_EQ(copyEngine->Controller(), copy);
  // Climbs from the new tracker to its holder and then to the holder's parent; reaching copyRoot
  // shows that the behaviour joined the copy's tree, not the original car's.
  EXPECT_EQ(copy->AddBehaviour<TrackerBehaviour>()->GetTransform()->Parent()->GetGameObject()->GetTransform()->Parent(),
            copyRoot->GetTransform());
}

// The template has both a Behaviours and an Extras child, so the result tells a stored parent
// reference apart from the default name. No frame runs here: the reference is in place once
// Instantiate returns.
TEST_F(BehaviourControllerTest, ATemplateCanNameWhereNewBehavioursGo) {
  auto tree = serialization::Json::parse(R"({
    "name": "Van",
    "components": [{"$type": "Tests.Behaviours.CarController", "_behaviourParent": {"$ref": "Van/Extras"}}],
    "children": [{"name": "Behaviours"}, {"name": "Extras"}]
  })");
  std::string error;
  auto prefab = assets::Prefab::FromJson(tree, &error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* van = prefab->Instantiate();
  auto* vanController = van->GetComponent<CarController>();
  ASSERT_NE(vanController, nullptr);
  ASSERT_NE(vanController->BehaviourParent(), nullptr);
  EXPECT_EQ(vanController->BehaviourParent()->Name(), "Extras") << "the stored reference is kept";
  auto* tracker = vanController->AddBehaviour<TrackerBehaviour>();
  EXPECT_EQ(tracker->GetTransform()->Parent()->Name(), "Extras");
  // The path starts at the root's name, and the instance's root is called "Van(Clone)", so the
  // template's "Van/Extras" is written back as "Van(Clone)/Extras".
  EXPECT_EQ(serialization::ToJson(*vanController)["_behaviourParent"]["$ref"], "Van(Clone)/Extras");
}

}  // namespace
