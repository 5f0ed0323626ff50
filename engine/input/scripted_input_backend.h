#pragma once
#include <cstdint>
#include <map>
#include <variant>
#include <vector>

#include "engine/input/input_backend.h"

namespace engine::input {

// Input for tests and headless runs: touches, keys, mouse and tilt queued for given frames.
// A frame is the number Time::FrameCount() has while that frame runs (the first step of a
// fresh world is frame 1). Whatever is queued for a frame already past is seen by the next one.
class ScriptedInputBackend final : public InputBackend {
 public:
  // The scripted backend of the current world's input; throws when another backend is in use.
  [[nodiscard]] static ScriptedInputBackend& Current();
  // The number of the frame the next step runs.
  [[nodiscard]] static std::int64_t NextFrame();

  [[nodiscard]] std::string_view Name() const override { return "scripted"; }
  void Poll(InputFrame& frame) override;
  [[nodiscard]] bool SupportsGyroscope() const override { return _supportsGyroscope; }
  void SetGyroscopeEnabled(bool enabled) override;

  void TouchDown(std::int64_t frame, int fingerId, glm::vec2 position);
  void TouchMove(std::int64_t frame, int fingerId, glm::vec2 position);
  void TouchUp(std::int64_t frame, int fingerId, glm::vec2 position);
  void TouchCancel(std::int64_t frame, int fingerId);
  // Down at `frame`, up one frame later, in place.
  void Tap(std::int64_t frame, int fingerId, glm::vec2 position);
  // Down at `frame` on `from`, a straight line to `to` over `frames` frames, up there one frame later.
  void Drag(std::int64_t frame, int fingerId, glm::vec2 from, glm::vec2 to, int frames);

  void KeyDown(std::int64_t frame, KeyCode key);
  void KeyUp(std::int64_t frame, KeyCode key);
  // Held from `frame` for `frames` frames.
  void HoldKey(std::int64_t frame, KeyCode key, int frames);
  // Characters typed at `frame` (UTF-8), as a text field receives them.
  void TypeText(std::int64_t frame, std::string text);

  void MouseMove(std::int64_t frame, glm::vec2 position);
  void MouseDown(std::int64_t frame, MouseButton button);
  void MouseUp(std::int64_t frame, MouseButton button);

  // The sensors read `motion` from `frame` on, until the next change.
  void SetMotion(std::int64_t frame, const DeviceMotion& motion);
  // The device turned like a steering wheel (MotionForRoll).
  void SetTilt(std::int64_t frame, float rollDegrees);
  void SetScreenSize(std::int64_t frame, glm::ivec2 size);
  void SetGyroscopeSupported(bool supported) { _supportsGyroscope = supported; }

  // What the game asked of the device.
  [[nodiscard]] bool GyroscopeEnabled() const { return _gyroscopeEnabled; }
  [[nodiscard]] const std::vector<bool>& GyroscopeRequests() const { return _gyroscopeRequests; }
  [[nodiscard]] std::size_t PendingCount() const { return _queue.size(); }

 private:
  struct Mouse {
    std::optional<glm::vec2> position;
    std::optional<MouseButtonEvent> button;
  };
  struct Typed {
    std::string text;
  };
  using Entry = std::variant<TouchEvent, KeyEvent, Mouse, DeviceMotion, glm::ivec2, Typed>;
  void Queue(std::int64_t frame, Entry entry);

  std::multimap<std::int64_t, Entry> _queue;  // equal frames keep the order they were queued in
  bool _supportsGyroscope = true;
  bool _gyroscopeEnabled = false;
  std::vector<bool> _gyroscopeRequests;
};

}  // namespace engine::input
