/*
 * Drives the control provider and its widgets in a small hand-built scene and checks the throttle,
 * brake and steering that come out. The fixture wires up the provider with buttons, position
 * markers, the pad, the swerve slider and the tilt controller, then starts it with a chosen
 * scheme. Some tests call the widgets' handlers directly, others script touches, tilt or keys for
 * a frame and then run frames so that the widgets see them. Expected numbers follow from the sizes
 * set in MakeProvider and the widgets' default thresholds.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/testing/world_fixture.h"
#include "vehicle/input/control_widgets.h"
#include "vehicle/input/vehicle_input_provider.h"

namespace vehicle::input {
namespace {

using engine::Vector2;
using engine::vehiclekit::MobileInputButton;
using engine::vehiclekit::SteeringInputType;
using CT = ControllerType;

class InputTest : public engine::testing::WorldFixture {
 protected:
  // On this screen a rect at anchored position 0 is centred on (500, 500), which the screen
  // coordinates in the tests count on.
  InputTest() { engine::Screen::SetResolution(1000, 1000); }

  engine::ui::RectTransform* Rect(const std::string& name, Vector2 pos = Vector2(0), Vector2 size = Vector2(100)) {
    auto* go = engine::GameObject::Create(name);
    auto* r = go->AddComponent<engine::ui::RectTransform>();
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    return r;
  }
  MobileInputButton* Button(const std::string& name) {
    auto* r = Rect(name);
    return r->GetGameObject()->AddComponent<MobileInputButton>();
  }
  engine::input::ScriptedInputBackend& Script() {
    return *engine::World::Current()
                .GetExtension<engine::input::InputSystem>()
                .BackendAs<engine::input::ScriptedInputBackend>();
  }
  // Scripted input is stamped with a frame number; events given the current one are seen by the
  // Frames() call that follows.
  std::int64_t Frame() const { return world->GetTime().frameCount; }

  // Builds the controls and starts them with the given scheme. The object stays inactive until
  // every reference is set, because starting it applies the scheme; the one frame at the end lets
  // that happen.
  void MakeProvider(CT scheme) {
    settings = std::make_shared<LocalVehicleControlSettings>();
    settings->currentController = scheme;
    auto* go = engine::GameObject::Create("TouchControls");
    go->SetActive(false);
    provider = go->AddComponent<MobileVehicleInputProviderForPrototype>();
    provider->SetControlData(settings);
    provider->steerLeftButton = Button("Left");
    provider->steerRightButton = Button("Right");
    provider->throttleButton = Button("Throttle");
    provider->_normalBrakeButton = Button("Brake");
    provider->_fullScreenBrakeButton = Button("FullBrake");
    // The markers' x values are the ones the scheme table expects: -250 or 400 for the right
    // button, -100 or 300 for the brake. Markers that share an x, such as the left pair at -400,
    // differ only in y, which the table does not compare.
    provider->_leftButtonPositionLeftBottom = Rect("L_LB", {-400, -400});
    provider->_leftButtonPositionLeftMid = Rect("L_LM", {-400, 0});
    provider->_rightButtonPositionLeftBottom = Rect("R_LB", {-250, -400});
    provider->_rightButtonPositionRightMid = Rect("R_RM", {400, 0});
    provider->_rightButtonPositionRightBottom = Rect("R_RB", {400, -400});
    provider->_brakeButtonPositionLeft = Rect("B_L", {-100, -400});
    provider->_brakeButtonPositionRight = Rect("B_R", {300, -400});
    // With a height of 400 around y 500, a lever position p lies at screen y 300 + 400 * p.
    auto* pad = Rect("Pad", {0, 0}, {200, 400});
    provider->_gasAndBrakeSlider = pad->GetGameObject()->AddComponent<GasBrakeController>();
    provider->_gasAndBrakeSlider->_rectTransform = pad;
    auto* area = Rect("SwerveArea", {0, 0}, {400, 100});
    provider->steeringSwerveSlider = area->GetGameObject()->AddComponent<SwerveSlider>();
    provider->steeringSwerveSlider->sliderArea = area;
    provider->steeringSwerveSlider->handle = Rect("Knob", {0, 0}, {50, 50});
    provider->gyroCarController = engine::GameObject::Create("Gyro")->AddComponent<GyroCarController>();
    go->SetActive(true);
    Frames(1);
  }
  // Reads the object's own flag, whatever the state of its parents.
  bool Active(engine::Component* c) { return c->GetGameObject()->ActiveSelf(); }
  float X(engine::Component* c) {
    return c->GetGameObject()->GetComponent<engine::ui::RectTransform>()->AnchoredPosition().x;
  }

  // Shared with the provider: a test changes currentController here and calls
  // ApplyControllerType() to switch schemes.
  std::shared_ptr<LocalVehicleControlSettings> settings;
  MobileVehicleInputProviderForPrototype* provider = nullptr;
};

// One scheme's expected result: the steering type, which controls are active, and the anchored x
// of the left button, the right button and the normal brake.
struct SchemeCase {
  CT scheme;
  SteeringInputType steering;
  bool arrows, swerve, normalBrake, fullBrake, throttle, pad;
  float leftX, rightX, brakeX;
};

TEST_F(InputTest, EverySchemeShowsAndPlacesItsControls) {
  const SchemeCase cases[] = {
      {CT::ManualArrows, SteeringInputType::Buttons, true, false, true, false, true, false, -400, -250, -100},
      {CT::AutoGasArrows, SteeringInputType::Buttons, true, false, true, false, false, false, -400, -250, 300},
      {CT::AutoGasArrows2, SteeringInputType::Buttons, true, false, false, true, false, false, -400, 400, -100},
      {CT::AutoGasGyro2, SteeringInputType::Accelerometer, false, false, false, true, false, false, -400, 400, -100},
      {CT::ManualGyro2, SteeringInputType::Accelerometer, false, false, false, true, true, false, -400, -250, -100},
      {CT::SliderArrows, SteeringInputType::Buttons, true, false, false, false, false, true, -400, -250, -100},
      {CT::SliderGyro, SteeringInputType::Accelerometer, false, false, false, false, false, true, -400, -250, -100},
      {CT::ManualSwerve, SteeringInputType::Accelerometer, false, true, true, false, true, false, -400, -250, -100},
      {CT::AutoGasSwerve, SteeringInputType::Accelerometer, false, true, true, false, false, false, -400, -250, 300},
      {CT::AutoGasArrows3, SteeringInputType::Buttons, true, false, true, false, false, false, -400, 400, -100},
  };
  // Each scheme is applied after a tilt scheme, so a swerve scheme keeps the tilt steering type.
  MakeProvider(CT::AutoGasGyro2);
  for (const auto& c : cases) {
    SCOPED_TRACE(inputtypes::ToString(c.scheme));
    settings->currentController = CT::AutoGasGyro2;
    provider->ApplyControllerType();
    settings->currentController = c.scheme;
    provider->ApplyControllerType();
    EXPECT_EQ(c.steering, provider->steeringInputType);
    EXPECT_EQ(c.arrows, Active(provider->steerLeftButton.Get()));
    EXPECT_EQ(c.arrows, Active(provider->steerRightButton.Get()));
    EXPECT_EQ(c.swerve, Active(provider->steeringSwerveSlider.Get()));
    EXPECT_EQ(c.normalBrake, Active(provider->_normalBrakeButton.Get()));
    EXPECT_EQ(c.fullBrake, Active(provider->_fullScreenBrakeButton.Get()));
    EXPECT_EQ(c.throttle, Active(provider->throttleButton.Get()));
    EXPECT_EQ(c.pad, Active(provider->_gasAndBrakeSlider.Get()));
    EXPECT_FLOAT_EQ(c.leftX, X(provider->steerLeftButton.Get()));
    // Positions are compared for hidden controls too: SliderGyro shows no arrows, yet the right
    // one must move from the 400 of AutoGasGyro2 to -250.
    EXPECT_FLOAT_EQ(c.rightX, X(provider->steerRightButton.Get()));
    EXPECT_FLOAT_EQ(c.brakeX, X(provider->_normalBrakeButton.Get()));
  }
}

TEST_F(InputTest, AnUnknownStoredSchemeOnlyHidesTheSwerveSlider) {
  MakeProvider(CT::ManualSwerve);
  // A stored number that matches no handled scheme. Starting from ManualSwerve, which shows the
  // swerve slider, makes its hiding visible.
  settings->currentController = static_cast<CT>(4);
  provider->ApplyControllerType();
  EXPECT_FALSE(Active(provider->steeringSwerveSlider.Get()));
  EXPECT_TRUE(Active(provider->throttleButton.Get()));  // as ManualSwerve left it
  EXPECT_FLOAT_EQ(-250, X(provider->steerRightButton.Get()));
}

TEST_F(InputTest, HoldingTheFullScreenBrakeCutsTheAutomaticGas) {
  MakeProvider(CT::AutoGasArrows2);
  // This scheme gives full throttle with nothing pressed.
  EXPECT_FLOAT_EQ(1, provider->GetThrottleInput());
  provider->_fullScreenBrakeButton->SetPressed(true);
  EXPECT_FLOAT_EQ(0, provider->GetThrottleInput());  // the hidden throttle button
  EXPECT_FLOAT_EQ(1, provider->GetBrakeInput());
}

TEST_F(InputTest, SliderSchemesTakeThrottleAndBrakeFromThePadOnly) {
  MakeProvider(CT::SliderArrows);
  GasBrakeController* pad = provider->_gasAndBrakeSlider.Get();
  // Above the gasThreshold of 0.3, so the lever gives throttle.
  pad->MoveLever(0.7f);
  EXPECT_FLOAT_EQ(pad->gasInput, provider->GetThrottleInput());
  EXPECT_GT(provider->GetThrottleInput(), 0);
  provider->_normalBrakeButton->SetPressed(true);  // hidden: never pressed
  EXPECT_FLOAT_EQ(0, provider->GetBrakeInput());
  // Below the brakeThreshold of 0.2, so the same lever now brakes.
  pad->MoveLever(0.1f);
  EXPECT_FLOAT_EQ(1, provider->GetBrakeInput());
}

TEST_F(InputTest, PadStepsStopAtFullThrottleAndTheBrakeRemembersTheGas) {
  MakeProvider(CT::SliderArrows);
  GasBrakeController* pad = provider->_gasAndBrakeSlider.Get();
  // The pad covers screen y 300 ... 700 at x 400 ... 600.
  auto press = [&](float y) {
    engine::ui::PointerEventData e;
    e.pointerId = 0;
    e.position = Vector2(500, y);
    pad->OnPointerDown(e);
    // Returned so that a later drag or release carries the same pointer id.
    return e;
  };
  auto e = press(700);
  EXPECT_FLOAT_EQ(1.0f, pad->gasInput);  // the top edge is full throttle, not 1.25
  EXPECT_EQ(5, pad->LitGasArrows());
  pad->OnPointerUp(e);
  // Just past the gasThreshold of 0.3, which gives the lowest step.
  e = press(300 + 400 * 0.31f);
  EXPECT_FLOAT_EQ(0.25f, pad->gasInput);
  EXPECT_EQ(1, pad->LitGasArrows());
  pad->OnPointerUp(e);
  e = press(300 + 400 * 0.8f);
  EXPECT_FLOAT_EQ(0.75f, pad->gasInput);
  // The same finger slides to 0.1, under the brakeThreshold of 0.2, without lifting, so the 0.75
  // is kept for the release.
  e.position = Vector2(500, 300 + 400 * 0.1f);
  pad->OnDrag(e);
  EXPECT_FLOAT_EQ(0, pad->gasInput);
  EXPECT_FLOAT_EQ(1, pad->brakeInput);
  pad->OnPointerUp(e);
  EXPECT_FLOAT_EQ(0.75f, pad->gasInput);
  EXPECT_EQ(3, pad->LitGasArrows());
  EXPECT_FLOAT_EQ(0, pad->brakeInput);
  // 0.25 lies between the brake threshold of 0.2 and the gas threshold of 0.3: neither input is
  // given, and the remembered throttle is cleared as well.
  e = press(300 + 400 * 0.25f);  // dead band
  EXPECT_FLOAT_EQ(0, pad->gasInput);
  EXPECT_FLOAT_EQ(0, pad->gasBeforeBrake);
}

TEST_F(InputTest, ASwipeFollowsItsOwnFingerAndAnotherFingerLiftingDoesNotEndIt) {
  MakeProvider(CT::SliderArrows);
  GasBrakeController* pad = provider->_gasAndBrakeSlider.Get();
  // Starts in the dead band without gas; the positions expected below count from 0.25.
  pad->MoveLever(0.25f);
  Script().TouchDown(Frame(), 1, {100, 200});  // the steering thumb on the left
  Frames(1);
  Script().TouchDown(Frame(), 2, {800, 200});  // the swipe on the right half
  Frames(1);
  Script().TouchMove(Frame(), 2, {800, 400});  // up by half the pad's height
  Frames(1);
  // The finger rose 200 pixels over a pad height of 400, so the lever gains 0.5.
  EXPECT_NEAR(0.75f, pad->leverPosition, 1e-4f);
  // The swipe belongs to finger 2, so it must go on although the finger that landed first is gone.
  Script().TouchUp(Frame(), 1, {100, 200});
  Frames(1);
  Script().TouchMove(Frame(), 2, {800, 440});
  Frames(1);
  // Another 40 pixels add 40 / 400 = 0.1.
  EXPECT_NEAR(0.85f, pad->leverPosition, 1e-4f);
  EXPECT_GT(pad->gasInput, 0);
  // 400 pixels down is a whole pad height, more than enough to take the lever from 0.85 to under
  // 0.2.
  Script().TouchMove(Frame(), 2, {800, 40});  // into the brake zone
  Frames(1);
  EXPECT_FLOAT_EQ(1, pad->brakeInput);
  Script().TouchUp(Frame(), 2, {800, 40});
  Frames(2);
  EXPECT_FLOAT_EQ(0, pad->brakeInput);
}

TEST_F(InputTest, SwerveReachesFullSteeringAtTheEdgeAndHidesOnceCentred) {
  MakeProvider(CT::AutoGasSwerve);
  SwerveSlider* swerve = provider->steeringSwerveSlider.Get();
  // Half of the track's 400 less the knob's 50: (400 - 50) / 2 = 175, so the knob stops with its
  // edge at the track's edge.
  ASSERT_FLOAT_EQ(175, swerve->maxX);
  engine::ui::PointerEventData e;
  e.pointerId = 3;
  e.position = Vector2(500, 500);
  swerve->OnPointerDown(e);
  // 400 pixels to the right, well past the limit of 175, so the knob must stop at its end.
  e.position = Vector2(900, 500);
  swerve->OnDrag(e);
  // The knob eases towards the finger, so it needs time to arrive and is compared with a
  // tolerance.
  Seconds(1);
  EXPECT_NEAR(1, provider->GetSteeringInput(), 0.01f);
  swerve->OnPointerUp(e);
  EXPECT_TRUE(FramesUntil([&] { return !swerve->sliderArea->GetGameObject()->ActiveSelf(); }, 120));
  EXPECT_LE(std::fabs(swerve->value), 0.01f);
  // Exactly 0 although value may keep a small remainder, because GetValue() gives 0 while the
  // track is hidden.
  EXPECT_FLOAT_EQ(0, provider->GetSteeringInput());
}

TEST_F(InputTest, TiltBelowTheDeadZoneIsIgnoredAndThreeDegreesIsFullSteering) {
  MakeProvider(CT::AutoGasGyro2);
  Script().SetGyroscopeSupported(true);
  GyroCarController* gyro = provider->gyroCarController.Get();
  // By default full steering is maxTurnAngle / sensitivity = 15 / 5 = 3 degrees. 0.14 degrees is
  // 0.047 of that, just under the deadZone of 0.05.
  Script().SetTilt(Frame(), 0.14f);
  Frames(1);
  EXPECT_FLOAT_EQ(0, gyro->Reading());
  Script().SetTilt(Frame(), 3.0f);
  Frames(1);
  EXPECT_NEAR(1, gyro->Reading(), 1e-4f);
  // Reading() jumps with the device, while the provider's steering eases after it and needs the
  // time.
  Seconds(1);
  EXPECT_NEAR(1, provider->GetSteeringInput(), 0.01f);
  // Swings from full right to full left, which shows that the sign is kept.
  Script().SetTilt(Frame(), -3.0f);
  Seconds(1);
  EXPECT_NEAR(-1, provider->GetSteeringInput(), 0.01f);
}

TEST_F(InputTest, TheKeyboardDrivesArrowsTiltAndPad) {
  MakeProvider(CT::ManualArrows);
  Script().SetGyroscopeSupported(false);  // a desktop window
  auto* keys = engine::GameObject::Create("Keyboard")->AddComponent<KeyboardVehicleControls>();
  keys->provider = provider;
  Script().KeyDown(Frame(), engine::input::KeyCode::RightArrow);
  Script().KeyDown(Frame(), engine::input::KeyCode::UpArrow);
  Frames(2);
  EXPECT_FLOAT_EQ(1, provider->GetSteeringInput());
  EXPECT_FLOAT_EQ(1, provider->GetThrottleInput());

  // The scheme changes while both keys are still down, so the held keys must carry over to the
  // tilt and the pad.
  settings->currentController = CT::SliderGyro;
  provider->ApplyControllerType();
  Seconds(1);
  EXPECT_NEAR(1, provider->GetSteeringInput(), 0.01f);  // the tilt stands in for the device
  EXPECT_FLOAT_EQ(1, provider->GetThrottleInput());     // the lever at the top
  Script().KeyUp(Frame(), engine::input::KeyCode::RightArrow);
  // Letting go of the gas key leaves the lever up, so the brake key starts from full throttle.
  Script().KeyUp(Frame(), engine::input::KeyCode::UpArrow);
  Script().KeyDown(Frame(), engine::input::KeyCode::DownArrow);
  Frames(2);
  EXPECT_FLOAT_EQ(1, provider->GetBrakeInput());
  Script().KeyUp(Frame(), engine::input::KeyCode::DownArrow);
  Frames(2);
  EXPECT_FLOAT_EQ(0, provider->GetBrakeInput());
  EXPECT_FLOAT_EQ(1, provider->GetThrottleInput());  // back to where the lever was
}

}  // namespace
}  // namespace vehicle::input
