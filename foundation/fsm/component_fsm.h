#pragma once
#include <memory>

#include "engine/core/component.h"
#include "foundation/fsm/base_fsm.h"

namespace foundation::fsm {

// A scene component that owns a machine and ticks it in the phase of its update type. It makes
// the machine when created but does not start it: the subclass does.
template <class T>
class ComponentFSM : public engine::Component {
 protected:
  virtual std::unique_ptr<BaseFSM<T>> CreateFSM() = 0;

  void OnCreated() override {
    engine::Component::OnCreated();
    if (!_fsm) _fsm = CreateFSM();
  }
  void Update() override { TickIf(UpdateType::Update); }
  void FixedUpdate() override { TickIf(UpdateType::PhysicsUpdate); }
  void LateUpdate() override { TickIf(UpdateType::LateFrameUpdate); }
  void OnDestroyed() override {
    engine::Component::OnDestroyed();
    if (_fsm) _fsm->OnDestroyed();
  }

  std::unique_ptr<BaseFSM<T>> _fsm;

 private:
  void TickIf(UpdateType type) {
    if (_fsm && _fsm->GetUpdateType() == type) _fsm->Tick();
  }
};

}  // namespace foundation::fsm
