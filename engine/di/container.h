#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/di/entry_points.h"
#include "engine/di/resolver.h"

namespace engine::di {

// Singleton: one instance per registering container, built on first request (entry points when
// the container is built). Transient: a new instance for every request.
enum class Lifetime : std::uint8_t { Singleton, Transient };

class Container;

namespace detail {

using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);

// Points an implementation at one of its exposed types (adjusts for multiple bases).
template <class Impl, class As>
std::shared_ptr<void> CastTo(const std::shared_ptr<void>& p) {
  return std::shared_ptr<As>(std::static_pointer_cast<Impl>(p));
}

template <class T, class I>
I* AsInterface(void* p) {
  if constexpr (std::is_base_of_v<I, T>) return static_cast<T*>(p);
  else if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<I*>(static_cast<T*>(p));
  else return nullptr;
}

struct Registration {
  Lifetime lifetime = Lifetime::Singleton;
  std::string_view name;
  std::function<std::shared_ptr<void>(IObjectResolver&)> make;  // empty for a given instance
  std::shared_ptr<void> instance;                               // the built singleton or the given instance
  IDisposable* (*asDisposable)(void*) = nullptr;
  ITickable* (*asTickable)(void*) = nullptr;
  std::type_index selfKey = typeid(void);
  Caster selfCast = nullptr;
  std::vector<std::pair<std::type_index, Caster>> exposed;
  bool isInstance = false;
  bool isEntryPoint = false;
  bool building = false;
};

// Makes T with the resolver when it has such a constructor, else by default; then injects it.
template <class T>
std::shared_ptr<T> MakeDefault(IObjectResolver& resolver) {
  std::shared_ptr<T> obj;
  if constexpr (std::is_constructible_v<T, IObjectResolver&>) {
    obj = std::make_shared<T>(resolver);
  } else {
    static_assert(std::is_default_constructible_v<T>,
                  "a registered class needs a default constructor, one taking IObjectResolver&, or a factory");
    obj = std::make_shared<T>();
  }
  if constexpr (std::is_base_of_v<IInjectable, T>) static_cast<IInjectable&>(*obj).Inject(resolver);
  return obj;
}

}  // namespace detail

// Chooses the types a registration answers to. Without As or AsSelf a plain registration answers
// to its own class; an entry point answers to nothing unless told.
template <class T>
class RegistrationBuilder {
 public:
  explicit RegistrationBuilder(detail::Registration* reg) : _reg(reg) {}

  template <class... I>
  RegistrationBuilder& As() {
    (Expose<I>(), ...);
    return *this;
  }
  RegistrationBuilder& AsSelf() { return As<T>(); }

 private:
  template <class I>
  void Expose() {
    static_assert(std::is_same_v<I, T> || std::is_base_of_v<I, T>, "As<I>: the class does not derive from I");
    _reg->exposed.emplace_back(typeid(I), &detail::CastTo<T, I>);
  }
  detail::Registration* _reg;
};

// Collects the registrations of one scope, then builds its container.
class ContainerBuilder {
 public:
  // A class made by the container (constructor taking IObjectResolver&, or default; then Inject).
  template <class T>
  RegistrationBuilder<T> Register(Lifetime lifetime) {
    return Add<T>(lifetime, [](IObjectResolver& r) -> std::shared_ptr<void> { return detail::MakeDefault<T>(r); });
  }
  // A class made by a factory: factory(IObjectResolver&) -> std::shared_ptr<T>.
  template <class T, class F>
  requires std::is_invocable_r_v<std::shared_ptr<T>, F&, IObjectResolver&> RegistrationBuilder<T> Register(
      Lifetime lifetime, F factory) {
    return Add<T>(lifetime, [f = std::move(factory)](IObjectResolver& r) mutable -> std::shared_ptr<void> {
      std::shared_ptr<T> made = f(r);
      if (!made)
        throw InvalidOperationError("The factory of " + std::string(detail::DisplayName<T>()) + " returned null");
      return made;
    });
  }
  // An object made elsewhere; the container hands it out and never disposes it.
  template <class T>
  RegistrationBuilder<T> RegisterInstance(std::shared_ptr<T> instance) {
    if (!instance)
      throw ArgumentError("RegisterInstance: the instance of " + std::string(detail::DisplayName<T>()) + " is null");
    auto builder = Add<T>(Lifetime::Singleton, nullptr);
    auto& reg = *_registrations.back();
    reg.instance = std::move(instance);
    reg.isInstance = true;
    return builder;
  }
  // A singleton built as soon as the container is; ticked every frame when it is an ITickable.
  template <class T>
  RegistrationBuilder<T> RegisterEntryPoint() {
    auto builder = Register<T>(Lifetime::Singleton);
    _registrations.back()->isEntryPoint = true;
    return builder;
  }

  [[nodiscard]] std::size_t Count() const { return _registrations.size(); }

  // Builds the container (and its entry points) under the given parent; the builder is emptied.
  std::shared_ptr<Container> Build(std::shared_ptr<Container> parent = nullptr);

 private:
  template <class T>
  RegistrationBuilder<T> Add(Lifetime lifetime, std::function<std::shared_ptr<void>(IObjectResolver&)> make) {
    auto reg = std::make_unique<detail::Registration>();
    reg->lifetime = lifetime;
    reg->name = detail::DisplayName<T>();
    reg->make = std::move(make);
    reg->asDisposable = &detail::AsInterface<T, IDisposable>;
    reg->asTickable = &detail::AsInterface<T, ITickable>;
    reg->selfKey = typeid(T);
    reg->selfCast = &detail::CastTo<T, T>;
    _registrations.push_back(std::move(reg));
    return RegistrationBuilder<T>(_registrations.back().get());
  }

  std::vector<std::unique_ptr<detail::Registration>> _registrations;
};

// The built registrations of one scope. Resolution looks here, then in the parent chain; each
// service is made by the container that registered it. Dispose (or destruction) ends what this
// container built, newest first.
class Container final : public IObjectResolver {
 public:
  ~Container() override;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  void Inject(IInjectable& target) override;

  // Ticks the entry points that are ITickable, in registration order; a failing one is logged.
  void Tick();
  // Disposes what this container built, newest first, and lets go of its services.
  void Dispose();
  [[nodiscard]] bool IsDisposed() const { return _disposed; }
  [[nodiscard]] const std::shared_ptr<Container>& Parent() const { return _parent; }
  [[nodiscard]] std::size_t TickableCount() const { return _tickables.size(); }

 protected:
  std::shared_ptr<void> ResolveKey(std::type_index key, std::string_view name, bool required) override;

 private:
  friend class ContainerBuilder;
  struct Entry {
    detail::Registration* reg;
    detail::Caster cast;
  };
  struct Built {
    std::shared_ptr<void> strong;  // singletons
    std::weak_ptr<void> weak;      // transients: disposed only while someone still holds them
    IDisposable* disposable;
  };

  Container(std::shared_ptr<Container> parent, std::vector<std::unique_ptr<detail::Registration>> registrations);
  void BuildEntryPoints();
  // The container in the chain that registered key, or null.
  Container* FindOwner(std::type_index key, const Entry*& entry);
  std::shared_ptr<void> Instance(detail::Registration& reg);

  std::shared_ptr<Container> _parent;
  std::vector<std::unique_ptr<detail::Registration>> _registrations;
  std::unordered_map<std::type_index, Entry> _table;
  std::vector<Built> _built;
  std::vector<ITickable*> _tickables;
  bool _disposed = false;
};

}  // namespace engine::di
