/*
 * Exercises shared variables, references to them and the time-scale listener inside a test world
 * whose log can be searched. Variables are built directly or loaded from JSON, and references
 * reach them by pointer or through a lookup function keyed by asset name. The assertions cover the
 * value read back, how often an event was raised and which message was logged. Subscriptions are
 * kept in local handles, and the lookup function is shared state that the fixture clears after
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"
#include "foundation/scriptable/reference.h"
#include "foundation/scriptable/time_scale_scriptable_event.h"
#include "foundation/scriptable/typed_variables.h"
#include "foundation/scriptable/types.h"

using namespace engine;
using namespace foundation::scriptable;
using engine::serialization::Json;

namespace {

// VisitFields gives this type a JSON form, so a variable stores it through the JSON deep copy;
// operator== lets repeated writes be recognised.
struct Tuning {
  std::string label;
  std::vector<int> steps;
  template <class V>
  void VisitFields(V& v) {
    v("label", label);
    v("steps", steps);
  }
  bool operator==(const Tuning&) const = default;
};

// Without VisitFields, CopyThroughJson yields nothing for this type and SetCurrentValue falls back
// to plain assignment.
struct Opaque {  // no JSON form
  int n = 0;
  bool operator==(const Opaque&) const = default;
};

// Builds a variable without running OnLoaded, so a dynamic one starts at the zero value of its
// type and not at defaultValue.
template <class T>
std::unique_ptr<T> MakeVariable(std::string name, bool dynamic, bool repeat = false) {
  auto v = std::make_unique<T>();
  v->SetName(std::move(name));
  v->isDynamicVariable = dynamic;
  v->allowValueRepeating = repeat;
  return v;
}

class ScriptableTest : public engine::testing::WorldFixture {
 protected:
  // Tests that load JSON by "$type" need the names registered first; repeating this for each test
  // is harmless.
  ScriptableTest() { foundation::scriptable::RegisterScriptableTypes(); }
  // The lookups installed by tests capture locals by reference, so none may stay in place for the
  // next test.
  ~ScriptableTest() override { SetVariableAssetLookup(nullptr); }
};

TEST_F(ScriptableTest, ConstantVariableAnswersItsDefaultAndRefusesWrites) {
  auto v = MakeVariable<FloatVariable>("SensorLength", false);
  v->defaultValue = 2.5f;
  int raised = 0;
  auto sub = v->OnValueChanged.SubscribeScoped([&](const float&) { ++raised; });
  // The refusal comes before the value is stored or the event raised, leaving the log entry as the
  // only trace of this write.
  v->SetCurrentValue(7.0f);
  EXPECT_EQ(v->CurrentValue(), 2.5f);
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(log.Contains(LogType::Error, "Changing value of constant variable 'SensorLength' is not allowed"));
}

TEST_F(ScriptableTest, RepeatedWritesRaiseOnlyWhenRepeatsAreAllowed) {
  for (bool repeat : {false, true}) {
    auto v = MakeVariable<IntVariable>("Lives", true, repeat);
    std::vector<int> seen;
    auto sub = v->OnValueChanged.SubscribeScoped([&](const int& x) { seen.push_back(x); });
    // The first 3 differs from the starting 0 and is accepted in both rounds. The second 3 is
    // dropped unless repeats are allowed, and 4 is a change either way.
    v->SetCurrentValue(3);
    v->SetCurrentValue(3);
    v->SetCurrentValue(4);
    EXPECT_EQ(seen, repeat ? (std::vector<int>{3, 3, 4}) : (std::vector<int>{3, 4})) << "repeat=" << repeat;
    EXPECT_EQ(v->CurrentValue(), 4);
  }
}

TEST_F(ScriptableTest, HandlersGetTheCallersObjectWhileTheVariableKeepsAnIndependentCopy) {
  struct TuningVariable : Variable<Tuning> {};
  TuningVariable v;
  v.isDynamicVariable = true;
  Tuning given{"fast", {1, 2}};
  const Tuning* received = nullptr;
  auto sub = v.OnValueChanged.SubscribeScoped([&](const Tuning& t) { received = &t; });
  v.SetCurrentValue(given);
  // The event passes on the writer's own argument, not the stored copy, so the addresses match
  // here and differ on the next line.
  EXPECT_EQ(received, &given);
  EXPECT_NE(&v.CurrentValue(), &given);
  // The vector grows only in the caller's object; the stored steps stay {1, 2}.
  given.steps.push_back(3);
  EXPECT_EQ(v.CurrentValue(), (Tuning{"fast", {1, 2}}));

  // Values the JSON copy cannot carry are stored as given, without a message.
  struct OpaqueVariable : Variable<Opaque> {};
  OpaqueVariable o;
  o.isDynamicVariable = true;
  o.SetCurrentValue(Opaque{5});
  EXPECT_EQ(o.CurrentValue().n, 5);
  auto nan = MakeVariable<FloatVariable>("Nan", true);
  nan->SetCurrentValue(NAN);
  EXPECT_TRUE(std::isnan(nan->CurrentValue()));
  nan->SetCurrentValue(NAN);  // and NaN repeats NaN
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ScriptableTest, LoadingStartsADynamicVariableAtItsDefault) {
  std::string error;
  auto dynamic = assets::CreateDataAssetFromJson(
      Json::parse(R"({"$type":"Foundation.Scriptable.FloatVariable","defaultValue":2.5,"isDynamicVariable":true})"),
      &error);
  ASSERT_NE(dynamic, nullptr) << error;
  // Loading writes the default through SetCurrentValue; 2.5 differs from the initial 0 and is
  // stored.
  EXPECT_EQ(dynamic_cast<FloatVariable&>(*dynamic).CurrentValue(), 2.5f);
  // The short type name is accepted too. With isDynamicVariable left out the variable is constant
  // and answers defaultValue directly.
  auto constant =
      assets::CreateDataAssetFromJson(Json::parse(R"({"$type":"FloatVariable","defaultValue":2.5})"), &error);
  EXPECT_EQ(dynamic_cast<FloatVariable&>(*constant).CurrentValue(), 2.5f);

  // A zero default raises the event at load only when repeats are allowed.
  for (bool repeat : {false, true}) {
    auto zero = MakeVariable<FloatVariable>("Zero", true, repeat);
    int raised = 0;
    auto sub = zero->OnValueChanged.SubscribeScoped([&](const float&) { ++raised; });
    // OnLoaded writes 0 over an initial 0, which counts as a repeat and is dropped silently when
    // repeats are off.
    zero->OnLoaded();
    EXPECT_EQ(zero->CurrentValue(), 0.0f);
    EXPECT_EQ(raised, repeat ? 1 : 0);
  }
}

TEST_F(ScriptableTest, ConversionAndSetValue) {
  EXPECT_EQ(FloatVariable::ToValue(nullptr), 0.0f);
  auto gone = MakeVariable<ColorVariable>("Gone", false);
  gone->defaultValue = Color::Red();
  EXPECT_EQ(ColorVariable::ToValue(gone.get()), Color::Red());
  // The unique_ptr still owns the memory after Destroy, so the pointer can be tested for being
  // alive; the answer is then transparent zero, not the red default.
  Object::Destroy(gone.get());
  EXPECT_EQ(ColorVariable::ToValue(gone.get()), Color(0, 0, 0, 0));

  auto from = MakeVariable<StringVariable>("From", false);
  from->defaultValue = "authored";
  auto to = MakeVariable<StringVariable>("To", true);
  // The source may be constant, since only its CurrentValue is read, but the target must be
  // dynamic or the write would be refused.
  to->SetValue(from.get());
  EXPECT_EQ(to->CurrentValue(), "authored");
  EXPECT_THROW(to->SetValue(nullptr), NullReferenceError);
}

TEST_F(ScriptableTest, TwoReferencesToOneVariableSeeOneEventPerChange) {
  auto shared = MakeVariable<FloatVariable>("Range", true);
  Reference<float> a, b;
  a.variable = shared.get();
  b.variable = shared.get();
  std::vector<float> viaA, viaB;
  auto subA = a.SubscribeValueChanged([&](const float& x) { viaA.push_back(x); });
  auto subB = b.SubscribeValueChanged([&](const float& x) { viaB.push_back(x); });
  shared->SetCurrentValue(1.0f);
  shared->SetCurrentValue(2.0f);
  EXPECT_EQ(viaA, (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(viaB, (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(a.Value(), 2.0f);
  EXPECT_EQ(static_cast<float>(b), 2.0f);
  subA.Reset();  // unsubscribing through a reference
  // Only b is still subscribed, so viaA stays at two entries while viaB gets its third.
  shared->SetCurrentValue(3.0f);
  EXPECT_EQ(viaA.size(), 2u);
  EXPECT_EQ(viaB.size(), 3u);
}

TEST_F(ScriptableTest, ConstantReferencesIgnoreTheVariableAndEmptyOnesFailClearly) {
  auto shared = MakeVariable<FloatVariable>("Range", true);
  // Constructing from a value selects constant mode, so the variable assigned next affects neither
  // reads nor subscriptions.
  Reference<float> constant(4.0f);
  constant.variable = shared.get();
  int raised = 0;
  auto sub = constant.SubscribeValueChanged([&](const float&) { ++raised; });
  shared->SetCurrentValue(9.0f);
  EXPECT_EQ(constant.Value(), 4.0f);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(sub.IsActive());

  Reference<float> empty;
  EXPECT_FALSE(empty.useConstant);
  try {
    (void)empty.Value();
    ADD_FAILURE() << "an empty reference was read";
  } catch (const NullReferenceError& e) {
    EXPECT_NE(std::string(e.what()).find("Reference<float> has no variable to read"), std::string::npos);
  }
  // VariableValue answers zero for a missing variable, where Value throws.
  EXPECT_EQ(empty.VariableValue(), 0.0f);
  auto none = empty.SubscribeValueChanged([&](const float&) { ++raised; });
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(log.CountContaining("Variable reference not set to an instance"), 1);

  Reference<float> destroyed;
  destroyed.variable = shared.get();
  // A destroyed variable must fail like a missing one, not return its last value of 9.
  Object::Destroy(shared.get());
  EXPECT_THROW((void)destroyed.Value(), NullReferenceError);
}

TEST_F(ScriptableTest, ReferencesReadFromContentFindTheirVariableByKey) {
  auto shared = MakeVariable<FloatVariable>("Range", true);
  // The source key is what a reference writes back to JSON, so reading and writing must agree on
  // it.
  shared->SetSourceKey("Vars/Range");
  shared->SetCurrentValue(6.0f);
  auto wrong = MakeVariable<IntVariable>("Count", true);
  SetVariableAssetLookup([&](std::string_view key) -> assets::DataAsset* {
    if (key == "Vars/Range") return shared.get();
    if (key == "Vars/Count") return wrong.get();
    return nullptr;
  });

  Reference<float> r;
  serialization::ReadValue(Json::parse(R"({"useConstant":false,"variable":"Vars/Range","constantValue":1})"), r);
  EXPECT_EQ(r.variable.Get(), shared.get());
  EXPECT_EQ(r.Value(), 6.0f);
  Json back;
  serialization::WriteValue(back, r);
  EXPECT_EQ(back, Json::parse(R"({"useConstant":false,"variable":"Vars/Range","constantValue":1.0})"));

  // The reference still points at the variable from the earlier read; a key that is not found must
  // clear it.
  serialization::ReadValue(Json::parse(R"({"variable":"Vars/Missing"})"), r);
  EXPECT_EQ(r.variable.Get(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "variable asset 'Vars/Missing' not found"));
  // This key resolves, but to an int variable, which a float reference must reject.
  serialization::ReadValue(Json::parse(R"({"variable":"Vars/Count"})"), r);
  EXPECT_EQ(r.variable.Get(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "'Vars/Count' is not a variable of the field's type"));
}

class TimeScaleTest : public ScriptableTest {
 protected:
  // The listener reads its reference from the template before it is created.
  TimeScaleScriptableEvent* MakeListener(const Json& reference) {
    auto* go = GameObject::Create("TimeScale");
    // On an active object the listener would start before Populate had filled in its reference.
    go->SetActive(false);
    auto* listener = go->AddComponent<TimeScaleScriptableEvent>();
    serialization::Populate(Json{{"reference", reference}}, *listener);
    go->SetActive(true);
    return listener;
  }
};

TEST_F(TimeScaleTest, ClampsAndLogsEachChange) {
  struct Case {
    float value;
    float expected;
  };
  for (Case c : {Case{0.0f, 0.1f}, Case{25.0f, 10.0f}, Case{1.5f, 1.5f}}) {
    // Each case starts from scale 1 and an empty log, so the single error counted below is that
    // case's own change message.
    Time::SetTimeScale(1.0f);
    log.Clear();
    auto* listener = MakeListener(Json{{"useConstant", true}, {"constantValue", c.value}});
    EXPECT_FLOAT_EQ(Time::TimeScale(), c.expected) << c.value;
    EXPECT_EQ(log.Count(LogType::Error), 1);
    Object::Destroy(listener->GetGameObject());
  }
  // Only the last case's message is left, because the log is cleared at the start of each round.
  EXPECT_TRUE(log.Contains(LogType::Error, "Timescale changed from 1 to 1.5"));
}

TEST_F(TimeScaleTest, FollowsTheVariableOnlyWhileEnabled) {
  auto scale = MakeVariable<FloatVariable>("GameSpeed", true);
  scale->SetSourceKey("Vars/GameSpeed");
  // Written before the listener exists, so the 2 can reach the time scale only through the
  // listener's initial apply.
  scale->SetCurrentValue(2.0f);
  SetVariableAssetLookup([&](std::string_view) -> assets::DataAsset* { return scale.get(); });
  auto* listener = MakeListener(Json{{"variable", "Vars/GameSpeed"}});
  EXPECT_EQ(Time::TimeScale(), 2.0f);  // applied once at creation
  scale->SetCurrentValue(3.0f);
  EXPECT_EQ(Time::TimeScale(), 3.0f);
  listener->SetEnabled(false);
  // The variable takes the 4, but the disabled listener does not pass it on.
  scale->SetCurrentValue(4.0f);
  EXPECT_EQ(Time::TimeScale(), 3.0f);
  // Enabling again does not apply the 4 written in the meantime; the scale is still 3 when NaN
  // arrives.
  listener->SetEnabled(true);
  scale->SetCurrentValue(NAN);  // ignored, with a line saying so
  EXPECT_EQ(Time::TimeScale(), 3.0f);
  EXPECT_TRUE(log.Contains(LogType::Error, "NaN ignored"));

  // A listener without a variable fails when it is created, and the failure is logged.
  MakeListener(Json{{"variable", nullptr}});
  EXPECT_TRUE(log.Contains(LogType::Exception, "Reference<float> has no variable to read"));
}

}  // namespace
