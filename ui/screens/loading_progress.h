#pragma once
#include "engine/core/type_name.h"

namespace ui::screens {

// Receives progress values (the loading steps report 0.25 … 1.0).
template <class T>
class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void Report(T value) = 0;
};

// The owner of the loading steps' progress sink (the main game state machine, through the core
// service). A loading screen installs itself while it is shown.
class ILoadingProgressHost {
 public:
  virtual ~ILoadingProgressHost() = default;
  [[nodiscard]] virtual IProgress<float>* LoadingProgress() const = 0;
  virtual void SetLoadingProgress(IProgress<float>* sink) = 0;
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::ILoadingProgressHost, "UI.Screens.ILoadingProgressHost");
