/*
 * Owns the SDL session, one window and its OpenGL context, from Open to the destructor. Each frame
 * PumpEvents drains SDL's queue, passes focus and pause changes to Application, then hands every
 * event to the listeners in the order they were added. Present swaps the buffers once the frame is
 * drawn.
 */
#include "engine/window/window.h"

#include <cstdlib>
#include <SDL2/SDL.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/window/native_event.h"

namespace engine::window {

bool IsInvisibleDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogWarning(std::string("[Window] no display: ") + SDL_GetError());
    return nullptr;
  }
  // With a stale or unreachable DISPLAY / WAYLAND_DISPLAY SDL falls back to a driver that shows
  // nothing: a window there is one nobody can see, so take it as no display at all.
  // Asked for by name (SDL_VIDEODRIVER=offscreen, as the window tests do), it is a choice, not a fallback.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // An invisible driver passes only if the variable names exactly that driver: "offscreen" is
  // refused when the variable is unset and accepted when it is set to "offscreen".
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !driver || (IsInvisibleDriver(driver) && !(asked && std::string_view(asked) == driver))) {
    Debug::LogWarning(std::string("[Window] no usable display (SDL could only use its '") + (driver ? driver : "none") +
                      "' video driver)");
    SDL_Quit();
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!w) {
    // The error text is read before the cleanup, since further SDL calls may change it.
    Debug::LogWarning(std::string("[Window] cannot create a window: ") + SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    Debug::LogWarning(std::string("[Window] no OpenGL context: ") + SDL_GetError());
    SDL_DestroyWindow(w);
    SDL_Quit();
    return nullptr;
  }
  // Acts on the current context, which SDL_GL_CreateContext has just set. With 1, swaps wait for
  // the display's vertical refresh.
  SDL_GL_SetSwapInterval(1);
  // The constructor is private, so make_unique cannot reach it. Once the handles are stored below,
  // the destructor releases them.
  auto win = std::unique_ptr<Window>(new Window());
  win->_window = w;
  win->_context = ctx;
  win->_width = width;
  win->_height = height;
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w), &dpi, nullptr, nullptr) == 0) win->_dpi = dpi;
  return win;
}

// The context goes before its window, and SDL_Quit comes last because it shuts down SDL for the
// whole process.
Window::~Window() {
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
  SDL_Quit();
}

bool Window::PumpEvents() {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // The loop keeps draining after a quit, and listeners see that event too. The flag is local,
      // so only the call that meets the quit returns false.
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::NotifyFocus(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::NotifyFocus(false);
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::NotifyPause(true);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::NotifyPause(false);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          _width = e.window.data1;
          _height = e.window.data2;
        }
        break;
      default: break;
    }
    // Wraps e by reference, so a listener must not keep it after returning. Listeners must not be
    // added or removed during this loop either.
    const NativeEvent native(e);
    for (const Listener& l : _listeners) l.fn(native);
  }
  return open;
}

int Window::AddEventListener(std::function<void(const NativeEvent&)> listener) {
  // Ids start at 1, which leaves 0 to mean that an empty function was refused.
  if (!listener) return 0;
  _listeners.push_back({_nextListenerId, std::move(listener)});
  return _nextListenerId++;
}

void Window::RemoveEventListener(int id) {
  std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void Window::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window)); }

std::pair<int, int> Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
  return {w, h};
}

}  // namespace engine::window
