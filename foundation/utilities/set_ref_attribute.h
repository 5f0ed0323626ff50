#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace foundation::utilities {

// Where the template loader finds the object (or component) a component's field must
// reference: a child object's name, a component type, and how many levels above the
// component's own object the search starts. Declared per class with SetRefFields and filled by
// ResolveSetRefs when a template is loaded.
class SetRefAttribute {
 public:
  // A component type to take from the object found.
  struct ComponentType {
    std::type_index type;
    std::function<engine::Component*(const engine::GameObject&)> find;
  };
  template <class C>
  static ComponentType Type() {
    static_assert(std::is_base_of_v<engine::Component, C>, "a SetRef component type must be a component");
    return {typeid(C), [](const engine::GameObject& go) -> engine::Component* { return go.GetComponent<C>(); }};
  }

  explicit SetRefAttribute(std::string objectName, float fieldWidthOffset = 0.0f);
  SetRefAttribute(std::string objectName, ComponentType componentType, float fieldWidthOffset = 0.0f);
  explicit SetRefAttribute(ComponentType componentType, float fieldWidthOffset = 0.0f);
  SetRefAttribute(int rootOffset, std::string objectName, float fieldWidthOffset = 0.0f);

  // Empty when only a type is given.
  [[nodiscard]] const std::string& ObjectName() const { return _objectName; }
  // None: the field's own type.
  [[nodiscard]] const std::optional<ComponentType>& GetComponentType() const { return _componentType; }
  // Never below 0 (NaN stays NaN).
  [[nodiscard]] float FieldWidthOffset() const { return _fieldWidthOffset; }
  // Always empty from the constructors.
  [[nodiscard]] const std::string& ParentName() const { return _parentName; }
  // 0 to 100.
  [[nodiscard]] int RootOffset() const { return _rootOffset; }

 private:
  std::string _objectName;
  std::optional<ComponentType> _componentType;
  float _fieldWidthOffset = 0.0f;
  std::string _parentName;
  int _rootOffset = 0;
};

// One declared field of a component class.
struct SetRefField {
  std::string fieldName;
  SetRefAttribute attribute;
  // Whether the field already holds a live object (an authored reference is kept).
  std::function<bool(const engine::Component&)> isSet;
  // The component of the field's type on the object found (or the object or its transform).
  std::function<bool(engine::Component&, engine::GameObject&)> assign;
  // Whether the field's type can be looked up on an object at all (for type-only searches).
  std::function<bool(const engine::GameObject&)> matches;
};

// The declared fields of one component class. A class declares them in a static function
//   static void DeclareSetRefs(SetRefFields<MyClass>& refs) {
//     refs.Add("_behaviourParent", &MyClass::_behaviourParent, SetRefAttribute("Behaviours"));
//   }
// and its library's Register<Name>Types() calls RegisterSetRefs<MyClass>("MyClass").
// Fields are Ref<T> or T* of GameObject, Transform or a component class.
template <class Owner>
class SetRefFields {
 public:
  template <class F>
  void Add(std::string fieldName, F Owner::*member, SetRefAttribute attribute);
  [[nodiscard]] std::vector<SetRefField>& Fields() { return _fields; }

 private:
  std::vector<SetRefField> _fields;
};

// What one resolution did.
struct SetRefResult {
  int filled = 0;   // fields that received an object
  int kept = 0;     // fields that already held one
  int missing = 0;  // fields whose object was not found (each logged as a warning)
};

// Fills the declared references of every component in a loaded object tree, inactive parts
// included: from the component's object go RootOffset levels up (never above root), then
// look for the named object among the descendants (direct children first, then each child's
// subtree in order), or, without a name, for the first component of the type on that object
// or below it. The prefab loader calls this once a template's tree is complete.
SetRefResult ResolveSetRefs(engine::GameObject& root);

namespace detail {

void RegisterSetRefs(std::type_index owner, std::string ownerName,
                     std::function<engine::Component*(engine::Component&)> cast, std::vector<SetRefField> fields);

template <class F>
struct SetRefTarget;
template <class T>
struct SetRefTarget<engine::Ref<T>> {
  using Type = T;
  static T* Get(const engine::Ref<T>& f) { return f.Get(); }
  static void Put(engine::Ref<T>& f, T* v) { f = v; }
};
template <class T>
struct SetRefTarget<T*> {
  using Type = T;
  static T* Get(T* f) { return engine::IsAlive(f) ? f : nullptr; }
  static void Put(T*& f, T* v) { f = v; }
};

// The object or component of type T that an object found by name stands for.
template <class T>
T* Pick(engine::GameObject& found, const std::optional<SetRefAttribute::ComponentType>& type) {
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    return &found;
  } else {
    engine::Component* c = type ? type->find(found) : found.GetComponent<T>();
    return dynamic_cast<T*>(c);
  }
}

}  // namespace detail

template <class Owner>
template <class F>
void SetRefFields<Owner>::Add(std::string fieldName, F Owner::*member, SetRefAttribute attribute) {
  using Target = detail::SetRefTarget<F>;
  using T = typename Target::Type;
  static_assert(std::is_same_v<T, engine::GameObject> || std::is_base_of_v<engine::Component, T>,
                "a SetRef field refers to a game object, a transform or a component");
  SetRefField field{std::move(fieldName), std::move(attribute), nullptr, nullptr, nullptr};
  auto type = field.attribute.GetComponentType();
  field.isSet = [member](const engine::Component& c) {
    return Target::Get(static_cast<const Owner&>(c).*member) != nullptr;
  };
  field.assign = [member, type](engine::Component& c, engine::GameObject& found) {
    T* value = detail::Pick<T>(found, type);
    if (!value) return false;
    Target::Put(static_cast<Owner&>(c).*member, value);
    return true;
  };
  field.matches = [type](const engine::GameObject& go) {
    return detail::Pick<T>(const_cast<engine::GameObject&>(go), type) != nullptr;
  };
  _fields.push_back(std::move(field));
}

template <class Owner>
bool RegisterSetRefs(std::string ownerName) {
  SetRefFields<Owner> fields;
  Owner::DeclareSetRefs(fields);
  detail::RegisterSetRefs(
      typeid(Owner), std::move(ownerName),
      [](engine::Component& c) -> engine::Component* { return dynamic_cast<Owner*>(&c); }, std::move(fields.Fields()));
  return true;
}

}  // namespace foundation::utilities
