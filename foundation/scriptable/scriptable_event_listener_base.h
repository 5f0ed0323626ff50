#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "foundation/scriptable/reference.h"

namespace foundation::scriptable {

// A scene component that follows one reference: called with the current value when it is
// created and with every later change while it is enabled.
template <class T>
class ScriptableEventListenerBase : public engine::Component {
 public:
  template <class V>
  void VisitFields(V& v) {
    v("reference", reference);
  }

 protected:
  ScriptableEventListenerBase() = default;

  void OnCreated() override {
    engine::Component::OnCreated();
    OnValueChanged(reference.Value());
  }
  void OnEnable() override {
    _subscription = reference.SubscribeValueChanged([this](const T& value) { OnValueChanged(value); });
  }
  void OnDisable() override { _subscription.Reset(); }
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

  virtual void OnValueChanged(T value) = 0;

  Reference<T> reference;

 private:
  engine::Subscription _subscription;
};

}  // namespace foundation::scriptable
