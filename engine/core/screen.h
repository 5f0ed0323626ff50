#pragma once

namespace engine {

// The size of the game's screen in pixels, one per world: the window (or the scripted input
// of a test) sets it, cameras and input read it. 1920x1080 until set.
class Screen {
 public:
  [[nodiscard]] static int Width();
  [[nodiscard]] static int Height();
  static void SetResolution(int width, int height);
};

}  // namespace engine
