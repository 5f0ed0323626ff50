#pragma once
#include <optional>
#include <string_view>

#include "engine/serialization/json.h"

namespace services::contracts {

// Remote configuration as the services read it: the feature-flag service behind an adapter.
class IFlagSource {
 public:
  virtual ~IFlagSource() = default;
  // True once features have been loaded (from the network or the cache).
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  // The feature's JSON value (local override first), none when the flag has no value.
  [[nodiscard]] virtual std::optional<engine::serialization::Json> GetFeatureJson(std::string_view key) const = 0;
};

}  // namespace services::contracts
