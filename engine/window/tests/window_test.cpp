#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/testing/world_fixture.h"
#include "engine/window/window.h"

using namespace engine;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (_old) setenv(_name, _old->c_str(), 1);
    else unsetenv(_name);
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

}  // namespace

// A display variable that points at nothing must not give an invisible window.
TEST(Window, AStaleDisplayGivesNoWindowAndSaysWhy) {
  ScopedEnv x11("DISPLAY", ":97");
  ScopedEnv wayland("WAYLAND_DISPLAY", "no-such-wayland-display");
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  engine::testing::LogCapture log;
  EXPECT_EQ(window::Window::Open("test", 64, 64), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Warning, "[Window] no"));
}

TEST(Window, OnlyDriversThatShowNothingCountAsInvisible) {
  for (const char* invisible : {"offscreen", "dummy"}) EXPECT_TRUE(window::IsInvisibleDriver(invisible)) << invisible;
  for (const char* visible : {"x11", "wayland", "KMSDRM"}) EXPECT_FALSE(window::IsInvisibleDriver(visible)) << visible;
}
