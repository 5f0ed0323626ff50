/*
 * Checks one press and release of the handle: the alpha follows the hold, a held brake value does
 * not move, a released one returns to zero and a gas value stays.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "vehicle/input/gas_and_brake_slider.h"

namespace vehicle::input {
namespace {

class GasAndBrakeSliderTest : public engine::testing::WorldFixture {};

TEST_F(GasAndBrakeSliderTest, ABrakeValueSpringsBackWhenLetGoAndGasStays) {
  auto* go = engine::GameObject::Create("Slider");
  // Inactive until the references are set, because Start subscribes only when _sliderHandlerCheck
  // is already there.
  go->SetActive(false);
  go->AddComponent<engine::ui::RectTransform>();
  auto* slider = go->AddComponent<engine::ui::Slider>();
  slider->SetMinValue(-1);
  slider->SetMaxValue(1);
  auto* handle = engine::GameObject::Create("Handle", go->GetTransform())->AddComponent<SliderHandlerCheck>();
  auto* group = go->AddComponent<engine::ui::CanvasGroup>();
  auto* gasBrake = go->AddComponent<GasAndBrakeSlider>();
  gasBrake->_slider = slider;
  gasBrake->_sliderHandlerCheck = handle;
  gasBrake->_canvasGroup = group;
  // Differs from the faded 0.3, so that the press shows in the alpha.
  gasBrake->_unFadedAlphaValue = 1;
  go->SetActive(true);
  Frames(1);
  engine::ui::PointerEventData e;
  handle->OnPointerDown(e);
  EXPECT_FLOAT_EQ(1, group->Alpha());
  slider->SetValue(-1);
  Frames(10);
  EXPECT_FLOAT_EQ(-1, gasBrake->GetValue());  // held
  handle->OnPointerUp(e);
  EXPECT_FLOAT_EQ(0.3f, group->Alpha());
  // Twice the time needed: from -1 at 10 units per second the value takes 0.1 s.
  Seconds(0.2);
  EXPECT_FLOAT_EQ(0, gasBrake->GetValue());
  slider->SetValue(0.6f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(0.6f, gasBrake->GetValue());
}

}  // namespace
}  // namespace vehicle::input
