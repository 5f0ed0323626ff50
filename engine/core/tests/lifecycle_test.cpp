/*
 * Checks the order of component callbacks, deferred destruction, lookups, instantiation and
 * transform math against a real world. Most lifecycle tests add Recorder components, run frames
 * and compare the shared call list with the exact sequence expected, clearing it between steps.
 * The instantiation tests copy a small tree and check that references inside it lead to the copy
 * while those outside stay as they were.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/remap_fields.h"
#include "engine/core/world.h"
#include "engine/testing/world_fixture.h"

using namespace engine;

namespace {

// Recorders write here through a global because the world calls them without knowing the test; the
// fixture points it at its own list.
std::vector<std::string>* g_calls = nullptr;

// Logs each callback as "tag:callback" and then runs the optional hook. Logging comes first, so
// whatever a hook causes appears after the entry of the callback that ran it.
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "r") : _tag(std::move(tag)) {}
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onStart;

 protected:
  void OnCreated() override { Log("OnCreated"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override {
    Log("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Log("Update");
    if (onUpdate) onUpdate(*this);
  }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroyed() override { Log("OnDestroyed"); }

 private:
  void Log(const char* what) { g_calls->push_back(_tag + ":" + what); }
  std::string _tag;
};

class LifecycleTest : public engine::testing::WorldFixture {
 protected:
  LifecycleTest() { g_calls = &calls; }
  ~LifecycleTest() override {
    // Tearing down the world can still fire OnDisable and OnDestroyed, which write to the list. It
    // has to go while calls exists and before the pointer is cleared.
    world.reset();
    g_calls = nullptr;
  }
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, RunsCallbacksInEngineOrder) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  // Creation and enabling happen inside AddComponent, before a frame has run; Start waits for the
  // first frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:OnCreated", "a:OnEnable"}));
  calls.clear();
  // With this step the single frame below contains one FixedUpdate.
  world->GetTime().fixedDeltaTime = 1.0f / 60.0f;
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  calls.clear();
  Object::Destroy(go);
  EXPECT_TRUE(calls.empty()) << "destroy waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:OnDisable", "a:OnDestroyed"}))
      << "an object marked for destruction gets no more updates";
}

// Only updates: the world stops visiting it in the fixed and late passes after one frame.
class UpdateOnly : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

// Has no per-frame callback at all, so it should drop out of all three passes.
class StartOnly : public Component {
 protected:
  void Start() override {}
};

TEST_F(LifecycleTest, APassLeavesOutComponentsWithNothingToDoInIt) {
  world->GetTime().fixedDeltaTime = 1.0f / 60.0f;
  using Phase = World::FramePhase;
  // Counts are compared with these starting values, so components the world already holds do not
  // matter.
  const std::size_t fixed0 = world->FrameComponentCount(Phase::Fixed);
  const std::size_t update0 = world->FrameComponentCount(Phase::Update);
  const std::size_t late0 = world->FrameComponentCount(Phase::Late);
  auto* go = GameObject::Create("a");
  auto* updating = go->AddComponent<UpdateOnly>();
  go->AddComponent<StartOnly>();
  go->AddComponent<Recorder>("r");
  // Components are dropped from a pass only after having been visited in it, so the counts are
  // read after frames have run.
  Frames(2);
  EXPECT_EQ(world->FrameComponentCount(Phase::Fixed), fixed0 + 1);  // the recorder
  // UpdateOnly and the recorder remain; StartOnly has left.
  EXPECT_EQ(world->FrameComponentCount(Phase::Update), update0 + 2);
  EXPECT_EQ(world->FrameComponentCount(Phase::Late), late0 + 1);
  EXPECT_EQ(updating->updates, 2);
  // The recorder still gets every pass, in order, after the others left.
  calls.clear();
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate"}));
  EXPECT_EQ(updating->updates, 3);
  Object::Destroy(go);
  Frames(1);
  EXPECT_EQ(world->FrameComponentCount(Phase::Update), update0);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  world->GetTime().fixedDeltaTime = 1.0f;  // keep fixed steps out of the record
  auto* go = GameObject::Create("a");
  auto* a = go->AddComponent<Recorder>("a");
  bool added = false;
  a->onUpdate = [&](Recorder& self) {
    // The flag limits this to one new component; otherwise each Update would add another.
    if (!added) {
      added = true;
      self.GetGameObject()->AddComponent<Recorder>("b");
    }
  };
  Frames(1);
  // The new component is created and enabled in the middle of a's Update, yet gets neither Start
  // nor LateUpdate in this frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:OnCreated", "a:OnEnable", "a:Start", "a:Update", "b:OnCreated",
                                             "b:OnEnable", "a:LateUpdate"}));
  calls.clear();
  Frames(1);
  // Start of the newcomer comes before the updates, even that of the older component.
  EXPECT_EQ(calls, (std::vector<std::string>{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentDestroyedInItsOwnStartNeverUpdates) {
  world->GetTime().fixedDeltaTime = 1.0f;
  auto* go = GameObject::Create("a");
  auto* a = go->AddComponent<Recorder>("a");
  // Destruction is deferred here too, but the mark alone is enough to keep Update and LateUpdate
  // from running in the same frame.
  a->onStart = [](Recorder& self) { Object::Destroy(&self); };
  Ref<Recorder> ref(a);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:OnCreated", "a:OnEnable", "a:Start", "a:OnDisable", "a:OnDestroyed"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, RefReadsNullOnlyAfterTheEndOfTheFrame) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->GetTransform());
  Ref<GameObject> parentRef(parent), childRef(child);
  Ref<Recorder> comp(child->AddComponent<Recorder>("c"));
  Object::Destroy(parent);
  // Destroy has only scheduled the removal, so the handles still read as live until the frame
  // ends.
  EXPECT_TRUE(parentRef);
  EXPECT_TRUE(comp);
  Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(comp);
  // The arrow operator checks the handle and throws instead of handing out a null pointer.
  EXPECT_THROW((void)comp->IsEnabled(), NullReferenceError);
}

TEST_F(LifecycleTest, InactiveObjectsDeferAwakeUntilActivated) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>("a");
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_TRUE(calls.empty());
  go->SetActive(true);
  // Activation runs the callbacks at once, without waiting for a frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:OnCreated", "a:OnEnable"}));
  calls.clear();
  auto* child = GameObject::Create("child", go->GetTransform());
  child->AddComponent<Recorder>("c");
  go->SetActive(false);
  // Deactivating the parent disables its own components first, then the child's. The child keeps
  // its own active flag, so it is inactive only through its parent.
  EXPECT_EQ(calls, (std::vector<std::string>{"c:OnCreated", "c:OnEnable", "a:OnDisable", "c:OnDisable"}));
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(LifecycleTest, LookupsFindBaseTypesChildrenAndParents) {
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid", root->GetTransform());
  auto* leaf = GameObject::Create("leaf", mid->GetTransform());
  auto* rec = leaf->AddComponent<Recorder>("x");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
  // The search begins with the object itself, so asking for the base type finds root's own
  // transform.
  EXPECT_EQ(root->GetComponentInChildren<Component>(), root->GetTransform());
  mid->SetActive(false);
  // Switching off mid hides the leaf below it, unless the call asks for inactive objects as well.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
  EXPECT_EQ(leaf->GetComponentInParent<Transform>(true), leaf->GetTransform());
  EXPECT_EQ(root->GetTransform()->Find("mid/leaf"), leaf->GetTransform());
  EXPECT_EQ(GameObject::Find("leaf"), nullptr) << "inactive objects are not found by name";
  mid->SetActive(true);
  EXPECT_EQ(GameObject::Find("leaf"), leaf);
  EXPECT_EQ(world->FindObjectsOfType<Recorder>().size(), 1u);
}

// Remaps its one reference by hand, as the counterpart to Listed, which gets this from its visited
// fields.
class Pointer : public Component {
 public:
  ENGINE_CLONEABLE(Pointer)
  Ref<Transform> target;
  int value = 0;
  void RemapReferences(const ObjectMap& map) override { map.Remap(target); }
};

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
  auto* root = GameObject::Create("car");
  auto* wheel = GameObject::Create("wheel", root->GetTransform());
  wheel->GetTransform()->SetLocalPosition({1, 0, 2});
  auto* p = root->AddComponent<Pointer>();
  p->target = wheel->GetTransform();
  p->value = 7;
  auto* copy = GameObject::Instantiate(root, Vector3(10, 0, 0), Quat::Identity());
  EXPECT_EQ(copy->Name(), "car(Clone)");
  auto* cp = copy->GetComponent<Pointer>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->value, 7);
  ASSERT_TRUE(cp->target);
  EXPECT_EQ(cp->target.Get(), copy->GetTransform()->Find("wheel"));
  // The copied root stands at x 10 unrotated and the wheel keeps its local x of 1, so the target
  // is at 11. The original wheel would give 1.
  EXPECT_NEAR(cp->target->Position().x, 11.0f, 1e-5f);
}

// References reached only through the visited fields: lists, optional values, map values and a
// nested record, and one that points outside the copied tree.
struct WheelSlot {
  Ref<Transform> hub;
  int index = 0;
  // FieldRemapper detects this method at compile time and descends through it; without it the hub
  // inside the record would be left pointing at the original.
  template <class V>
  void VisitFields(V& v) {
    v("hub", hub);
    v("index", index);
  }
};

// VisitFields does not list the inherited target, so that field depends on the macro calling
// Pointer's RemapReferences before the visit.
class Listed : public Pointer {
 public:
  ENGINE_CLONEABLE(Listed)
  ENGINE_REMAP_VISITED_FIELDS(Pointer)
  template <class V>
  void VisitFields(V& v) {
    v("wheels", wheels);
    v("spare", spare);
    v("byName", byName);
    v("slot", slot);
    v("outside", outside);
    // Elements of a vector of bool are proxies that cannot bind to a plain reference, so the
    // remapper skips such a list. Listing one here checks that this still compiles.
    v("flags", flags);
  }
  std::vector<Ref<Transform>> wheels;
  std::optional<Ref<GameObject>> spare;
  std::map<std::string, Ref<Transform>> byName;
  WheelSlot slot;
  Ref<GameObject> outside;
  std::vector<bool> flags{true, false};
};

TEST_F(LifecycleTest, VisitedFieldsAreRemappedWithoutASecondList) {
  auto* root = GameObject::Create("car");
  auto* front = GameObject::Create("front", root->GetTransform());
  auto* rear = GameObject::Create("rear", root->GetTransform());
  // Created without a parent, so it is not part of the tree copied below and has no counterpart in
  // the map.
  auto* other = GameObject::Create("garage");
  auto* l = root->AddComponent<Listed>();
  l->target = front->GetTransform();  // the base's own field, remapped by the base
  l->wheels = {front->GetTransform(), rear->GetTransform()};
  l->spare = rear;
  l->byName["rear"] = rear->GetTransform();
  l->slot.hub = front->GetTransform();
  l->outside = other;

  auto* copy = GameObject::Instantiate(root);
  auto* c = copy->GetComponent<Listed>();
  ASSERT_NE(c, nullptr);
  // Looked up by name under the copy, so the expected targets do not come from the references
  // being tested.
  Transform* cFront = copy->GetTransform()->Find("front");
  Transform* cRear = copy->GetTransform()->Find("rear");
  ASSERT_NE(cFront, nullptr);
  ASSERT_NE(cRear, nullptr);
  EXPECT_EQ(c->target.Get(), cFront);
  ASSERT_EQ(c->wheels.size(), 2u);
  EXPECT_EQ(c->wheels[0].Get(), cFront);
  EXPECT_EQ(c->wheels[1].Get(), cRear);
  ASSERT_TRUE(c->spare.has_value());
  EXPECT_EQ(c->spare->Get(), cRear->GetGameObject());
  EXPECT_EQ(c->byName["rear"].Get(), cRear);
  EXPECT_EQ(c->slot.hub.Get(), cFront);
  EXPECT_EQ(c->outside.Get(), other) << "an object outside the copied tree is kept";
  // the original is untouched
  EXPECT_EQ(l->wheels[0].Get(), front->GetTransform());
  // Remapping must write to the copy's fields alone.
  EXPECT_EQ(l->slot.hub.Get(), front->GetTransform());
}

// Builds its own world, as it does not use the fixture.
TEST(TransformMath, WorldPoseComposesThroughParents) {
  World world;
  auto* parent = GameObject::Create("p");
  parent->GetTransform()->SetPosition({10, 0, 0});
  parent->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));
  auto* child = GameObject::Create("c", parent->GetTransform());
  child->GetTransform()->SetLocalPosition({0, 0, 1});
  Vector3 p = child->GetTransform()->Position();
  // The yaw carries the child's local (0, 0, 1) to (1, 0, 0), and adding the parent's x of 10
  // gives 11.
  EXPECT_NEAR(p.x, 11.0f, 1e-5f) << "yaw 90 turns forward to +X";
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  // Detaching with true keeps the world position; the local offset taken as it stands would put x
  // at 0.
  child->GetTransform()->SetParent(nullptr, true);
  EXPECT_NEAR(child->GetTransform()->Position().x, 11.0f, 1e-5f);
  // Angles turned into a quaternion and back must come out the same, with a wider tolerance
  // because they are in degrees.
  Vector3 e = Quat::EulerAngles(Quat::Euler(10, 20, 30));
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 20, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
  // Looking along +X must turn the forward axis, +Z, onto +X.
  Quaternion look = Quat::LookRotation({1, 0, 0});
  Vector3 f = look * Vector3(0, 0, 1);
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
}

}  // namespace
