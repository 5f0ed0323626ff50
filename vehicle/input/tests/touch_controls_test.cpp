#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/types.h"
#include "engine/vehiclekit/types.h"
#include "engine/vehiclekit/vehicle_input.h"
#include "vehicle/input/control_widgets.h"
#include "vehicle/input/types.h"
#include "vehicle/input/vehicle_input_provider.h"

namespace vehicle::input {
namespace {

using engine::Vector2;
using engine::input::ScriptedInputBackend;
using CT = ControllerType;

// What the car reads from the controls: the kit's input handler over every provider.
struct CarInput {
  float throttle, brake, steering;
};

// The committed touch controls on a 1280x720 screen with an event system, as a race shows
// them; touches come from the script.
class TouchControlsTest : public engine::testing::WorldFixture {
 protected:
  TouchControlsTest() {
    engine::render::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    engine::vehiclekit::RegisterVehicleKitTypes();
    RegisterInputTypes();
    engine::Screen::SetResolution(1280, 720);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    std::string error;
    prefab =
        engine::assets::Prefab::LoadFile(engine::testing::SourceDir() + "/content/controls/TouchControls.json", &error);
    EXPECT_TRUE(prefab) << error;
  }

  // A fresh copy of the controls showing the scheme.
  void Show(CT scheme) {
    if (controls) engine::Object::Destroy(controls);
    settings = std::make_shared<LocalVehicleControlSettings>();
    settings->currentController = scheme;
    controls = prefab->InstantiateTemplate();
    provider = controls->GetComponent<MobileVehicleInputProviderForPrototype>();
    provider->SetControlData(settings);
    controls->SetActive(true);
    Frames(1);
  }
  engine::GameObject* Widget(const std::string& path) const {
    engine::Transform* t = controls->GetTransform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetGameObject() : nullptr;
  }
  // The widget's rectangle on the screen, in screen pixels.
  engine::ui::Rect ScreenRect(const std::string& path) const {
    auto* rect = Widget(path)->GetComponent<engine::ui::RectTransform>();
    const float scale = engine::ui::RectTransformUtility::ScaleOf(rect);
    const engine::ui::Rect r = rect->CanvasRect();
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
  }
  // A point of the widget: (0, 0) its lower-left corner, (1, 1) its upper-right.
  Vector2 At(const std::string& path, Vector2 fraction = Vector2(0.5f)) const {
    const engine::ui::Rect r = ScreenRect(path);
    return r.min() + r.size() * fraction;
  }
  CarInput Car() {
    engine::vehiclekit::VehicleInputHandler car;
    car.Poll();
    return {car.Throttle(), car.Brake(), car.Steering()};
  }
  static ScriptedInputBackend& Script() { return ScriptedInputBackend::Current(); }
  static std::int64_t Next() { return ScriptedInputBackend::NextFrame(); }

