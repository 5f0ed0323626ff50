#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/serialization/json.h"

namespace engine::serialization {

// Which properties of an object take part in a record: Public admits only public ones, every
// other value admits the class's own (names beginning "_" or "m_") as well. Numbered as the
// preset records store it.
enum class MemberVisibility : std::int32_t { None = 0, Public = 1, AllPublic = 2, Snapshot = 3, All = 4 };

// The text name of a property's value type. It is part of a stored value's key, so a value
// whose property changed type is no longer found. Classes and enums use their ENGINE_TYPE_NAME;
// other types can specialise PropertyTypeNameTraits<T> with `static std::string Get()`.
template <class T, class = void>
struct PropertyTypeNameTraits {};

template <class T>
std::string PropertyTypeName();

// One property of a registered class: a visited field, read and written by name on any object
// of that class. Values travel boxed in std::any holding exactly the field's type.
class PropertyInfo {
 public:
  PropertyInfo(std::string name, std::string typeName, bool isList);
  virtual ~PropertyInfo() = default;
  PropertyInfo(const PropertyInfo&) = delete;
  PropertyInfo& operator=(const PropertyInfo&) = delete;

  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] const std::string& TypeName() const { return _typeName; }
  // A list value (std::vector): written into the target's own list in place.
  [[nodiscard]] bool IsList() const { return _isList; }
  [[nodiscard]] bool IsPublic() const { return _isPublic; }
  // Whether the getter and setter may be used at this visibility.
  [[nodiscard]] bool IsVisible(MemberVisibility visibility) const {
    return _isPublic || visibility != MemberVisibility::Public;
  }

  // The target's current value. The target must be of the registered class.
  [[nodiscard]] virtual std::any Get(const Object& target) const = 0;
  // Replaces the target's value; a value of another type is a programming error.
  virtual void Set(Object& target, const std::any& value) const = 0;
  // Lists: the target's own list takes from's elements in place: surplus elements are removed
  // from its end, then each element is overwritten or appended.
  virtual void CopyListInto(const std::any& from, Object& target) const = 0;
  [[nodiscard]] virtual Json ToJson(const std::any& value) const = 0;
  // Throws SerializationError when the JSON does not fit the type.
  [[nodiscard]] virtual std::any FromJson(const Json& json) const = 0;

 private:
  std::string _name;
  std::string _typeName;
  bool _isList;
  bool _isPublic;
};

// The properties of one class, in visiting order.
struct TypeProperties {
  std::string fullName;
  std::vector<std::unique_ptr<PropertyInfo>> properties;

  [[nodiscard]] const PropertyInfo* Find(std::string_view name) const;
};

// Classes whose visited fields can be read and written one by one (presets, debug views).
// Register<Type>() from the library's Register<Name>Types(); the class needs VisitFields and
// ENGINE_TYPE_NAME. The list is built from the first object asked about.
class PropertyRegistry {
 public:
  static PropertyRegistry& Instance();

  template <class T>
  bool Register();

  // The properties of the object's exact class; none when that class is not registered.
  [[nodiscard]] const TypeProperties* Find(const Object& target);

 private:
  struct Entry {
    std::function<std::unique_ptr<TypeProperties>(Object&)> build;
    std::unique_ptr<TypeProperties> built;
  };
  std::unordered_map<std::type_index, Entry> _entries;
};

// ---------------------------------------------------------------------------------------------

template <class T>
struct PropertyTypeNameTraits<T, std::enable_if_t<std::is_same_v<T, bool>>> {
  static std::string Get() { return "bool"; }
};
template <class T>
struct PropertyTypeNameTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Get() { return (std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8); }
};
template <>
struct PropertyTypeNameTraits<float> {
  static std::string Get() { return "float"; }
};
template <>
struct PropertyTypeNameTraits<double> {
  static std::string Get() { return "double"; }
};
template <>
struct PropertyTypeNameTraits<std::string> {
  static std::string Get() { return "string"; }
};
template <>
struct PropertyTypeNameTraits<Json> {
  static std::string Get() { return "json"; }
};
template <>
struct PropertyTypeNameTraits<Vector2> {
  static std::string Get() { return "Engine.Vector2"; }
};
template <>
struct PropertyTypeNameTraits<Vector3> {
  static std::string Get() { return "Engine.Vector3"; }
};
template <>
struct PropertyTypeNameTraits<Vector4> {
  static std::string Get() { return "Engine.Vector4"; }
};
template <>
struct PropertyTypeNameTraits<Quaternion> {
  static std::string Get() { return "Engine.Quaternion"; }
};
template <>
struct PropertyTypeNameTraits<Color> {
  static std::string Get() { return "Engine.Color"; }
};
template <class E, class A>
struct PropertyTypeNameTraits<std::vector<E, A>> {
  static std::string Get() { return "List<" + PropertyTypeName<E>() + ">"; }
};
template <class E>
struct PropertyTypeNameTraits<std::optional<E>> {
  static std::string Get() { return "Optional<" + PropertyTypeName<E>() + ">"; }
};

