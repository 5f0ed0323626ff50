#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::window {

// One event as the platform layer delivered it. Only code written against that layer (the SDL
// input backend) looks inside, through engine/window/native_event.h.
class NativeEvent;

// SDL video drivers that draw to no screen a person can see.
[[nodiscard]] bool IsInvisibleDriver(std::string_view driver);

// The desktop window: an SDL2 window with an OpenGL context. Pumps the platform's events
// into the engine (quit, focus, pause) once a frame and presents what was drawn.
class Window {
 public:
  // Null (with a log line) when no usable display or no OpenGL context can be had.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events; false once the user closed the window.
  bool PumpEvents();
  // Every pumped event is also handed to the listeners (input reads pointer, keys and size
  // there), so the window stays unaware of who reads it. The id removes the listener.
  int AddEventListener(std::function<void(const NativeEvent&)> listener);
  void RemoveEventListener(int id);
  // Shows the frame the renderer drew into the window's framebuffer.
  void Present();
  // The framebuffer's size in pixels (larger than the window's on a high-dpi screen).
  [[nodiscard]] std::pair<int, int> DrawableSize() const;
  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Height() const { return _height; }
  // The display's dots per inch, or none when the platform cannot tell.
  [[nodiscard]] float Dpi() const { return _dpi; }

 private:
  Window() = default;
  void* _window = nullptr;
  void* _context = nullptr;
  int _width = 0;
  int _height = 0;
  float _dpi = 0.0f;
  struct Listener {
    int id;
    std::function<void(const NativeEvent&)> fn;
  };
  std::vector<Listener> _listeners;
  int _nextListenerId = 1;
};

}  // namespace engine::window
