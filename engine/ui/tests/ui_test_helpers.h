#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/ui.h"

namespace engine::ui::testing {

// A rectangle child with explicit anchors, pivot, position and size.
inline RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                               Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(anchoredPosition);
  rt->SetSizeDelta(sizeDelta);
  return rt;
}

// A canvas filling the screen, with an optional scaler.
inline Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  return canvas;
}

// An image given as lower-left corner and size in its parent's pixels.
inline Image* MakeImage(const std::string& name, Transform* parent, Vector2 corner, Vector2 size) {
  RectTransform* rt = MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, corner, size);
  return rt->GetGameObject()->AddComponent<Image>();
}

}  // namespace engine::ui::testing