template <class T>
concept HasPropertyTypeNameTraits = requires {
  { PropertyTypeNameTraits<T>::Get() } -> std::convertible_to<std::string>;
};

template <class T>
std::string PropertyTypeName() {
  if constexpr (HasPropertyTypeNameTraits<T>) {
    return PropertyTypeNameTraits<T>::Get();
  } else if constexpr (HasTypeName<T>) {
    return std::string(FullTypeName<T>());
  } else {
    static_assert(sizeof(T) == 0, "a property's type needs ENGINE_TYPE_NAME or PropertyTypeNameTraits");
  }
}

namespace detail {

bool IsOwnMemberName(std::string_view name);
[[noreturn]] void ThrowWrongTarget(const std::string& property);
[[noreturn]] void ThrowWrongValue(const std::string& property);
[[noreturn]] void ThrowMissingField(const std::string& property);

// Finds one field by name while an object visits its fields.
template <class F, class Fn>
struct FieldFinder {
  const std::string* name;
  Fn* fn;
  bool found = false;
  template <class G>
  void operator()(const char* fieldName, G& field) {
    if constexpr (std::is_same_v<G, F>) {
      if (!found && *name == fieldName) {
        found = true;
        (*fn)(field);
      }
    }
  }
};

// Reads and writes a field by visiting the target, so no offsets or member pointers are needed.
template <class Owner, class F>
class FieldProperty final : public PropertyInfo {
 public:
  explicit FieldProperty(const char* name) : PropertyInfo(name, PropertyTypeName<F>(), IsVector<F>::value) {}

  std::any Get(const Object& target) const override {
    std::any out;
    With(const_cast<Object&>(target), [&](F& field) { out = field; });
    return out;
  }
  void Set(Object& target, const std::any& value) const override {
    const F* v = std::any_cast<F>(&value);
    if (!v) ThrowWrongValue(Name());
    With(target, [&](F& field) { field = *v; });
  }
  void CopyListInto(const std::any& from, Object& target) const override {
    if constexpr (IsVector<F>::value) {
      const F* src = std::any_cast<F>(&from);
      if (!src) ThrowWrongValue(Name());
      With(target, [&](F& list) {
        while (list.size() > src->size()) list.pop_back();
        for (std::size_t i = 0; i < src->size(); ++i) {
          if (i < list.size()) list[i] = (*src)[i];
          else list.push_back((*src)[i]);
        }
      });
    } else {
      Set(target, from);
    }
  }
  Json ToJson(const std::any& value) const override {
    const F* v = std::any_cast<F>(&value);
    if (!v) ThrowWrongValue(Name());
    Json j;
    WriteValue(j, *v);
    return j;
  }
  std::any FromJson(const Json& json) const override {
    F v{};
    ReadValue(json, v);
    return std::any(std::move(v));
  }

 private:
  template <class Fn>
  void With(Object& target, Fn&& fn) const {
    auto* owner = dynamic_cast<Owner*>(&target);
    if (!owner) ThrowWrongTarget(Name());
    FieldFinder<F, std::remove_reference_t<Fn>> finder{&Name(), &fn};
    owner->VisitFields(finder);
    if (!finder.found) ThrowMissingField(Name());
  }
};

template <class Owner>
struct PropertyCollector {
  TypeProperties* out;
  template <class F>
  void operator()(const char* name, F&) {
    out->properties.push_back(std::make_unique<FieldProperty<Owner, F>>(name));
  }
};

}  // namespace detail

template <class T>
bool PropertyRegistry::Register() {
  static_assert(Visitable<T>, "a class with properties lists its fields with VisitFields");
  static_assert(HasTypeName<T>, "a class with properties needs ENGINE_TYPE_NAME");
  Entry e;
  e.build = [](Object& sample) {
    auto props = std::make_unique<TypeProperties>();
    props->fullName = std::string(FullTypeName<T>());
    detail::PropertyCollector<T> collector{props.get()};
    static_cast<T&>(sample).VisitFields(collector);
    return props;
  };
  _entries[std::type_index(typeid(T))] = std::move(e);
  return true;
}

}  // namespace engine::serialization
