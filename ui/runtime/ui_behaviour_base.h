#pragma once
#include <algorithm>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace ui::runtime {

// Common part of the runtime UI objects: a content object switched on and off (hidden when the
// object is created), and the list of instances of T whose content is active (one per world).
template <class T>
class UIBehaviourBase : public engine::Component {
 public:
  UIBehaviourBase() = default;
  UIBehaviourBase(const UIBehaviourBase& other) : engine::Component(other), content(other.content) {}

  // The instances of T whose content is active, in activation order.
  static std::vector<T*>& ActiveBehaviours() { return engine::World::Current().GetExtension<ActiveList>().items; }

  [[nodiscard]] bool IsActive() const { return _isActive; }
  // This instance as its concrete type.
  virtual T* GetBehaviour() = 0;

  virtual void ActivateContent() {
    onContentActivating.Invoke();
    if (auto* c = content.Get()) c->GetGameObject()->SetActive(true);
    _isActive = true;
    auto& list = ActiveBehaviours();
    T* self = GetBehaviour();
    if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
  }
  virtual void DeactivateContent() {
    onContentDeactivating.Invoke();
    if (auto* c = content.Get()) c->GetGameObject()->SetActive(false);
    _isActive = false;
    Forget();
  }

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("content", content);
  }

  engine::Ref<engine::ui::RectTransform> content;
  engine::Event<> onContentActivating;
  engine::Event<> onContentDeactivating;

 protected:
  void OnCreated() override {
    engine::Component::OnCreated();
    if (auto* c = content.Get()) c->GetGameObject()->SetActive(false);
  }
  // A destroyed instance must not stay listed.
  void OnDestroyed() override {
    engine::Component::OnDestroyed();
    Forget();
  }
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  struct ActiveList {
    std::vector<T*> items;
  };
  void Forget() {
    if (!engine::World::HasCurrent()) return;
    auto& list = ActiveBehaviours();
    auto it = std::find(list.begin(), list.end(), GetBehaviour());
    if (it != list.end()) list.erase(it);
  }
  bool _isActive = false;
};

}  // namespace ui::runtime
