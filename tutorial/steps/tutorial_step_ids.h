#pragma once

namespace tutorial::steps {

// The game's three start tutorials, in the order a new player meets them.
inline constexpr const char* kNewUserOpening = "NewUserOpening";
inline constexpr const char* kControllerSelection = "ControllerSelection";
inline constexpr const char* kOvertakeExplanation = "OvertakeExplanation";

// The steps the game's code attaches a logic to (tutorial, checkpoint and step ids joined by ".").
inline constexpr const char* kWelcomePopupStep = "NewUserOpening.1.1.0";
inline constexpr const char* kSelectPopupStep = "ControllerSelection.1.1.0";
inline constexpr const char* kAutoGasArrowStep = "ControllerSelection.2.1.1";
inline constexpr const char* kAutoGasArrow2Step = "ControllerSelection.2.1.2";
inline constexpr const char* kAutoGasArrow3Step = "ControllerSelection.2.1.3";
inline constexpr const char* kAutoGasSwerveStep = "ControllerSelection.2.1.4";
// The manual arrows have their own explanation, so a player on the default scheme is taught too.
inline constexpr const char* kManualArrowStep = "ControllerSelection.2.1.5";
inline constexpr const char* kTrafficVehicleDetectionStep = "OvertakeExplanation.1.1.0";
inline constexpr const char* kInfoPopUpStep = "OvertakeExplanation.1.2.0";

// The conditional checkpoint whose condition index the controller choice sets.
inline constexpr const char* kControllerExplanationCheckpoint = "ControllerSelection.2";

}  // namespace tutorial::steps
