#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/sdk/ads/ad_mediation.h"

namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

namespace engine::sdk::ads {

// The full-screen test ad of a windowed run: "TEST AD", a countdown and a close button, on a
// canvas above everything that also swallows every touch. Runs on the unscaled clock.
class TestAdView final : public Component {
 public:
  void Setup(float countdownSeconds, std::function<void(bool watchedToEnd)> onClosed, ui::Text* countdown,
             ui::Button* close);
  // The close button: ends the ad now.
  void Close();
  [[nodiscard]] float Remaining() const;

 protected:
  void Update() override;

 private:
  float _countdown = 0;
  double _start = 0;
  std::function<void(bool)> _onClosed;
  Ref<ui::Text> _label;
  Subscription _click;
  bool _closed = false;
};

class UiTestAdPresenter final : public ITestAdPresenter {
 public:
  void Present(const AdInfo& ad, float countdownSeconds, std::function<void(bool watchedToEnd)> onClosed) override;
  // The view on screen, if any.
  [[nodiscard]] TestAdView* View() const { return _view.Get(); }

 private:
  Ref<TestAdView> _view;
};

}  // namespace engine::sdk::ads
