#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/type_name.h"

namespace engine::di {

class IObjectResolver;

// An object whose services are handed to it after it was made: components, which the engine
// constructs, and plain objects built by a container. Inject is called once per injecting scope.
class IInjectable {
 public:
  virtual ~IInjectable() = default;
  virtual void Inject(IObjectResolver& resolver) = 0;
};

namespace detail {
// The name used in the container's own error texts.
template <class T>
std::string_view DisplayName() {
  if constexpr (HasTypeName<T>) return FullTypeName<T>();
  else return "a type without ENGINE_TYPE_NAME";
}
}  // namespace detail

// Answers services by type: what a container registered and what its parents registered.
class IObjectResolver {
 public:
  virtual ~IObjectResolver() = default;

  // The service registered as T; throws KeyNotFoundError when none is registered.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> Resolve() {
    return std::static_pointer_cast<T>(ResolveKey(typeid(T), detail::DisplayName<T>(), true));
  }
  // The service registered as T, or null.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> TryResolve() {
    return std::static_pointer_cast<T>(ResolveKey(typeid(T), detail::DisplayName<T>(), false));
  }
  template <class T>
  bool TryResolve(std::shared_ptr<T>& out) {
    out = TryResolve<T>();
    return out != nullptr;
  }

  // Fills the injection points of an object made elsewhere.
  virtual void Inject(IInjectable& target) = 0;

 protected:
  // The instance registered under key, already pointing at that type (null when none; throws
  // when required).
  virtual std::shared_ptr<void> ResolveKey(std::type_index key, std::string_view name, bool required) = 0;
};

}  // namespace engine::di
