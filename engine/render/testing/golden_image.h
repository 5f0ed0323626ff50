#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/render/image.h"

namespace engine::render::testing {

// How far a picture may stray from its golden: a pixel differs when any channel is off by
// more than `channel`; the images match while at most `maxDifferingShare` of pixels differ.
struct GoldenTolerance {
  int channel = 8;
  double maxDifferingShare = 0.002;
};

struct ImageDiff {
  int differingPixels = 0;
  int maxChannelDelta = 0;
  Image diff;  // differing pixels red over a faded copy of the expected picture
};

// Gives the current world's render system an offscreen OpenGL backend (kept if it has one).
// False where EGL gives no OpenGL; the test then skips (see SKIP_WITHOUT_GL).
bool UseOffscreenGl();
// Sets the world's screen size, runs one frame and reads back what it drew.
std::optional<Image> RenderFrame(World& world, int width, int height);
// Per-pixel comparison; images of different sizes differ everywhere.
ImageDiff Compare(const Image& actual, const Image& expected, int channelTolerance);
// Compares with the committed PNG at goldenPath (relative to the source folder). On a mismatch
// writes <name>.actual.png and <name>.diff.png into the build's golden/ folder and says where.
// With GOLDEN_UPDATE=1 in the environment it writes the golden instead (review it, then commit).
::testing::AssertionResult MatchesGolden(const Image& actual, const std::string& goldenPath,
                                         const GoldenTolerance& tolerance = {});

}  // namespace engine::render::testing

#define SKIP_WITHOUT_GL()                                                                                    \
  do {                                                                                                       \
    if (!::engine::render::testing::UseOffscreenGl()) GTEST_SKIP() << "no offscreen OpenGL on this machine"; \
  } while (0)
