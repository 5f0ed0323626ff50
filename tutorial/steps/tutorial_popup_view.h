#pragma once
#include "engine/core/event.h"
#include "engine/tasks/cancellation.h"

namespace tutorial::steps {

// A tutorial popup as the steps see it; the interface's tutorial popups implement it.
class ITutorialPopupView {
 public:
  virtual ~ITutorialPopupView() = default;
  virtual void ShowTutorialPopup() = 0;
  virtual void HideTutorialPopup() = 0;
  // Raised when the player presses the popup's general button (continue, or confirm a choice).
  virtual engine::Event<>& GeneralButtonClicked() = 0;
  // Cancelled when the popup goes, so nothing waits on a button that is gone.
  [[nodiscard]] virtual engine::CancellationToken PopupLifetime() const = 0;
};

// The controller choice: 0 the manual arrows, 1 the auto-gas arrows.
class IControllerSelectView : public ITutorialPopupView {
 public:
  [[nodiscard]] virtual int SelectedOption() const = 0;
};

// The level screen's delay before its gameplay buttons fade in, as the explanation steps set it.
// Registered by the game; without it the steps leave the delay alone.
class ITutorialLevelScreen {
 public:
  virtual ~ITutorialLevelScreen() = default;
  virtual void SetButtonTutorialDelay(float seconds) = 0;
};

}  // namespace tutorial::steps
