/*
 * Renders a frame offscreen and checks it against a stored PNG. A test calls UseOffscreenGl first,
 * then RenderFrame, then MatchesGolden, which loads the golden, has Compare count the differing
 * pixels and turns their share into a pass or a failure message. In update mode the comparison is
 * skipped and the golden is written.
 */
#include "engine/render/testing/golden_image.h"

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/screen.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

namespace engine::render::testing {

bool UseOffscreenGl() {
  RenderSystem& system = World::Current().GetExtension<RenderSystem>();
  if (system.BackendAs<GlRenderBackend>()) return true;
  auto gl = GlRenderBackend::CreateOffscreen();
  if (!gl) return false;
  system.SetBackend(std::move(gl));
  return true;
}

std::optional<Image> RenderFrame(World& world, int width, int height) {
  Screen::SetResolution(width, height);
  // A fixed step advances the world by the same time in each run. The pixels are read from the
  // current world, so world has to be that one.
  world.Step(1.0f / 60.0f);
  return World::Current().GetExtension<RenderSystem>().ReadPixels();
}

ImageDiff Compare(const Image& actual, const Image& expected, int channelTolerance) {
  ImageDiff out;
  if (actual.width != expected.width || actual.height != expected.height) {
    // Counts every pixel of the larger picture, so the share is at least 1; the diff image stays
    // empty.
    out.differingPixels = std::max(actual.width * actual.height, expected.width * expected.height);
    out.maxChannelDelta = 255;
    return out;
  }
  out.diff = Image(expected.width, expected.height);
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x) {
      const std::uint8_t* a = actual.At(x, y);
      const std::uint8_t* e = expected.At(x, y);
      int delta = 0;
      // The worst of the four channels decides, alpha included.
      for (int c = 0; c < 4; ++c) delta = std::max(delta, std::abs(int(a[c]) - int(e[c])));
      out.maxChannelDelta = std::max(out.maxChannelDelta, delta);
      std::uint8_t* d = out.diff.At(x, y);
      if (delta > channelTolerance) {
        ++out.differingPixels;
        d[0] = 255, d[1] = 0, d[2] = 0;
      } else {
        // A quarter of the mean brightness plus 160 gives greys from 160 to 223, pale enough for
        // the red to stand out.
        const auto grey = static_cast<std::uint8_t>((e[0] + e[1] + e[2]) / 12 + 160);
        d[0] = d[1] = d[2] = grey;
      }
      d[3] = 255;
    }
  return out;
}

::testing::AssertionResult MatchesGolden(const Image& actual, const std::string& goldenPath,
                                         const GoldenTolerance& tolerance) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(engine::testing::SourceDir()) / goldenPath;
  const fs::path outDir = GOLDEN_OUTPUT_DIR;
  const std::string stem = golden.stem().string();
  // Handled before the golden is read, so a first golden can be made where none exists.
  if (const char* update = std::getenv("GOLDEN_UPDATE"); update && std::string(update) == "1") {
    fs::create_directories(golden.parent_path());
    if (!WritePng(golden.string(), actual)) return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess() << "wrote " << golden;
  }
  // With an error code, a folder that cannot be made does not throw here.
  std::error_code ec;
  fs::create_directories(outDir, ec);
  const fs::path actualPath = outDir / (stem + ".actual.png");
  const std::optional<Image> expected = ReadPng(golden.string());
  // A missing golden fails the test, and the picture is saved so it can be looked at.
  if (!expected) {
    WritePng(actualPath.string(), actual);
    return ::testing::AssertionFailure() << "no golden image at " << golden << "; this run drew " << actualPath
                                         << " (run with GOLDEN_UPDATE=1 to make it the golden)";
  }
  const ImageDiff diff = Compare(actual, *expected, tolerance.channel);
  // The floor of 1 avoids dividing by zero for an empty golden. At 640 x 480 the default share of
  // 0.002 lets 614 pixels differ.
  const double share = static_cast<double>(diff.differingPixels) / std::max(1, expected->width * expected->height);
  if (share <= tolerance.maxDifferingShare) return ::testing::AssertionSuccess();
  WritePng(actualPath.string(), actual);
  const fs::path diffPath = outDir / (stem + ".diff.png");
  // Pictures of different sizes have no diff image to write.
  if (!diff.diff.IsEmpty()) WritePng(diffPath.string(), diff.diff);
  return ::testing::AssertionFailure() << fmt::format(
             "{} differs from its golden: {} pixels ({:.3f}%) beyond {} levels, largest difference {}; "
             "size {}x{} against {}x{}; wrote {} and {}",
             goldenPath, diff.differingPixels, share * 100.0, tolerance.channel, diff.maxChannelDelta, actual.width,
             actual.height, expected->width, expected->height, actualPath.string(), diffPath.string());
}

}  // namespace engine::render::testing
