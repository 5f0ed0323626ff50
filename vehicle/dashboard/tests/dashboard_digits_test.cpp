#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/graphic.h"
#include "vehicle/dashboard/dashboard_digits.h"

namespace vehicle::dashboard {
namespace {

class DashboardDigitsTest : public engine::testing::WorldFixture {
 protected:
  DashboardDigitsTest() {
    auto* display = engine::GameObject::Create("Display_Speed");
    label = display->AddComponent<engine::ui::Text>();
    digits = display->AddComponent<DashboardDigits>();
    digits->text = label;
    for (int i = 0; i < 3; ++i) {
      auto* digit = engine::GameObject::Create("Digit");
      digit->GetTransform()->SetParent(display->GetTransform());
      renderers.push_back(digit->AddComponent<engine::render::Renderer>());
      digits->digits.emplace_back(renderers.back());
    }
  }
  // What each renderer shows, as the character whose picture it holds ('?' for none of them).
  std::string Shown() const {
    std::string out;
    for (auto* r : renderers) {
      char c = '?';
      for (char candidate : std::string(" 0123456789RN-"))
        if (r->GetMesh() == DashboardDigits::Glyph(candidate)) c = candidate;
      out += c;
    }
    return out;
  }

  engine::ui::Text* label = nullptr;
  DashboardDigits* digits = nullptr;
  std::vector<engine::render::Renderer*> renderers;
};

// The number stands to the right; unused places and characters without a picture stay blank;
// a number longer than the places shows its last characters.
TEST_F(DashboardDigitsTest, TheLabelsCharactersGoRightAlignedOntoTheDigits) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {{"123", "123"}, {"7", "  7"}, {"N", "  N"}, {"R", "  R"}, {"", "   "}, {"4x", " 4 "}, {"1234", "234"}};
  for (const auto& c : cases) {
    label->SetText(c.text);
    Frames(1);
    EXPECT_EQ(Shown(), c.shown) << c.text;
  }
}

TEST(DashboardGlyphTest, EachCharacterHasItsOwnPictureAndUnknownOnesAreBlank) {
  EXPECT_NE(DashboardDigits::Glyph('1'), DashboardDigits::Glyph('7'));
  EXPECT_NE(DashboardDigits::Glyph('8'), DashboardDigits::Glyph('0'));
  EXPECT_TRUE(DashboardDigits::Glyph(' ')->Vertices().empty());
  EXPECT_EQ(DashboardDigits::Glyph('x'), DashboardDigits::Glyph(' '));
  EXPECT_EQ(DashboardDigits::Glyph(static_cast<char>(0xC3)), DashboardDigits::Glyph(' '));
  // An eight lights every segment: more triangles than a one.
  EXPECT_GT(DashboardDigits::Glyph('8')->Indices().size(), DashboardDigits::Glyph('1')->Indices().size());
}

}  // namespace
}  // namespace vehicle::dashboard
