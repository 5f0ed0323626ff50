#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"

namespace engine::animation {

// A bool the animator's states wait for, with the value it starts at.
struct AnimatorParameter {
  std::string name;
  bool defaultBool = false;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("defaultBool", defaultBool);
  }
};

// Where the object stands (local position) at a time into its state.
struct PositionKey {
  float time = 0.0f;
  Vector3 position{0.0f};
  template <class V>
  void VisitFields(V& v) {
    v("time", time);
    v("position", position);
  }
};

// A clip entered once its bool parameter is true: it moves the object along its keys
// (straight between them) and holds the last key's place when it ends.
struct AnimatorState {
  std::string name;
  std::string condition;  // the parameter that starts it
  std::vector<PositionKey> positionKeys;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("condition", condition);
    v("positionKeys", positionKeys);
  }
};

// Plays keyframed clips on its object, chosen by named bool parameters that game code sets
// (a train that starts when the player drives past). Until a state is entered the object stays
// where the scene put it; once entered, a state plays to its end and stays, whatever the
// parameters do then. States are tried in their order; the first whose bool is true is entered.
class Animator : public Component {
 public:
  Animator() = default;
  Animator(const Animator& other) = default;
  ENGINE_CLONEABLE(Animator)

  // A parameter's id from its name, the same in every animator for the whole process; never 0.
  [[nodiscard]] static int StringToHash(std::string_view name);

  // A parameter the animator does not have is ignored, with a warning naming the object.
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  // False for an unknown parameter.
  [[nodiscard]] bool GetBool(int id) const;
  [[nodiscard]] bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

  // The state playing or held, empty before any is entered.
  [[nodiscard]] std::string_view CurrentStateName() const;
  // Seconds of game time since the current state was entered.
  [[nodiscard]] float StateTime() const { return _stateTime; }

  void SetParameters(std::vector<AnimatorParameter> parameters);
  void SetStates(std::vector<AnimatorState> states);

  template <class V>
  void VisitFields(V& v) {
    v("_parameters", _parameters);
    v("_states", _states);
  }
  void OnAfterDeserialize() {
    SetParameters(std::move(_parameters));
    SetStates(std::move(_states));
  }

 protected:
  void Update() override;

 private:
  struct Value {
    int id;
    bool value;
  };
  [[nodiscard]] Value* Find(int id);
  [[nodiscard]] const Value* Find(int id) const;
  void Apply() const;

  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorState> _states;
  std::vector<Value> _values;
  std::vector<int> _conditionIds;  // per state: its parameter's id, made once, not every frame
  int _current = -1;
  float _stateTime = 0.0f;
};

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterAnimationTypes();

}  // namespace engine::animation

ENGINE_TYPE_NAME(engine::animation::Animator, "Engine.Animation.Animator");
