/*
 * Builds a full-screen test ad from UI objects and reports how it was closed. Present creates the
 * object tree and hands its countdown label and close button to a view component, which refreshes
 * the label and, on a click, destroys the tree and calls back. The view measures unscaled time, so
 * a paused game does not stop the countdown.
 */
#include "engine/sdk/ads/presenter/ui_test_ad_presenter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace engine::sdk::ads {
namespace {

// Equal anchors pin the element to a point with its own size; anchors (0, 0) to (1, 1) with zero
// size stretch it over the parent, as the backdrop does.
ui::RectTransform* Rect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 position, Vector2 size) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<ui::RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

ui::Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, std::string text,
                float fontSize) {
  auto* t = Rect(name, parent, anchor, anchor, {0, 0}, size)->GetGameObject()->AddComponent<ui::Text>();
  t->SetText(std::move(text));
  t->SetFontSize(fontSize);
  return t;
}

}  // namespace

void TestAdView::Setup(float countdownSeconds, std::function<void(bool)> onClosed, ui::Text* countdown,
                       ui::Button* close) {
  // A negative countdown becomes 0, so closing at once counts as watched.
  _countdown = std::max(0.0f, countdownSeconds);
  _start = Time::UnscaledTime();
  _onClosed = std::move(onClosed);
  _label = countdown;
  if (close) _click = close->onClick.SubscribeScoped([this] { Close(); });
  // Fills the label now, as it was created with empty text.
  Update();
}

float TestAdView::Remaining() const {
  return std::max(0.0f, _countdown - static_cast<float>(Time::UnscaledTime() - _start));
}

void TestAdView::Update() {
  if (auto* label = _label.Get()) {
    const float left = Remaining();
    // Rounding up keeps "Reward in 1" until the time is really over: 2.1 seconds left shows 3, 0.2
    // shows 1.
    label->SetText(left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) : "Reward earned");
  }
}

void TestAdView::Close() {
  // Both a click and a new Present can close the view; the guard lets the callback run once.
  if (_closed) return;
  _closed = true;
  const bool watched = Remaining() <= 0;
  // The result and the callback are taken into locals before the object is destroyed, so the call
  // no longer depends on the view's members.
  auto onClosed = std::move(_onClosed);
  Object::Destroy(GetGameObject());
  if (onClosed) onClosed(watched);
}

void UiTestAdPresenter::Present(const AdInfo& ad, float countdownSeconds, std::function<void(bool)> onClosed) {
  // An ad still open is closed first, so its own callback gets a result before the new one
  // replaces it.
  if (auto* old = _view.Get()) old->Close();
  GameObject* root = GameObject::Create("TestAd");
  World::Current().Scenes().DontDestroyOnLoad(root);
  root->AddComponent<ui::RectTransform>();
  root->AddComponent<ui::Canvas>()->SetSortingOrder(32767);
  // A dark full-screen backdrop that takes every touch.
  auto* backdrop = Rect("Backdrop", root->GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
                       ->GetGameObject()
                       ->AddComponent<ui::Image>();
  backdrop->SetColor(Color{0.08f, 0.08f, 0.1f, 1.0f});
  Label("Title", root->GetTransform(), {0.5f, 0.6f}, {800, 160}, "TEST AD", 96);
  Label("Format", root->GetTransform(), {0.5f, 0.48f}, {800, 60},
        ad.adFormat == "REWARDED" ? "Rewarded" : "Interstitial", 36);
  ui::Text* countdown = Label("Countdown", root->GetTransform(), {0.5f, 0.38f}, {800, 60}, "", 40);
  // The centre sits 70 in from the top right corner; with half of the 100 size that leaves a
  // margin of 20.
  auto* closeRect = Rect("Close", root->GetTransform(), {1, 1}, {1, 1}, {-70, -70}, {100, 100});
  closeRect->GetGameObject()->AddComponent<ui::Image>()->SetColor(Color{0.85f, 0.85f, 0.85f, 1.0f});
  auto* close = closeRect->GetGameObject()->AddComponent<ui::Button>();
  Label("X", closeRect->GetTransform(), {0.5f, 0.5f}, {100, 100}, "X", 60);
  auto* view = root->AddComponent<TestAdView>();
  view->Setup(countdownSeconds, std::move(onClosed), countdown, close);
  _view = view;
}

}  // namespace engine::sdk::ads
