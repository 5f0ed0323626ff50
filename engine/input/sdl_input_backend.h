#pragma once
#include <array>

#include "engine/input/input_backend.h"

union SDL_Event;

namespace engine::input {

// Input from the desktop window: the left mouse button is finger 0, arrows and WASD are keys,
// and left/right (arrows or A/D) also turn an emulated device so the tilt schemes can be driven.
class SdlInputBackend final : public InputBackend {
 public:
  SdlInputBackend(int width, int height);

  // Hands an event to the current world's input when it reads SDL; the window calls this for
  // every event it pumps, so the window never needs to know who listens.
  static void Forward(const SDL_Event& event);

  void HandleEvent(const SDL_Event& event);

  [[nodiscard]] std::string_view Name() const override { return "sdl"; }
  void Poll(InputFrame& frame) override;
  [[nodiscard]] bool SupportsGyroscope() const override { return true; }  // emulated
  void SetGyroscopeEnabled(bool enabled) override { _gyroscopeEnabled = enabled; }
  [[nodiscard]] bool GyroscopeEnabled() const { return _gyroscopeEnabled; }

  void SetMouseAsTouch(bool on) { _mouseAsTouch = on; }
  // How far and how fast the emulated device turns while a steering key is held.
  void SetTiltEmulation(float maxRollDegrees, float degreesPerSecond);
  [[nodiscard]] float RollDegrees() const { return _roll; }

 private:
  [[nodiscard]] glm::vec2 ToScreen(int x, int y) const;
  void ReleaseAll();

  InputFrame _pending;
  std::array<bool, static_cast<std::size_t>(KeyCode::Count)> _held{};
  bool _touching = false;
  bool _mouseAsTouch = true;
  bool _gyroscopeEnabled = false;
  bool _motionSent = false;
  glm::vec2 _mouse{0.0f};
  int _width;
  int _height;
  float _roll = 0.0f;
  float _maxRoll = 15.0f;
  float _rollSpeed = 60.0f;
};

}  // namespace engine::input
