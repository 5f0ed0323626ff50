#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/input_backend.h"

union SDL_Event;

namespace engine::input {

// Input from the desktop window: fingers on a touch screen and the left mouse button are
// touches (each with the smallest finger id free when it went down, so the mouse alone is
// finger 0), arrows and WASD are keys, and left/right (arrows or A/D) also turn an emulated
// device so the tilt schemes can be driven.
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
  // A finger's normalised window position (0 ... 1, origin top left) in screen pixels.
  [[nodiscard]] glm::vec2 FingerToScreen(float x, float y) const;
  void ReleaseAll();
  // The game's id for a platform finger; -1 when it is not down.
  [[nodiscard]] int FingerSlot(std::int64_t touchDevice, std::int64_t finger) const;
  [[nodiscard]] int FreeFingerId() const;

  // A platform finger held now and the id the game knows it by.
  struct HeldFinger {
    std::int64_t touchDevice;
    std::int64_t finger;
    int id;
    glm::vec2 position;
  };
  std::vector<HeldFinger> _fingers;
  int _mouseFinger = -1;  // the left button's finger id while it is held as a touch

  InputFrame _pending;
  std::array<bool, static_cast<std::size_t>(KeyCode::Count)> _held{};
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
