/*
 * Holds the tunable values of the runtime UI as one shared data asset, reached through
 * RuntimeUISettings::Instance(). Values come in through VisitFields, which pairs each member with
 * a text key; until a visitor writes a member, its initialiser stands. Readers go through const
 * getters, and just the three template references have setters.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace ui::runtime {

// Configuration of the runtime UI package, the built-in resource "RuntimeUISettings". The three
// templates are built-in resources named by path ("RuntimeUI/Toast").
class RuntimeUISettings final : public foundation::utilities::SingletonDataAsset<RuntimeUISettings> {
 public:
  [[nodiscard]] int CanvasSortOrder() const { return _canvasSortOrder; }
  [[nodiscard]] engine::Vector2 CanvasReferenceResolution() const { return _canvasReferenceResolution; }
  [[nodiscard]] bool UseDotAnimationForLoading() const { return _useDotAnimationForLoading; }
  [[nodiscard]] int NumberOfToastsToSpawnAtStart() const { return _numberOfToastsToSpawnAtStart; }
  [[nodiscard]] int MaxConcurrentToasts() const { return _maxConcurrentToasts; }
  [[nodiscard]] const engine::Color& ToastDefaultBackgroundColor() const { return _toastDefaultBackgroundColor; }
  [[nodiscard]] const engine::Color& ToastDefaultTextColor() const { return _toastDefaultTextColor; }
  [[nodiscard]] float ToastDisappearAnimDuration() const { return _toastDisappearAnimDuration; }
  [[nodiscard]] float ToastAppearAnimDuration() const { return _toastAppearAnimDuration; }
  [[nodiscard]] float ToastAppearDurationOnDisplay() const { return _toastAppearDurationOnDisplay; }
  [[nodiscard]] int NumberOfPopupsToSpawnAtStart() const { return _numberOfPopupsToSpawnAtStart; }

  // Returns a reference to the member, so a later call of the setter changes what a held reference
  // shows.
  [[nodiscard]] const std::string& FullScreenLoadingBehaviourReference() const {
    return _fullScreenLoadingBehaviourReference;
  }
  // Takes the string by value and moves it in, so a temporary is not copied. It stores the name
  // and loads nothing.
  void SetFullScreenLoadingBehaviourReference(std::string name) {
    _fullScreenLoadingBehaviourReference = std::move(name);
  }
  [[nodiscard]] const std::string& ToastBehaviourReference() const { return _toastBehaviourReference; }
  void SetToastBehaviourReference(std::string name) { _toastBehaviourReference = std::move(name); }
  [[nodiscard]] const std::string& DynamicPopupBehaviourReference() const { return _dynamicPopupBehaviourReference; }
  void SetDynamicPopupBehaviourReference(std::string name) { _dynamicPopupBehaviourReference = std::move(name); }

  // The visitor gets references it can write to, so one list can serve reading and writing. The
  // strings are the keys used in content, as in the tests' {"_toastBehaviourReference":
  // "RuntimeUI/Nope"}; changing one cuts existing content off from its field. A new member has to
  // be added here too, or it keeps its initialiser.
  template <class V>
  void VisitFields(V& v) {
    v("_canvasSortOrder", _canvasSortOrder);
    v("_canvasReferenceResolution", _canvasReferenceResolution);
    v("_useDotAnimationForLoading", _useDotAnimationForLoading);
    v("_fullScreenLoadingBehaviourReference", _fullScreenLoadingBehaviourReference);
    v("_numberOfToastsToSpawnAtStart", _numberOfToastsToSpawnAtStart);
    v("_maxConcurrentToasts", _maxConcurrentToasts);
    v("_toastDefaultBackgroundColor", _toastDefaultBackgroundColor);
    v("_toastDefaultTextColor", _toastDefaultTextColor);
    v("_toastDisappearAnimDuration", _toastDisappearAnimDuration);
    v("_toastAppearAnimDuration", _toastAppearAnimDuration);
    v("_toastAppearDurationOnDisplay", _toastAppearDurationOnDisplay);
    v("_toastBehaviourReference", _toastBehaviourReference);
    v("_numberOfPopupsToSpawnAtStart", _numberOfPopupsToSpawnAtStart);
    v("_dynamicPopupBehaviourReference", _dynamicPopupBehaviourReference);
  }

 private:
  int _canvasSortOrder = 1000;
  // A 640 x 360 screen is a third of this on both axes, which is where the golden test's 1100 / 3
  // pixels come from.
  engine::Vector2 _canvasReferenceResolution{1920.0f, 1080.0f};
  bool _useDotAnimationForLoading = true;
  std::string _fullScreenLoadingBehaviourReference;
  int _numberOfToastsToSpawnAtStart = 3;
  // Not a limit on visible toasts: the runtime test has 12 active at once and finds 10 under the
  // pool parent afterwards.
  int _maxConcurrentToasts = 10;
  // Alpha 0.58 * 255 = 147.9, about 0x94, inside the 0x90 to 0x96 band by which the golden test
  // finds the background.
  engine::Color _toastDefaultBackgroundColor{0.0f, 0.0f, 0.0f, 0.58f};
  engine::Color _toastDefaultTextColor{1.0f, 1.0f, 1.0f, 1.0f};
  float _toastDisappearAnimDuration = 0.23f;
  float _toastAppearAnimDuration = 0.35f;
  float _toastAppearDurationOnDisplay = 2.75f;
  std::string _toastBehaviourReference;
  int _numberOfPopupsToSpawnAtStart = 1;
  std::string _dynamicPopupBehaviourReference;
};

}  // namespace ui::runtime

// This string is what content puts under "$type", so it has to stay in step with existing files.
ENGINE_TYPE_NAME(ui::runtime::RuntimeUISettings, "UI.Runtime.RuntimeUISettings");
