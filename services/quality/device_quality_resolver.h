#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/tasks/task.h"
#include "services/contracts/event_sink.h"
#include "services/contracts/flag_source.h"
#include "services/quality/dynamic_quality_data.h"
#include "services/quality/graphic_preset.h"

namespace services::quality {

// Picks a graphics quality level for this device from the device list (shipped, or replaced
// remotely through "TQL_DynamicQualityData") and applies levels' presets. State lives in the
// current world; the calls are static as the game reaches them.
class DeviceQualityResolver {
 public:
  static constexpr QualityLevel DefaultQualityLevel = QualityLevel::Medium;
  static constexpr const char* kFallback = "-";
  static constexpr std::size_t kMaxIdentifierLength = 36;
  static constexpr const char* kPrefsKey = "DynamicQualityChecked";
  // Set when the last lookup found nothing, so a later list gets its chance.
  static constexpr const char* kNotFoundPrefsKey = "DynamicQualityNotFound";

  // Loads the device list: the given one, else the remote one when the flags have a valid one,
  // else the shipped one. Once per world.
  static engine::Task<> InitializeModelList(std::optional<std::vector<DynamicQualityData::Entry>> list = std::nullopt);
  [[nodiscard]] static bool IsInitialized();
  // The level for this device: the one found before, else a lookup (Medium when nothing matches).
  static engine::Task<QualityLevel> GetQuality();
  // The first entry that matches, trying chipset, then GPU, then device model.
  static engine::Task<std::pair<std::optional<QualityLevel>, std::optional<CompareBy>>> FindQualityLevel(
      std::string graphicModelComparableFormat, std::string deviceModelComparableFormat,
      std::string chipsetInfoComparableFormat, bool debug);
  // Applies the level's preset, then raises QualityLevelChanged.
  static engine::Task<> ChangeGraphicsAsync(QualityLevel level);

  // Whether start-up should look the device up: no saved level, or the saved one was only the
  // default because an earlier list did not know the device.
  [[nodiscard]] static bool NeedsLookup(std::optional<QualityLevel> savedLevel);
  // The player chose a level: a later list no longer replaces it.
  static void ForgetNotFound();

  [[nodiscard]] static QualityLevel GetCurrentQualityLevel();
  [[nodiscard]] static GraphicPreset* GetCurrentGraphicPreset();
  [[nodiscard]] static engine::Event<QualityLevel>& QualityLevelChanged();

  // Device identifiers: at most 36 characters, "-" when unknown.
  [[nodiscard]] static std::string GetDeviceModel();
  [[nodiscard]] static std::string GetGraphicModel();
  [[nodiscard]] static std::string GetChipsetInfo();
  [[nodiscard]] static std::string ToComparableFormat(std::string_view text);
  [[nodiscard]] static bool IsEmptyOrDash(std::string_view text);

  // Where analytics and flags come from; by default the services in the active scopes.
  static void SetServices(std::shared_ptr<contracts::IFlagSource> flags,
                          std::shared_ptr<contracts::IEventSink> analytics);
  // The active list (none before InitializeModelList).
  [[nodiscard]] static const DynamicQualityData* ActiveData();

  struct State;
};

}  // namespace services::quality
