#pragma once
#include <functional>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "ui/runtime/popups.h"
#include "ui/runtime/runtime_behaviours.h"

namespace engine::ui {
class Canvas;
}

namespace ui::runtime {

// The always-present overlay of the game: a block screen, a full-screen loading cover, toasts
// and generic popups on one canvas kept across scenes. Initialised once by the start-up; every
// operation does nothing until then and after the application started quitting.
class RuntimeUI {
 public:
  RuntimeUI() = delete;

  static constexpr const char* ToastsPoolName = "RuntimeUI_Toasts";
  static constexpr const char* PopupsPoolName = "RuntimeUI_Popups";
  static constexpr const char* CanvasResource = "RuntimeUI/Canvas_RuntimeUI";
  static constexpr const char* BlockScreenResource = "RuntimeUI/Base_BlockScreen";
  [[nodiscard]] static std::int32_t ToastsPoolId();
  [[nodiscard]] static std::int32_t PopupsPoolId();

  // Builds the canvas, the loading cover, the block screen and the pools from the settings.
  // A second call logs "Already inited"; missing settings log "RuntimeUISettings not found in
  // project"; a missing or broken canvas leaves the package uninitialised; a missing template
  // only leaves out what it makes.
  static void Init();
  [[nodiscard]] static bool Inited();
  [[nodiscard]] static bool Quitting();
  static void SetQuitting(bool quitting);
  [[nodiscard]] static engine::ui::Canvas* Canvas();
  [[nodiscard]] static bool CanCallRuntimeMethod();
  [[nodiscard]] static BlockScreenBehaviour* CurrentBlockScreenBehaviour();
  [[nodiscard]] static FullScreenLoadingBehaviour* CurrentFullScreenLoadingBehaviour();
  // The parent of pooled objects ("_Pool" of the canvas).
  [[nodiscard]] static engine::Transform* PoolParent();

  static void BlockScreen();
  static void UnblockScreen();
  [[nodiscard]] static bool IsBlockScreenActive();
  static void ShowLoading(const std::string& loadingText);
  static void HideLoading(const std::string& loadingText = {});
  [[nodiscard]] static bool IsLoadingActive();
  static void ShowToast(const std::string& message);
  static void ShowToast(const std::string& message, std::optional<engine::Color> backgroundColor,
                        std::optional<engine::Color> textColor);
  static void ForceHideAllToasts();
  // Told every toast asked for (a headless run prints them), shown or not.
  static inline std::function<void(const std::string&)> onToast;
  static DynamicPopupBehaviour* ShowPopup(const PopupBuilder& builder);
  [[nodiscard]] static bool IsThereAnyPopupActive();
  static void ForceCloseAllPopups();
};

}  // namespace ui::runtime
