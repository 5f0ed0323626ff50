#pragma once

namespace engine {

class World;
namespace window {
class Window;
}

// What the engine systems of a world run on.
struct EngineOptions {
  // The desktop window whose backends the systems use (SDL input, the sound device, OpenGL in
  // the window's context, its dpi); none runs headless: null rendering, silent audio, scripted
  // input.
  window::Window* window = nullptr;
  // Headless only: draw offscreen (OpenGL through EGL, for screenshots) instead of not at all.
  bool offscreenRendering = false;
};

// Makes the engine systems of a world and picks their backends, in one place, and registers
// the engine's types. The game and the test fixture both start a world with it. A new engine
// system gets its own Start... step in start_engine.cpp, which makes it
// (world.GetExtension<T>()) and chooses its backend from the options.
void StartEngine(World& world, const EngineOptions& options = {});

}  // namespace engine
