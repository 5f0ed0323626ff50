#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/component.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"
#include "foundation/behaviours/behaviour_base.h"
#include "foundation/scriptable/serializable_dictionary.h"
#include "foundation/utilities/set_ref_attribute.h"

namespace foundation::behaviours {

// The top of a composite object (a car, a traffic vehicle): finds its behaviours by class,
// keeps them in a cache by class short name, initialises them all when it starts, and adds
// new behaviours at run time on fresh child objects.
class BehaviourController : public engine::Component {
 public:
  BehaviourController() = default;
  // A copy keeps the cache; once the tree is copied the entries point at the copies.
  BehaviourController(const BehaviourController& other) = default;
  ENGINE_CLONEABLE(BehaviourController)

  // The cached behaviour of class T, else the first T (or subclass) on this object or its
  // active descendants (inactive ones too when asked), which is then cached under its own
  // class name. A behaviour found this way is not initialised here.
  template <class T>
  T* GetBehaviour(bool includeInactive = false);
  template <class T>
  bool TryGetBehaviour(T*& out, bool includeInactive = false) {
    out = GetBehaviour<T>(includeInactive);
    return out != nullptr;
  }
  // Creates a T on a new child object (under the "Behaviours" object) and initialises it; an
  // existing one is reported and returned instead.
  template <class T>
  T* AddBehaviour();

  // Re-collects the behaviours of the object and its active descendants in hierarchy order;
  // a second behaviour of one class is reported and left out.
  void RebuildCache();
  // Initialize(this) on every cached behaviour, in cache order.
  void InitializeAll();
  // Removes the cache entry of the behaviour's class when it holds that behaviour.
  void UnregisterBehaviour(const BehaviourBase<>* behaviour);

  // The live cached behaviours, in cache order.
  [[nodiscard]] std::vector<BehaviourBase<>*> CachedBehaviours() const;
  // The first live cached behaviour pred accepts, found without a snapshot (pred must not add or
  // remove behaviours), or none.
  template <class Pred>
  BehaviourBase<>* FindCachedIf(Pred pred) const {
    for (const auto& [key, ref] : _cachedBehaviours)
      if (BehaviourBase<>* b = ref.Get(); b && pred(b)) return b;
    return nullptr;
  }
  // Where AddBehaviour puts new objects: the "Behaviours" child, else this object.
  [[nodiscard]] engine::Transform* BehaviourParent() const;

  // Stored with the object: where new behaviours go ({"$ref": path}, found by name when absent).
  // Subclasses with fields of their own visit these first.
  template <class V>
  void VisitFields(V& v) {
    v("_behaviourParent", _behaviourParent);
  }

  static void DeclareSetRefs(utilities::SetRefFields<BehaviourController>& refs);
  void RemapReferences(const engine::ObjectMap& map) override;

 protected:
  void Start() override;

 private:
  BehaviourBase<>* FindCached(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  void Store(std::string key, BehaviourBase<>* behaviour);

  engine::Ref<engine::Transform> _behaviourParent;
  // Behaviours by class short name, in insertion order: initialisation runs in it. Lookups run
  // every time a pooled object is taken: the hash takes a string_view, so they build no string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  scriptable::SerializableDictionary<std::string, engine::Ref<BehaviourBase<>>, NameHash, std::equal_to<>>
      _cachedBehaviours;
  bool _cacheBuilt = false;
};

template <class T>
T* BehaviourController::GetBehaviour(bool includeInactive) {
  if (BehaviourBase<>* cached = FindCached(engine::ShortTypeName<T>())) return dynamic_cast<T*>(cached);
  T* found = GetComponentInChildren<T>(includeInactive);
  if (!found) return nullptr;
  if (auto* behaviour = dynamic_cast<BehaviourBase<>*>(found)) Store(behaviour->ClassName(), behaviour);
  return found;
}

template <class T>
T* BehaviourController::AddBehaviour() {
  static_assert(std::is_base_of_v<BehaviourBase<>, T>, "AddBehaviour adds behaviours");
  if (T* existing = GetBehaviour<T>()) {
    engine::Debug::LogError("Behaviour already exists", this);
    return existing;
  }
  const std::string name(engine::ShortTypeName<T>());
  auto* go = engine::GameObject::Create(name, BehaviourParent());
  T* behaviour = go->AddComponent<T>();
  Store(name, behaviour);
  behaviour->Initialize(this);
  return behaviour;
}

template <class TController>
void BehaviourBase<TController>::Initialize(BehaviourController* received) {
  static_assert(std::is_base_of_v<BehaviourController, TController>,
                "a behaviour's controller is a BehaviourController");
  if (IsInitialized()) return;
  if (!received) throw engine::ArgumentError("Initialize needs a controller");
  auto* typed = dynamic_cast<TController*>(received);
  typedController = typed;
  if (!typed) {
    detail::LogWrongController(*this, engine::ShortTypeName<TController>(), *received);
    return;
  }
  controller = received;
  SetInitialized(true);
  OnInitialized();
}

}  // namespace foundation::behaviours

ENGINE_TYPE_NAME(foundation::behaviours::BehaviourController, "Foundation.Behaviours.BehaviourController");
