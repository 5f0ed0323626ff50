/*
 * Checks which post-process volume grades the frame, how its settings are limited, and what the
 * pass does to the pixels. The first tests run world frames and read what the null backend
 * recorded; the later ones need GL, draw with RenderFrame and compare images. Motion blur takes
 * two switches, a value on the volume and a feature in RendererData. That feature state is shared
 * beyond one test's world, so the fixture turns it off after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer_features.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/types.h"
#include "engine/serialization/type_registry.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;
using namespace render_test;
namespace golden = engine::render::testing;

namespace {

class PostProcessTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override { RegisterRenderTypes(); }
  // The features live in RendererData::Shared(), not in the world, so one left on would change the
  // frames of the next test.
  void TearDown() override {
    RendererData::Shared().SetActive(RendererData::kMotionBlur, false);
    RendererData::Shared().SetActive(RendererData::kBlurBackground, false);
  }
  RenderSystem& Render() { return world->GetExtension<RenderSystem>(); }
  // Only for tests that draw with the null backend, since the result of the lookup is dereferenced
  // at once.
  NullRenderBackend& Null() { return *Render().BackendAs<NullRenderBackend>(); }
  static PostProcessVolume* AddVolume(const char* name, PostProcessSettings settings, int priority = 0) {
    auto* volume = GameObject::Create(name)->AddComponent<PostProcessVolume>();
    volume->Settings() = settings;
    volume->SetPriority(priority);
    return volume;
  }
  // Exposure alone is set, so each volume can be told by that one number in what the backend
  // recorded.
  static PostProcessSettings Graded(float exposure) {
    PostProcessSettings s;
    s.exposure = exposure;
    return s;
  }
};

TEST_F(PostProcessTest, OnlyAnEnabledVolumeDrawsAPassAndTheHighestPriorityOneGrades) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(Null().PostProcessPasses(), 0) << "no volume: no pass at all";
  EXPECT_FALSE(Render().PostProcessLastFrame());

  PostProcessVolume* low = AddVolume("Low", Graded(-1.0f), 0);
  PostProcessVolume* high = AddVolume("High", Graded(0.5f), 2);
  PostProcessVolume* tie = AddVolume("Tie", Graded(0.25f), 2);
  Frames(1);
  ASSERT_TRUE(Null().LastPostProcess());
  // High and Tie both have priority 2 and High was added first, so its 0.5 wins over 0.25. The
  // settings are taken from one volume, not mixed.
  EXPECT_FLOAT_EQ(Null().LastPostProcess()->exposure, 0.5f) << "the higher priority, and the first of equal ones";
  EXPECT_EQ(Null().PostProcessPasses(), 1) << "one pass a frame, however many volumes";

  high->SetEnabled(false);
  Frames(1);
  EXPECT_FLOAT_EQ(Null().LastPostProcess()->exposure, 0.25f);
  tie->SetEnabled(false);
  Frames(1);
  EXPECT_FLOAT_EQ(Null().LastPostProcess()->exposure, -1.0f);
  low->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(Null().LastPostProcess()) << "every volume disabled: the pass goes";
  EXPECT_FALSE(Render().PostProcessLastFrame());
  // The counter runs over all frames: one pass with the three volumes, one after High went, one
  // after Tie went, and none for the last frame.
  EXPECT_EQ(Null().PostProcessPasses(), 3);

  GameObject::Destroy(tie->GetGameObject());
  // The component goes with its object, so the pointer is cleared rather than left to be used by
  // mistake.
  tie = nullptr;
  high->SetEnabled(true);
  Frames(2);
  EXPECT_FLOAT_EQ(Null().LastPostProcess()->exposure, 0.5f) << "a destroyed volume is forgotten";
}

TEST_F(PostProcessTest, SettingsOutsideTheirRangesAreHeldToIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    PostProcessSettings given, drawn;
  };
  // The values are exposure, contrast, saturation, vignette and motion blur. The limits are -8 to
  // 8, 0 to 4, 0 to 4, 0 to 1 and 0 to 0.9. A value that is not a number has no nearest limit, so
  // it falls back to neutral: 1 for contrast and saturation, 0 for the rest.
  const std::vector<Case> cases = {
      {{0.5f, 1.2f, 0.4f, 0.3f, 0.5f}, {0.5f, 1.2f, 0.4f, 0.3f, 0.5f}},
      {{20.0f, -1.0f, 9.0f, 2.0f, 1.0f}, {8.0f, 0.0f, 4.0f, 1.0f, 0.9f}},  // a whole previous frame would freeze it
      {{-20.0f, 9.0f, -1.0f, -1.0f, -0.5f}, {-8.0f, 4.0f, 0.0f, 0.0f, 0.0f}},
      {{nan, nan, nan, nan, nan}, {0.0f, 1.0f, 1.0f, 0.0f, 0.0f}},
  };
  AddCamera({0, 0, -5}, {0, 0, 0});
  // With the feature off the blur is drawn as 0 whatever the volume says, and the last column
  // could not be checked.
  RendererData::Shared().SetActive(RendererData::kMotionBlur, true);
  PostProcessVolume* volume = AddVolume("Volume", {});
  for (const Case& c : cases) {
    // Changed in place on the live volume, so the settings have to be read again for each frame.
    volume->Settings() = c.given;
    Frames(1);
    ASSERT_TRUE(Null().LastPostProcess());
    const PostProcessSettings& s = *Null().LastPostProcess();
    EXPECT_FLOAT_EQ(s.exposure, c.drawn.exposure) << c.given.exposure;
    EXPECT_FLOAT_EQ(s.contrast, c.drawn.contrast) << c.given.contrast;
    EXPECT_FLOAT_EQ(s.saturation, c.drawn.saturation) << c.given.saturation;
    EXPECT_FLOAT_EQ(s.vignette, c.drawn.vignette) << c.given.vignette;
    EXPECT_FLOAT_EQ(s.motionBlur, c.drawn.motionBlur) << c.given.motionBlur;
  }
}

// The handler runs before the frame is drawn: the feature it switches counts in that frame.
TEST_F(PostProcessTest, EachCameraAboutToRenderIsAnnouncedBeforeItsFrame) {
  PostProcessSettings blurred;
  blurred.motionBlur = 0.5f;
  AddVolume("Volume", blurred);
  std::vector<std::string> seen;
  // The handler stays subscribed as long as `sub` holds it. It switches the feature on from inside
  // the announcement, which tells whether the frame's settings are taken before or after it.
  Subscription sub = Render().BeginCameraRendering().SubscribeScoped([&](camera::Camera* cam) {
    seen.push_back(cam->GetGameObject()->Name());
    RendererData::Shared().SetActive(RendererData::kMotionBlur, true);
  });
  Frames(2);
  EXPECT_TRUE(seen.empty()) << "no camera, nothing announced";
  // The backend gets the volume's settings even without a camera; only the announcement needs one.
  EXPECT_FLOAT_EQ(Null().LastPostProcess()->motionBlur, 0.0f) << "the volume's blur needs the feature";

  AddCamera({0, 0, -5}, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(seen, std::vector<std::string>{"Main Camera"});
  EXPECT_FLOAT_EQ(Null().LastPostProcess()->motionBlur, 0.5f);
  // Both steps are needed: with the handler still subscribed, the next frame would switch the
  // feature on again.
  RendererData::Shared().SetActive(RendererData::kMotionBlur, false);
  sub.Reset();
  Frames(1);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(Null().LastPostProcess()->motionBlur, 0.0f);
}

TEST_F(PostProcessTest, AVolumeLoadsFromContentDisabledOrNot) {
  // Content names a component by this string. The entry is there because SetUp registered the
  // render types.
  const auto* entry = serialization::TypeRegistry::Instance().Find("Engine.Render.PostProcessVolume");
  ASSERT_TRUE(entry);
  // `made` owns the component and `volume` only points into it, so `made` has to outlive the
  // checks.
  auto made = entry->create();
  auto* volume = dynamic_cast<PostProcessVolume*>(made.get());
  ASSERT_TRUE(volume);
  entry->read(*volume, serialization::Json::parse(R"({"priority": 3, "exposure": 0.25, "contrast": 1.1,
                                                        "saturation": 1.2, "vignette": 0.3, "motionBlur": 0.4})"));
  EXPECT_EQ(volume->Priority(), 3);
  EXPECT_FLOAT_EQ(volume->Settings().exposure, 0.25f);
  EXPECT_FLOAT_EQ(volume->Settings().contrast, 1.1f);
  EXPECT_FLOAT_EQ(volume->Settings().saturation, 1.2f);
  EXPECT_FLOAT_EQ(volume->Settings().vignette, 0.3f);
  EXPECT_FLOAT_EQ(volume->Settings().motionBlur, 0.4f);
}

double MeanSaturation(const Image& image) {
  double sum = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.At(x, y);
      // The spread between the strongest and weakest channel, from 0 for any grey to 255. A pixel
      // of 200, 150, 100 counts 100.
      sum += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
    }
  return sum / (image.width * image.height);
}

TEST_F(PostProcessTest, TheGradingPassChangesThePictureAndANeutralOrDisabledVolumeKeepsIt) {
  SKIP_WITHOUT_GL();
  BuildStreetScene();
  auto plain = golden::RenderFrame(*world, 320, 180);
  ASSERT_TRUE(plain);

  PostProcessVolume* neutral = AddVolume("Neutral", {});
  auto kept = golden::RenderFrame(*world, 320, 180);
  ASSERT_TRUE(kept);
  EXPECT_LE(golden::Compare(*kept, *plain, 1).differingPixels, 0) << "neutral grading is a plain copy";
  // At half the resolution the world is stretched over the whole picture, as without a volume
  // (edges filter a little differently from the plain copy's).
  world->GetExtension<RenderPipelineSettings>().renderScale = 0.5f;
  auto halfKept = golden::RenderFrame(*world, 320, 180);
  // Stays off from here on, so the graded volume added later is the only one at work.
  neutral->SetEnabled(false);
  auto halfPlain = golden::RenderFrame(*world, 320, 180);
  ASSERT_TRUE(halfKept && halfPlain);
  const golden::ImageDiff half = golden::Compare(*halfKept, *halfPlain, 3);
  // Three in a hundred of 57600 pixels, so up to 1727 may differ along the edges.
  EXPECT_LT(half.differingPixels, 320 * 180 * 3 / 100) << "largest difference " << half.maxChannelDelta;
  // Put back before the graded frame, since `plain` and the stored picture are at full scale.
  world->GetExtension<RenderPipelineSettings>().renderScale = 1.0f;

  PostProcessSettings grade;
  grade.exposure = 0.3f;
  grade.contrast = 1.25f;
  grade.saturation = 0.35f;
  grade.vignette = 0.7f;
  PostProcessVolume* graded = AddVolume("Graded", grade);
  auto image = golden::RenderFrame(*world, 320, 180);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "engine/render/tests/golden/street_scene_graded.png"));
  // Saturation at 0.35 narrows the spread between channels while contrast at 1.25 can widen it
  // again, so the limit of 0.6 leaves some room.
  EXPECT_LT(MeanSaturation(*image), MeanSaturation(*plain) * 0.6) << "colours washed out";
  // The vignette darkens the corner more than the middle.
  const auto luma = [](const Image& i, int x, int y) { return i.At(x, y)[0] + i.At(x, y)[1] + i.At(x, y)[2]; };
  // The exposure was raised, which by itself would brighten the corner, so the drop has to come
  // from elsewhere in the grading.
  EXPECT_LT(luma(*image, 2, 2), luma(*plain, 2, 2) * 0.75);

  graded->SetEnabled(false);
  auto again = golden::RenderFrame(*world, 320, 180);
  ASSERT_TRUE(again);
  // Compared byte for byte with the first frame, so nothing of the grading or the half scale may
  // linger.
  EXPECT_EQ(again->rgba, plain->rgba) << "a disabled volume draws nothing";
}

TEST_F(PostProcessTest, GradingStillShowsUnderTheBackgroundBlur) {
  SKIP_WITHOUT_GL();
  BuildStreetScene();
  RendererData::Shared().SetActive(RendererData::kBlurBackground, true);
  auto blurred = golden::RenderFrame(*world, 160, 90);
  ASSERT_TRUE(blurred);
  PostProcessSettings grey;
  grey.saturation = 0.0f;
  AddVolume("Grey", grey);
  auto both = golden::RenderFrame(*world, 160, 90);
  ASSERT_TRUE(both);
  // Shows that the blurred scene has colour to lose; without this, a scene already grey would pass
  // the next check too.
  EXPECT_GT(MeanSaturation(*blurred), 10.0);
  // A saturation of 0 should leave nearly no spread, and the margin of 2 allows for rounding.
  EXPECT_LT(MeanSaturation(*both), 2.0) << "blurred and graded, not one instead of the other";
}

// A white post that jumps sideways each frame against the sky: with motion blur its last place
// still shows faintly; without, and after a pause of the blur, it does not.
TEST_F(PostProcessTest, MotionBlurKeepsAShareOfThePreviousFramesOnlyWhileTheFeatureIsOn) {
  SKIP_WITHOUT_GL();
  AddCamera({0, 0, -6}, {0, 0, 0});
  AddSun({0, 0, 0});  // shining along +z, onto the post's face
  // The post is 10 units tall and crosses the middle row, the one row the helpers read.
  Renderer* post = AddShape("Post", Mesh::Box({0.6f, 10, 0.6f}), {-2, 0, 0}, Color(1, 1, 1));
  PostProcessSettings settings;
  settings.motionBlur = 0.5f;
  AddVolume("Blur", settings);
  auto at = [&](float x) { post->GetTransform()->SetPosition({x, 0, 0}); };
  auto red = [](const Image& image, int column) { return static_cast<int>(image.At(column, 45)[0]); };
  // Gives the first of equally bright columns, as only a strictly brighter one replaces it.
  auto brightest = [&](const Image& image) {
    int best = 0;
    for (int x = 0; x < image.width; ++x)
      if (red(image, x) > red(image, best)) best = x;
    return best;
  };

  auto lit = golden::RenderFrame(*world, 160, 90);  // the feature is off: no blending yet
  ASSERT_TRUE(lit);
  const int left = brightest(*lit);
  at(2);
  auto sharp = golden::RenderFrame(*world, 160, 90);
  ASSERT_TRUE(sharp);
  const int right = brightest(*sharp);
  // The two places must be well apart, or the post would cover both columns at once.
  ASSERT_GT(std::abs(right - left), 30);
  // Both values are measured in the same unblurred frame: one column on the post, and the column
  // where the post will stand next, still showing sky.
  const int white = red(*lit, left), sky = red(*lit, right);
  // The checks below allow 8 either way. A quarter of a difference over 100 is more than 25, so
  // the shares of white and sky cannot be confused.
  ASSERT_GT(white - sky, 100);
  EXPECT_NEAR(red(*sharp, left), sky, 3) << "without the feature the old place is gone";

  RendererData::Shared().SetActive(RendererData::kMotionBlur, true);
  at(-2);
  // The volume has asked for blur since the start, but with the feature off no earlier frame may
  // have been kept for blending.
  auto first = golden::RenderFrame(*world, 160, 90);
  EXPECT_NEAR(red(*first, right), sky, 3) << "the first blurred frame keeps nothing from before the blur";
  EXPECT_NEAR(red(*first, left), white, 3);
  at(2);
  auto second = golden::RenderFrame(*world, 160, 90);
  // With white 240 and sky 100, both columns come to 170: half of the new frame and half of the
  // one before.
  EXPECT_NEAR(red(*second, left), (white + sky) / 2, 8) << "half of the previous frame stays";
  EXPECT_NEAR(red(*second, right), (white + sky) / 2, 8);
  at(-2);
  auto third = golden::RenderFrame(*world, 160, 90);
  // The blend takes in the previous blended frame, not the bare one. With the same numbers the
  // right column is half of 100 and half of 170, which is 135, and the left is half of 240 and
  // half of 170, which is 205. This holds only if each RenderFrame call advances the blur by one
  // frame.
  EXPECT_NEAR(red(*third, right), (white + 3 * sky) / 4, 8);
  EXPECT_NEAR(red(*third, left), (3 * white + sky) / 4, 8) << "the trail builds over the frames";

  RendererData::Shared().SetActive(RendererData::kMotionBlur, false);
  at(2);
  auto off = golden::RenderFrame(*world, 160, 90);
  EXPECT_NEAR(red(*off, left), sky, 3);
  RendererData::Shared().SetActive(RendererData::kMotionBlur, true);
  // The post has not moved since the last frame. Had the third frame been kept over the pause, the
  // left column would be pulled from 100 to about 152 in the example above.
  auto resumed = golden::RenderFrame(*world, 160, 90);
  EXPECT_NEAR(red(*resumed, left), sky, 3) << "frames blurred before the pause are not blended in again";
  EXPECT_NEAR(red(*resumed, right), white, 3);
}

}  // namespace
