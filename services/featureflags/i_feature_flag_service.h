#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

namespace services::featureflags {

// Remote tunable values for the player, with local overrides.
class IFeatureFlagService {
 public:
  virtual ~IFeatureFlagService() = default;

  [[nodiscard]] virtual engine::Task<bool> InitializeAsync(nlohmann::json attributes,
                                                           engine::CancellationToken cancellation = {}) = 0;
  // No attributes: the ones given last.
  [[nodiscard]] virtual engine::Task<bool> RefreshAsync(std::optional<nlohmann::json> attributes,
                                                        engine::CancellationToken cancellation = {}) = 0;
  // The local override of the key, else the evaluated value; nothing when neither has one.
  [[nodiscard]] virtual std::optional<nlohmann::json> FindFeatureValue(const std::string& key) const = 0;
  virtual std::uint64_t SubscribeFeaturesChanged(std::function<void()> handler) = 0;
  virtual void UnsubscribeFeaturesChanged(std::uint64_t id) = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;

  // The value as T; `defaultValue` when there is none or it is not a T (logged).
  template <class T>
  [[nodiscard]] T GetFeatureValue(const std::string& key, T defaultValue) const {
    const std::optional<nlohmann::json> value = FindFeatureValue(key);
    if (!value || value->is_null()) return defaultValue;
    try {
      return value->get<T>();
    } catch (const std::exception& e) {
      engine::Debug::LogError("Feature " + key + " has a value of the wrong kind: " + e.what());
      return defaultValue;
    }
  }
};

}  // namespace services::featureflags
