#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/data_asset.h"
#include "engine/core/errors.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/serialization/json.h"
#include "engine/serialization/property_registry.h"
#include "foundation/scriptable/variable.h"

namespace foundation::scriptable {

// Finds a variable asset named in content by its key. Defaults to the built-in resources; the
// content loader can route it elsewhere. A null answer means not found.
using VariableAssetLookup = std::function<engine::assets::DataAsset*(std::string_view key)>;
void SetVariableAssetLookup(VariableAssetLookup lookup);
engine::assets::DataAsset* LookUpVariableAsset(std::string_view key);

namespace detail {
[[noreturn]] void ThrowNoVariable(std::string_view valueType);
void LogReferenceNotSet();

// The value type's name for messages, when it has one.
template <class T>
std::string ValueTypeLabel() {
  if constexpr (engine::serialization::HasPropertyTypeNameTraits<T> || engine::HasTypeName<T>)
    return engine::serialization::PropertyTypeName<T>();
  else return "T";
}
}  // namespace detail

// A field that holds either a constant typed in place or a shared Variable<T> asset. Readers
// ask for Value() and do not care which.
template <class T>
class Reference {
 public:
  // Variable mode with no variable and a zero constant, until content fills it.
  Reference() = default;
  // Constant mode holding the value.
  explicit Reference(T value) : useConstant(true), constantValue(std::move(value)) {}

  // true: constantValue is the value; false: the value comes from variable.
  bool useConstant = false;
  engine::Ref<Variable<T>> variable;
  T constantValue = detail::ZeroValue<T>();

  // The constant, or the variable's current value. A variable-mode reference without a live
  // variable has nothing to read and throws NullReferenceError.
  [[nodiscard]] const T& Value() const {
    if (useConstant) return constantValue;
    if (!variable) detail::ThrowNoVariable(detail::ValueTypeLabel<T>());
    return variable->CurrentValue();
  }
  operator const T&() const { return Value(); }  // NOLINT: reads like the value it stands for

  // Follows the variable's changes while the subscription is held. A constant never changes,
  // so subscribing to one does nothing; a variable-mode reference without a variable logs
  // "Variable reference not set to an instance" and does nothing.
  [[nodiscard]] engine::Subscription SubscribeValueChanged(std::function<void(const T&)> handler) const {
    if (useConstant) return {};
    if (!variable) {
      detail::LogReferenceNotSet();
      return {};
    }
    return variable->OnValueChanged.SubscribeScoped(std::move(handler));
  }

  // The variable's value, or the zero value of T without one.
  [[nodiscard]] T VariableValue() const { return Variable<T>::ToValue(variable.Get()); }
};

}  // namespace foundation::scriptable

// Content form: { "useConstant": false, "variable": "<asset key>" or null, "constantValue": ... }.
template <class T>
struct engine::serialization::JsonTraits<foundation::scriptable::Reference<T>> {
  static void Write(Json& j, const foundation::scriptable::Reference<T>& r) {
    j = Json::object();
    j["useConstant"] = r.useConstant;
    if (auto* v = r.variable.Get(); v && !v->SourceKey().empty()) j["variable"] = v->SourceKey();
    else j["variable"] = nullptr;
    Json value;
    WriteValue(value, r.constantValue);
    j["constantValue"] = std::move(value);
  }
  static void Read(const Json& j, foundation::scriptable::Reference<T>& r) {
    if (!j.is_object()) ThrowKind("an object", j);
    if (auto it = j.find("useConstant"); it != j.end()) ReadValue(*it, r.useConstant);
    if (auto it = j.find("constantValue"); it != j.end()) ReadValue(*it, r.constantValue);
    auto it = j.find("variable");
    if (it == j.end()) return;
    if (it->is_null()) {
      r.variable.Reset();
      return;
    }
    if (!it->is_string()) ThrowKind("an asset key", *it);
    const std::string key = it->get<std::string>();
    auto* asset = foundation::scriptable::LookUpVariableAsset(key);
    auto* typed = dynamic_cast<foundation::scriptable::Variable<T>*>(asset);
    if (!typed) {
      engine::Debug::LogError(asset ? "[Reference] asset '" + key + "' is not a variable of the field's type"
                                    : "[Reference] variable asset '" + key + "' not found");
    }
    r.variable = typed;
  }
};
