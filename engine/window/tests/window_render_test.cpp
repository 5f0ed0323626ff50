#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/screen.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/testing/world_fixture.h"
#include "engine/window/window.h"
#include "engine/core/world.h"

using namespace engine;
using namespace engine::render;
namespace golden = engine::render::testing;

namespace {

class WindowRenderTest : public engine::testing::WorldFixture {};

// Mesa's GL driver keeps state in its globals that it does not free when SDL unloads it with the
// window; once unloaded, LeakSanitizer reports that state as leaked and cannot name the library,
// so no suppression can match it. Pinned, the driver stays loaded for the process and its state
// stays reachable.
void KeepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// SDL's offscreen video driver gives a window with a real GL context and no display, so the
// windowed path (the window's framebuffer, its read-back) runs in CI too.
TEST_F(WindowRenderTest, TheWindowShowsWhatTheHeadlessRendererDraws) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto window = window::Window::Open("test", 320, 180);
  if (!window) GTEST_SKIP() << "no window on this machine, not even an offscreen one";
  {
    auto gl = GlRenderBackend::CreateForCurrentContext([&] { return window->DrawableSize(); });
    ASSERT_NE(gl, nullptr);
    World::Current().GetExtension<RenderSystem>().SetBackend(std::move(gl));
  }
  EXPECT_NE(World::Current().GetExtension<RenderSystem>().GraphicsRenderer(), "-");
  render_test::BuildStreetScene();
  auto image = golden::RenderFrame(*world, 320, 180);
  window->Present();
  KeepGlDriversLoaded();
  World::Current().GetExtension<RenderSystem>().SetBackend(nullptr);  // before the window's context goes
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 320);
  EXPECT_TRUE(golden::MatchesGolden(*image, "engine/render/tests/golden/street_scene.png"));
}

}  // namespace
