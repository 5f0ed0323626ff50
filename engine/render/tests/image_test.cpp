/*
 * Checks PNG writing and reading, and the picture comparison that golden tests rest on. Both tests
 * use a generated gradient with known values, write into a temporary directory and capture the
 * log, so refusals can be checked by result and by message.
 */
#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "engine/render/testing/golden_image.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;
namespace golden = engine::render::testing;

namespace {

// Red runs with x, green with y and alpha falls with x, so swapped axes or a lost alpha channel
// would show in a round trip. At width 13, x = 6 gives 6 * 255 / 12 = 127. The max keeps a
// one-pixel side from dividing by zero.
Image Gradient(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = static_cast<std::uint8_t>(x * 255 / std::max(w - 1, 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / std::max(h - 1, 1));
      p[2] = 77;
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  return image;
}

TEST(Png, RoundTripsAndRefusesWhatIsNotAPng) {
  engine::testing::TempDir dir;
  engine::testing::LogCapture log;
  const Image image = Gradient(13, 7);
  const std::string path = dir.Str() + "/g.png";
  ASSERT_TRUE(WritePng(path, image));
  auto back = ReadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 13);
  EXPECT_EQ(back->height, 7);
  EXPECT_EQ(back->rgba, image.rgba);

  const std::string bytes = engine::testing::ReadFile(path);
  // Half the bytes keep the PNG signature but lose the end, so this is reported as damaged, unlike
  // the text file, which is no PNG at all.
  engine::testing::WriteFile(dir.Path() / "cut.png", bytes.substr(0, bytes.size() / 2));
  engine::testing::WriteFile(dir.Path() / "text.png", "not an image at all");
  EXPECT_FALSE(ReadPng(dir.Str() + "/cut.png"));
  EXPECT_FALSE(ReadPng(dir.Str() + "/text.png"));
  EXPECT_FALSE(ReadPng(dir.Str() + "/missing.png"));
  EXPECT_TRUE(log.Contains("damaged PNG"));
  EXPECT_TRUE(log.Contains("not a PNG"));
  EXPECT_TRUE(log.Contains("no image at"));
  EXPECT_FALSE(WritePng(dir.Str() + "/no/such/dir/x.png", image));
  EXPECT_FALSE(WritePng(dir.Str() + "/empty.png", Image()));
}

TEST(GoldenImage, CountsPixelsBeyondTheToleranceAndReportsMismatches) {
  const Image expected = Gradient(20, 10);
  Image actual = expected;
  actual.At(3, 4)[1] += 5;     // within 8 levels
  // Flipping the top bit moves a channel by exactly 128 whatever its value, hence the maximum
  // delta expected below.
  actual.At(5, 5)[0] ^= 0x80;  // far off
  const golden::ImageDiff diff = golden::Compare(actual, expected, 8);
  EXPECT_EQ(diff.differingPixels, 1);
  EXPECT_EQ(diff.maxChannelDelta, 128);
  EXPECT_EQ(diff.diff.At(5, 5)[0], 255);
  EXPECT_EQ(diff.diff.At(5, 5)[1], 0);
  // With unequal sizes every pixel of the 20 by 10 expected picture counts as different.
  EXPECT_EQ(golden::Compare(Gradient(4, 4), expected, 8).differingPixels, 200);  // sizes differ

  engine::testing::TempDir dir;
  engine::testing::LogCapture log;
  const std::string goldenPath = dir.Str() + "/sample.png";
  ASSERT_TRUE(WritePng(goldenPath, expected));
  EXPECT_TRUE(golden::MatchesGolden(actual, goldenPath, {8, 0.01}));  // 1 of 200 pixels is 0.5 %
  // The same 0.5 % is now above the allowed 0.1 %, so the match fails and its message names the
  // difference picture.
  const auto failed = golden::MatchesGolden(actual, goldenPath, {8, 0.001});
  EXPECT_FALSE(failed);
  EXPECT_NE(std::string(failed.message()).find("sample.diff.png"), std::string::npos);
  const auto missing = golden::MatchesGolden(actual, dir.Str() + "/none.png");
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("GOLDEN_UPDATE=1"), std::string::npos);
}

}  // namespace
