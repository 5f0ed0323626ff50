#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::input {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger as the frame sees it. Positions are screen pixels, origin bottom left, y up.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the previous frame
};

// The keys the desktop build and the debug tools read.
enum class KeyCode : std::uint8_t {
  None,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  W,
  A,
  S,
  D,
  Space,
  Return,
  Escape,
  // The rest of a hardware keyboard, for typing into interface fields.
  B,
  C,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  T,
  U,
  V,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Backspace,
  Delete,
  Tab,
  Home,
  End,
  F1,  // opens the debug console in development builds
  F2,  // opens the level debug screen in development builds
  Count
};

// The key of a letter ('a'..'z' or 'A'..'Z'), None for anything else.
constexpr KeyCode KeyCodeForLetter(char c) {
  constexpr KeyCode kLetters[26] = {KeyCode::A, KeyCode::B, KeyCode::C, KeyCode::D, KeyCode::E, KeyCode::F, KeyCode::G,
                                    KeyCode::H, KeyCode::I, KeyCode::J, KeyCode::K, KeyCode::L, KeyCode::M, KeyCode::N,
                                    KeyCode::O, KeyCode::P, KeyCode::Q, KeyCode::R, KeyCode::S, KeyCode::T, KeyCode::U,
                                    KeyCode::V, KeyCode::W, KeyCode::X, KeyCode::Y, KeyCode::Z};
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  return KeyCode::None;
}
// The upper-case letter of a letter key, 0 for other keys.
constexpr char LetterOfKey(KeyCode key) {
  for (char c = 'A'; c <= 'Z'; ++c)
    if (KeyCodeForLetter(c) == key) return c;
  return 0;
}
// The key of a digit '0'..'9', None for anything else.
constexpr KeyCode KeyCodeForDigit(char c) {
  if (c < '0' || c > '9') return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
}

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

// What the motion sensors read. Vectors are in the device's frame; acceleration and gravity in
// units of g, rotation rates in radians per second. The attitude is the device's rotation.
struct DeviceMotion {
  glm::vec3 acceleration{0.0f, 0.0f, -1.0f};  // lying flat, screen up
  glm::quat attitude{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 rotationRate{0.0f};
  glm::vec3 rotationRateUnbiased{0.0f};
  glm::vec3 gravity{0.0f, 0.0f, -1.0f};
  glm::vec3 userAcceleration{0.0f};
};

// Raw happenings a backend hands over at the start of a frame, in the order they happened.
struct TouchEvent {
  enum class Kind : std::uint8_t { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  int fingerId = 0;
  glm::vec2 position{0.0f};
};
struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = false;
};
struct MouseButtonEvent {
  MouseButton button = MouseButton::Left;
  bool down = false;
};

struct InputFrame {
  std::vector<TouchEvent> touches;
  std::vector<KeyEvent> keys;
  std::vector<MouseButtonEvent> mouseButtons;
  std::optional<glm::vec2> mousePosition;  // when the pointer moved
  std::optional<DeviceMotion> motion;      // when the sensors read something new
  std::optional<glm::ivec2> screenSize;    // when the input area changed size
  std::string text;                        // characters typed, UTF-8, in order

  void Clear() {
    text.clear();
    touches.clear();
    keys.clear();
    mouseButtons.clear();
    mousePosition.reset();
    motion.reset();
    screenSize.reset();
  }
};

// The device held in landscape facing the player and turned like a steering wheel by
// rollDegrees (positive: clockwise, a right turn): the readings a tilt-steered game expects.
DeviceMotion MotionForRoll(float rollDegrees, float rollRateDegreesPerSecond = 0.0f);

}  // namespace engine::input