  std::unique_ptr<engine::assets::Prefab> prefab;
  engine::GameObject* controls = nullptr;
  MobileVehicleInputProviderForPrototype* provider = nullptr;
  std::shared_ptr<LocalVehicleControlSettings> settings;
};

void ExpectInput(const CarInput& actual, const CarInput& expected, const char* when) {
  SCOPED_TRACE(when);
  EXPECT_NEAR(actual.throttle, expected.throttle, 1e-4f);
  EXPECT_NEAR(actual.brake, expected.brake, 1e-4f);
  EXPECT_NEAR(actual.steering, expected.steering, 1e-4f);
}

// A press on a widget of a scheme: what the car gets while it is held and once it lifts.
struct PressCase {
  CT scheme;
  const char* widget;
  Vector2 at;  // fraction of the widget's rectangle
  CarInput held, lifted;
};

TEST_F(TouchControlsTest, APressOnEachSchemesWidgetsDrivesTheCar) {
  const Vector2 mid(0.5f);
  const Vector2 top(0.5f, 1.0f), bottom(0.5f, 0.05f), clearOfArrows(0.5f, 0.9f);
  const PressCase cases[] = {
      {CT::ManualArrows, "Button_Throttle", mid, {1, 0, 0}, {0, 0, 0}},
      {CT::ManualArrows, "Button_Brake", mid, {0, 1, 0}, {0, 0, 0}},
      {CT::ManualArrows, "Button_SteerLeft", mid, {0, 0, -1}, {0, 0, 0}},
      {CT::ManualArrows, "Button_SteerRight", mid, {0, 0, 1}, {0, 0, 0}},
      {CT::AutoGasArrows, "Button_Brake", mid, {0, 1, 0}, {1, 0, 0}},
      {CT::AutoGasArrows, "Button_SteerLeft", mid, {1, 0, -1}, {1, 0, 0}},
      {CT::AutoGasArrows2, "Button_FullScreenBrake", clearOfArrows, {0, 1, 0}, {1, 0, 0}},
      {CT::AutoGasArrows2, "Button_SteerRight", mid, {1, 0, 1}, {1, 0, 0}},
      {CT::AutoGasGyro2, "Button_FullScreenBrake", clearOfArrows, {0, 1, 0}, {1, 0, 0}},
      {CT::ManualGyro2, "Button_Throttle", mid, {1, 0, 0}, {0, 0, 0}},  // over the screen-wide brake
      {CT::ManualGyro2, "Button_FullScreenBrake", clearOfArrows, {0, 1, 0}, {0, 0, 0}},
      // The pad's lever stays where the finger left it; its brake lets go with the finger.
      {CT::SliderArrows, "GasBrakePad", top, {1, 0, 0}, {1, 0, 0}},
      {CT::SliderArrows, "GasBrakePad", bottom, {0, 1, 0}, {0, 0, 0}},
      {CT::SliderArrows, "Button_SteerLeft", mid, {0, 0, -1}, {0, 0, 0}},
      {CT::SliderGyro, "GasBrakePad", mid, {0.5f, 0, 0}, {0.5f, 0, 0}},
      {CT::ManualSwerve, "Button_Throttle", mid, {1, 0, 0}, {0, 0, 0}},
      {CT::ManualSwerve, "Button_Brake", mid, {0, 1, 0}, {0, 0, 0}},
      {CT::AutoGasSwerve, "Button_Brake", mid, {0, 1, 0}, {1, 0, 0}},
      {CT::AutoGasArrows3, "Button_SteerRight", mid, {1, 0, 1}, {1, 0, 0}},
      {CT::AutoGasArrows3, "Button_SteerLeft", mid, {1, 0, -1}, {1, 0, 0}},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(std::string(inputtypes::ToString(c.scheme)) + " " + c.widget);
    Show(c.scheme);
    engine::GameObject* widget = Widget(c.widget);
    ASSERT_TRUE(widget->ActiveInHierarchy());
    const engine::ui::Rect onScreen = ScreenRect(c.widget);
    EXPECT_TRUE(onScreen.xMin() >= 0 && onScreen.yMin() >= 0 && onScreen.xMax() <= 1280 && onScreen.yMax() <= 720);
    const Vector2 point = At(c.widget, c.at);
    EXPECT_EQ(engine::ui::EventSystem::RaycastTop(point), widget);  // nothing of the scheme lies over it
    Script().TouchDown(Next(), 1, point);
    Frames(2);
    ExpectInput(Car(), c.held, "held");
    Script().TouchUp(Next(), 1, point);
    Frames(2);
    ExpectInput(Car(), c.lifted, "lifted");
  }
}

TEST_F(TouchControlsTest, TwoFingersOnGasAndSwerveAreEachTheirOwn) {
  Show(CT::ManualSwerve);
  SwerveSlider* swerve = provider->steeringSwerveSlider.Get();
  const Vector2 gas = At("Button_Throttle");
  const Vector2 steer = At("SwerveSlider");
  Script().TouchDown(Next(), 4, gas);
  Script().TouchDown(Next(), 9, steer);
  Frames(1);
  // The track shows under the finger.
  const engine::ui::Rect track = ScreenRect("SwerveSlider/SliderArea");
  EXPECT_NEAR(track.center().x, steer.x, 1.0f);
  EXPECT_NEAR(track.center().y, steer.y, 1.0f);
  Script().TouchMove(Next(), 9, steer + Vector2(300, 0));
  Seconds(1);
  ExpectInput(Car(), {1, 0, 1}, "both held");

  Script().TouchUp(Next(), 4, gas);
  Frames(2);
  ExpectInput(Car(), {0, 0, 1}, "the gas finger lifted");
  Script().TouchUp(Next(), 9, steer + Vector2(300, 0));
  EXPECT_TRUE(FramesUntil([&] { return !swerve->sliderArea->GetGameObject()->ActiveSelf(); }, 120));
  ExpectInput(Car(), {0, 0, 0}, "both lifted");
}

TEST_F(TouchControlsTest, APressOutsideEveryWidgetDoesNothing) {
  Show(CT::ManualArrows);
  const Vector2 sky(640, 600);
  EXPECT_EQ(engine::ui::EventSystem::RaycastTop(sky), nullptr);
  Script().TouchDown(Next(), 0, sky);
  Frames(2);
  EXPECT_FALSE(engine::ui::EventSystem::Current()->IsPointerOverGameObject(0));
  ExpectInput(Car(), {0, 0, 0}, "held");
  // Sliding onto a button afterwards does not press it: a press starts where the finger lands.
  Script().TouchMove(Next(), 0, At("Button_Throttle"));
  Frames(2);
  ExpectInput(Car(), {0, 0, 0}, "slid onto the throttle");
}

// A finger that lands on a widget and slides off it keeps the widget's input until it lifts:
// buttons stay pressed, the pad's lever and the swerve knob stop at their ends.
struct SlideCase {
  CT scheme;
  const char* widget;
  Vector2 from;    // fraction of the widget's rectangle
  Vector2 offset;  // screen pixels from there
  CarInput held, lifted;
};

TEST_F(TouchControlsTest, ATouchThatSlidesOffItsWidgetKeepsItsInputUntilItLifts) {
  const SlideCase cases[] = {
      {CT::ManualArrows, "Button_Throttle", Vector2(0.5f), {-500, 400}, {1, 0, 0}, {0, 0, 0}},
      {CT::AutoGasArrows, "Button_Brake", Vector2(0.5f), {0, 400}, {0, 1, 0}, {1, 0, 0}},
      {CT::SliderArrows, "GasBrakePad", Vector2(0.5f), {-300, 400}, {1, 0, 0}, {1, 0, 0}},
      // Through the dead band, which forgets the throttle, into the brake below the pad.
      {CT::SliderArrows, "GasBrakePad", Vector2(0.5f, 0.6f), {0, -300}, {0, 1, 0}, {0, 0, 0}},
      {CT::ManualSwerve, "SwerveSlider", Vector2(0.5f), {-600, 300}, {0, 0, -1}, {0, 0, 0}},
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(std::string(inputtypes::ToString(c.scheme)) + " " + c.widget);
    Show(c.scheme);
    const Vector2 from = At(c.widget, c.from);
    const std::int64_t f = Next();
    Script().TouchDown(f, 2, from);
    for (int i = 1; i <= 10; ++i) Script().TouchMove(f + i, 2, from + c.offset * (static_cast<float>(i) / 10));
    Frames(11);
    Seconds(1);  // the swerve eases to its end meanwhile
    ExpectInput(Car(), c.held, "off the widget");
    Script().TouchUp(Next(), 2, from + c.offset);
    Frames(2);
    SwerveSlider* swerve = provider->steeringSwerveSlider.Get();
    EXPECT_TRUE(FramesUntil([&] { return swerve->GetValue() == 0; }, 120));
    ExpectInput(Car(), c.lifted, "lifted");
  }
}

// A swipe beside the pad moves its lever by the finger's travel over the pad's height as the
// player sees it (the canvas is scaled to the screen).
TEST_F(TouchControlsTest, ASwipeBesideThePadMovesTheLeverByItsTravelOnScreen) {
  Show(CT::SliderArrows);
  GasBrakeController* pad = provider->_gasAndBrakeSlider.Get();
  const float padHeight = ScreenRect("GasBrakePad").height;
  const Vector2 from(800, 100);
  ASSERT_EQ(engine::ui::EventSystem::RaycastTop(from), nullptr);
  Script().TouchDown(Next(), 5, from);
  Frames(1);
  Script().TouchMove(Next(), 5, from + Vector2(0, padHeight * 0.5f));
  Frames(1);
  EXPECT_NEAR(pad->leverPosition, 0.75f, 1e-4f);
  ExpectInput(Car(), {0.75f, 0, 0}, "swiped up by half the pad");
}

// A window: the left mouse button is a touch, and a touch screen's fingers are touches too.
TEST_F(TouchControlsTest, TheMouseAndFingersOfAWindowPressTheButtons) {
  auto owned = std::make_unique<engine::input::SdlInputBackend>(1280, 720);
  engine::World::Current().GetExtension<engine::input::InputSystem>().SetBackend(std::move(owned));
  Show(CT::ManualArrows);
  auto forward = [](SDL_Event e) { engine::input::SdlInputBackend::Forward(e); };
  const Vector2 gas = At("Button_Throttle"), left = At("Button_SteerLeft");
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = static_cast<int>(gas.x);
  mouse.button.y = 719 - static_cast<int>(gas.y);  // SDL counts rows from the top
  forward(mouse);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 3;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = left.x / 1280;
  finger.tfinger.y = 1 - left.y / 720;
  forward(finger);
  Frames(2);
  ExpectInput(Car(), {1, 0, -1}, "mouse on the throttle, finger on the left arrow");
  mouse.type = SDL_MOUSEBUTTONUP;
  forward(mouse);
  Frames(2);
  ExpectInput(Car(), {0, 0, -1}, "the mouse let go");
  finger.type = SDL_FINGERUP;
  forward(finger);
  Frames(2);
  ExpectInput(Car(), {0, 0, 0}, "the finger lifted");
}

TEST_F(TouchControlsTest, TheKeyboardAndAFingerShareAButton) {
  Show(CT::ManualArrows);
  const Vector2 gas = At("Button_Throttle");
  Script().TouchDown(Next(), 0, gas);
  Script().KeyDown(Next(), engine::input::KeyCode::UpArrow);
  Frames(2);
  Script().KeyUp(Next(), engine::input::KeyCode::UpArrow);
  Frames(2);
  ExpectInput(Car(), {1, 0, 0}, "the key let go, the finger holds");
  Script().TouchUp(Next(), 0, gas);
  Frames(2);
  ExpectInput(Car(), {0, 0, 0}, "both let go");
}

TEST_F(TouchControlsTest, TheManualArrowsLayoutAt1280x720) {
  Show(CT::ManualArrows);
  // A dark backdrop under the controls, as the road would be.
  engine::GameObject* back = engine::GameObject::Create("Backdrop");
  back->AddComponent<engine::ui::RectTransform>();
  back->AddComponent<engine::ui::Canvas>()->SetSortingOrder(-1);
  engine::GameObject* fill = engine::GameObject::Create("Fill", back->GetTransform());
  auto* rect = fill->AddComponent<engine::ui::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  fill->AddComponent<engine::ui::Image>()->SetColor({0.18f, 0.2f, 0.24f, 1});
  Frames(1);
  SKIP_WITHOUT_GL();
  auto image = engine::render::testing::RenderFrame(*world, 1280, 720);
  ASSERT_TRUE(image);
  EXPECT_TRUE(
      engine::render::testing::MatchesGolden(*image, "vehicle/input/tests/golden/touch_controls_manual_arrows.png"));
}

}  // namespace
}  // namespace vehicle::input
