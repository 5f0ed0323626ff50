#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace foundation::behaviours {

class BehaviourController;

// BehaviourBase<> is the untyped base every behaviour has; BehaviourBase<T> accepts only a
// controller of class T and reaches it as T.
template <class TController = void>
class BehaviourBase;

// One concern of a composite object (rendering, crashes, particles, ...) on a child object of
// its controller. Behaviour classes need ENGINE_TYPE_NAME and a registration in their
// library's Register<Name>Types(): the controller keys them by class short name.
template <>
class BehaviourBase<void> : public engine::Component {
 public:
  // True once Initialize has accepted a controller.
  [[nodiscard]] bool IsInitialized() const { return _isInitialized; }
  [[nodiscard]] BehaviourController* Controller() const { return controller.Get(); }

  // Accepts the controller (checked against the class the behaviour needs) and runs
  // OnInitialized; later calls do nothing.
  virtual void Initialize(BehaviourController* controller) = 0;
  // Leaves the controller's cache, then runs OnRemoved. Runs when the behaviour is destroyed.
  virtual void RemoveBehaviour();

  // The class short name the controller's cache keys this behaviour by.
  [[nodiscard]] std::string ClassName() const;

 protected:
  BehaviourBase() = default;
  // A copy starts uninitialised; its controller initialises it.
  BehaviourBase(const BehaviourBase& other) : engine::Component(other) {}

  virtual void OnInitialized() {}
  virtual void OnRemoved() {}
  void OnDestroyed() override;
  void SetInitialized(bool initialized) { _isInitialized = initialized; }

  engine::Ref<BehaviourController> controller;

 private:
  bool _isInitialized = false;
};

template <class TController>
class BehaviourBase : public BehaviourBase<void> {
 public:
  // Defined with the controller (behaviour_controller.h).
  void Initialize(BehaviourController* controller) override;

 protected:
  BehaviourBase() = default;
  BehaviourBase(const BehaviourBase& other) : BehaviourBase<void>(other) {}

  engine::Ref<TController> typedController;
};

// The base of the game's behaviours.
template <class TController>
class GameBehaviour : public BehaviourBase<TController> {
 protected:
  GameBehaviour() = default;
  GameBehaviour(const GameBehaviour& other) = default;
};

namespace detail {
// The short name of an object's registered class; a programming error when it has none.
std::string ClassShortName(const engine::Object& object);
void LogWrongController(const BehaviourBase<>& behaviour, std::string_view required,
                        const BehaviourController& received);
}  // namespace detail

}  // namespace foundation::behaviours

#include "foundation/behaviours/behaviour_controller.h"
