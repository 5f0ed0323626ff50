/*
 * Moves an object along position keys once a named bool turns true. Names become small
 * process-wide integer ids, so the per-frame check compares ints instead of strings. Update waits
 * for the first state whose condition holds, then advances its clock each frame, and Apply writes
 * the interpolated local position.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serialization/type_registry.h"

namespace engine::animation {
namespace {

const LogTag kTag{"Animator"};

// Ids are often made from static initialisers, so the table guards itself.
struct ParameterIds {
  std::mutex lock;
  std::unordered_map<std::string, int> byName;
};

// A function-local static is built on first use, so other files' static initialisers can ask for
// ids at any time.
ParameterIds& Ids() {
  static ParameterIds ids;
  return ids;
}

// Needs at least one key, in ascending time; Apply checks for the empty list. With keys at 0 s (x
// = 0) and 2 s (x = 10), time 0.5 gives t = 0.25 and x = 2.5.
Vector3 Sample(const std::vector<PositionKey>& keys, float time) {
  if (time <= keys.front().time) return keys.front().position;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (time > keys[i].time) continue;
    const PositionKey& a = keys[i - 1];
    const PositionKey& b = keys[i];
    const float span = b.time - a.time;
    // A span that is not positive takes the later key's position instead of dividing by it.
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.position + (b.position - a.position) * t;
  }
  return keys.back().position;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
  auto& ids = Ids();
  std::lock_guard guard(ids.lock);
  std::string key(name);
  if (auto it = ids.byName.find(key); it != ids.byName.end()) return it->second;
  // Ids count up from 1 in the order names are first seen, so they can differ between runs and
  // must not be stored.
  const int id = static_cast<int>(ids.byName.size()) + 1;
  ids.byName.emplace(std::move(key), id);
  return id;
}

void Animator::SetParameters(std::vector<AnimatorParameter> parameters) {
  _parameters = std::move(parameters);
  _values.clear();
  // Rebuilding the values drops whatever SetBool had set and returns to the defaults.
  for (const AnimatorParameter& p : _parameters) _values.push_back({StringToHash(p.name), p.defaultBool});
}

void Animator::SetStates(std::vector<AnimatorState> states) {
  _states = std::move(states);
  _conditionIds.clear();
  // Kept index for index with _states, which Update relies on.
  for (const AnimatorState& state : _states) _conditionIds.push_back(StringToHash(state.condition));
}

Animator::Value* Animator::Find(int id) {
  auto it = std::find_if(_values.begin(), _values.end(), [id](const Value& v) { return v.id == id; });
  return it == _values.end() ? nullptr : &*it;
}

const Animator::Value* Animator::Find(int id) const { return const_cast<Animator*>(this)->Find(id); }

void Animator::SetBool(int id, bool value) {
  if (Value* v = Find(id)) {
    v->value = value;
    return;
  }
  Debug::LogWarning(kTag, fmt::format("{} has no parameter with id {}", GetGameObject()->Name(), id), this);
}

bool Animator::GetBool(int id) const {
  const Value* v = Find(id);
  return v && v->value;
}

std::string_view Animator::CurrentStateName() const {
  return _current < 0 ? std::string_view{} : std::string_view(_states[static_cast<std::size_t>(_current)].name);
}

void Animator::Update() {
  if (_current < 0) {
    for (std::size_t i = 0; i < _states.size(); ++i) {
      if (!GetBool(_conditionIds[i])) continue;
      _current = static_cast<int>(i);
      // The entry frame shows time 0; frame time is added from the next Update on.
      _stateTime = 0.0f;
      Apply();
      return;
    }
    return;
  }
  _stateTime += Time::DeltaTime();
  Apply();
}

void Animator::Apply() const {
  const auto& keys = _states[static_cast<std::size_t>(_current)].positionKeys;
  // A state without keys leaves the object where it is.
  if (!keys.empty()) GetTransform()->SetLocalPosition(Sample(keys, _stateTime));
}

void RegisterAnimationTypes() { serialization::TypeRegistry::Instance().RegisterAll<Animator>(); }

}  // namespace engine::animation
