#pragma once
#include <cstdint>

namespace ui::popups {

// The key a popup is reached by through the popup provider. No popup has 5.
enum class PopupType : std::int32_t {
  None = 0,
  HighSpeedPopup = 1,
  WarningTimerPopup = 2,
  ScoreComboPopup = 3,
  TargetScoreInfoPopup = 4,
  HurryUpPopup = 6,
  ObjectivePopup = 7,
  RaceDetailPopup = 8,
  WelcomePopup = 9,
  ControllerSelectPopup = 10,
  ManualArrowExplanationPopup = 11,
  AutoGasArrow2ExplanationPopup = 12,
  OvertakeExplanationPopup = 13,
  AutoGasArrowExplanationPopup = 14,
  AutoGasArrow3ExplanationPopup = 15,
  AutoGasSwerveExplanationPopup = 16,
};

}  // namespace ui::popups
