#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/input/input_backend.h"
#include "engine/input/input_types.h"

namespace engine {
class World;
}

namespace engine::input {

class InputSystem;

// The device's gyroscope. Readings are the identity rotation and zero vectors while it is off;
// it cannot be switched on where the device has none.
class Gyroscope {
 public:
  [[nodiscard]] bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  [[nodiscard]] glm::quat Attitude() const;
  [[nodiscard]] glm::vec3 RotationRate() const;
  [[nodiscard]] glm::vec3 RotationRateUnbiased() const;
  [[nodiscard]] glm::vec3 Gravity() const;
  [[nodiscard]] glm::vec3 UserAcceleration() const;

 private:
  friend class InputSystem;
  explicit Gyroscope(InputSystem& system) : _system(system) {}
  InputSystem& _system;
  bool _enabled = false;
};

// The world's input: read once at the start of every frame from the backend, then the same
// for the whole frame. A world extension (world.GetExtension<InputSystem>()): start-up picks
// its backend; made on first use otherwise, with a scripted backend.
class InputSystem {
 public:
  explicit InputSystem(World& world);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Chosen at start-up: the window's backend, or a script. Null puts a fresh script in.
  void SetBackend(std::unique_ptr<InputBackend> backend);
  [[nodiscard]] InputBackend& Backend() { return *_backend; }
  template <class T>
  [[nodiscard]] T* BackendAs() {
    return dynamic_cast<T*>(_backend.get());
  }

  // The input step of one frame; the world's loop calls it.
  void BeginFrame();

  [[nodiscard]] const std::vector<Touch>& Touches() const { return _touches; }
  [[nodiscard]] bool GetKey(KeyCode key) const { return _keys[Index(key)].held; }
  [[nodiscard]] bool GetKeyDown(KeyCode key) const { return _keys[Index(key)].down; }
  [[nodiscard]] bool GetKeyUp(KeyCode key) const { return _keys[Index(key)].up; }
  [[nodiscard]] glm::vec2 MousePosition() const { return _mousePosition; }
  [[nodiscard]] bool GetMouseButton(MouseButton b) const { return _mouse[static_cast<int>(b)].held; }
  [[nodiscard]] bool GetMouseButtonDown(MouseButton b) const { return _mouse[static_cast<int>(b)].down; }
  [[nodiscard]] bool GetMouseButtonUp(MouseButton b) const { return _mouse[static_cast<int>(b)].up; }
  [[nodiscard]] glm::vec3 Acceleration() const { return _motion.acceleration; }
  [[nodiscard]] const DeviceMotion& Motion() const { return _motion; }
  [[nodiscard]] Gyroscope& Gyro() { return _gyro; }
  [[nodiscard]] bool SupportsGyroscope() const { return _backend->SupportsGyroscope(); }
  [[nodiscard]] glm::ivec2 ScreenSize() const;
  // The characters typed this frame (UTF-8), for text fields.
  [[nodiscard]] const std::string& InputString() const { return _inputString; }

 private:
  struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  static std::size_t Index(KeyCode key);
  bool ApplyTouch(const TouchEvent& e);

  std::unique_ptr<InputBackend> _backend;
  InputFrame _frame;
  InputFrame _deferred;  // releases that came in the frame of their press: seen next frame
  std::vector<int> _waitingFingers;
  std::vector<Touch> _touches;
  std::array<Button, static_cast<std::size_t>(KeyCode::Count)> _keys{};
  std::array<Button, kMouseButtonCount> _mouse{};
  glm::vec2 _mousePosition{0.0f};
  std::string _inputString;
  DeviceMotion _motion;
  Gyroscope _gyro{*this};
  int _hook = 0;
};

// Static access to the current world's input, shaped as game code reads it.
class Input {
 public:
  [[nodiscard]] static int TouchCount();
  // The touches of this frame, oldest finger first. Throws for an index out of range.
  [[nodiscard]] static Touch GetTouch(int index);
  [[nodiscard]] static const std::vector<Touch>& Touches();
  [[nodiscard]] static bool GetKey(KeyCode key);
  [[nodiscard]] static bool GetKeyDown(KeyCode key);
  // Characters typed this frame, UTF-8.
  [[nodiscard]] static const std::string& InputString();
  [[nodiscard]] static bool GetKeyUp(KeyCode key);
  [[nodiscard]] static glm::vec2 MousePosition();
  [[nodiscard]] static bool GetMouseButton(MouseButton button);
  [[nodiscard]] static bool GetMouseButtonDown(MouseButton button);
  [[nodiscard]] static bool GetMouseButtonUp(MouseButton button);
  [[nodiscard]] static glm::vec3 Acceleration();
  [[nodiscard]] static Gyroscope& Gyro();
  [[nodiscard]] static bool SupportsGyroscope();
  [[nodiscard]] static glm::ivec2 ScreenSize();
};

}  // namespace engine::input
