#pragma once
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/errors.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/serialization/json.h"
#include "foundation/utilities/json_extensions.h"

namespace foundation::scriptable {

namespace detail {

// The zero value of T as the original engine's value types have it: 0, false, the zero
// vector, the all-zero colour (our Color's own default is opaque black), no object.
template <class T>
T ZeroValue() {
  if constexpr (std::is_same_v<T, engine::Color>) return engine::Color(0, 0, 0, 0);
  else return T{};
}

// Whether the JSON layer has a form for T (mirrors what WriteValue accepts).
template <class T>
struct HasJsonForm
    : std::bool_constant<engine::serialization::HasJsonTraits<T> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, engine::serialization::Json> ||
                         engine::serialization::Visitable<T>> {};
template <class T, class A>
struct HasJsonForm<std::vector<T, A>> : HasJsonForm<T> {};
template <class T>
struct HasJsonForm<std::optional<T>> : HasJsonForm<T> {};

// The value type's own equality: exact for numbers (NaN equal to NaN, as the original's
// float equality has it), operator== where the type has one, identity for pointers. A type
// with no equality never counts as a repeat.
template <class T>
bool ValueEquals(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else if constexpr (std::equality_comparable<T>) {
    return a == b;
  } else {
    return false;
  }
}

// The utilities' JSON deep copy; none when the type has no JSON form or the copy fails.
template <class T>
std::optional<T> CopyThroughJson(const T& value) {
  if constexpr (HasJsonForm<T>::value && std::is_default_constructible_v<T>) {
    try {
      return utilities::DeepCopyObjectWithJson(value);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
}

}  // namespace detail

// A data asset holding one shared value. A constant variable always answers its default; a
// dynamic one has a current value that starts at the default when the asset is loaded, can
// be written, and raises OnValueChanged for each accepted write.
template <class T>
class Variable : public engine::assets::DataAsset {
 public:
  using ValueType = T;

  // Raised after each accepted change, with the value exactly as the writer passed it.
  engine::Event<const T&> OnValueChanged;
  // The value of a constant variable; the start value of a dynamic one.
  T defaultValue = detail::ZeroValue<T>();
  // False: a write equal to the current value is ignored. True: every write raises the event.
  bool allowValueRepeating = false;
  // False: constant (writes refused). True: dynamic.
  bool isDynamicVariable = false;

  [[nodiscard]] const T& CurrentValue() const { return isDynamicVariable ? _currentValue : defaultValue; }

  // The change rules: refused for a constant, ignored for a repeat unless repeats are allowed,
  // else stores an independent copy and raises OnValueChanged.
  void SetCurrentValue(const T& value) {
    if (!isDynamicVariable) {
      engine::Debug::LogError("Changing value of constant variable '" + Name() + "' is not allowed", this);
      return;
    }
    if (!allowValueRepeating && detail::ValueEquals(_currentValue, value)) return;
    if (auto copy = detail::CopyThroughJson(value)) _currentValue = std::move(*copy);
    else _currentValue = value;
    if (!OnValueChanged.Empty()) OnValueChanged.Invoke(value);
  }

  // Writes the other variable's current value into this one through the change rules.
  void SetValue(const Variable<T>* other) {
    if (!engine::IsAlive(other)) throw engine::NullReferenceError("Variable::SetValue needs another variable");
    SetCurrentValue(other->CurrentValue());
  }

  // The value of a variable, or the zero value of T when there is none or it was destroyed.
  [[nodiscard]] static T ToValue(const Variable<T>* variable) {
    if (!engine::IsAlive(variable)) return detail::ZeroValue<T>();
    return variable->CurrentValue();
  }

  // The asset's enable step after loading: a dynamic variable starts at its default.
  void OnLoaded() override {
    if (isDynamicVariable) SetCurrentValue(defaultValue);
  }

  template <class V>
  void VisitFields(V& v) {
    v("defaultValue", defaultValue);
    v("allowValueRepeating", allowValueRepeating);
    v("isDynamicVariable", isDynamicVariable);
  }

 private:
  T _currentValue = detail::ZeroValue<T>();
};

}  // namespace foundation::scriptable
