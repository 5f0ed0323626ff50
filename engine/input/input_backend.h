#pragma once
#include <string_view>

#include "engine/input/input_types.h"

namespace engine::input {

// Where the frame's input comes from: the desktop window (SDL2) or a script (tests, headless).
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  [[nodiscard]] virtual std::string_view Name() const = 0;
  // Called once at the start of every frame: append what happened since the last call.
  virtual void Poll(InputFrame& frame) = 0;
  [[nodiscard]] virtual bool SupportsGyroscope() const = 0;
  // The game switches the gyroscope on and off; the device may save power while it is off.
  virtual void SetGyroscopeEnabled(bool enabled) = 0;
};

}  // namespace engine::input
