#pragma once
#include <cstdint>

namespace foundation::containers {

enum class GameEnvironmentType : std::int32_t { Development = 0, Production = 1 };

// Whether this is a development or a production build; fixed when the game is built.
class GameEnvironment {
 public:
  // This build is a production build.
  static constexpr GameEnvironmentType CurrentEnvironment() { return GameEnvironmentType::Production; }
};

}  // namespace foundation::containers
