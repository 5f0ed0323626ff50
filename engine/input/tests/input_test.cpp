/*
 * Steps a world frame by frame and checks what the game-facing Input calls report. One group
 * queues events on the scripted backend, another sends hand-built SDL events through
 * SdlInputBackend::Forward, and one test checks MotionForRoll by itself. The pattern is to queue
 * or forward events, run Frames, then read, because events reach Input only when a frame polls the
 * backend. In the scripted tests the first step is frame 1, so the frame numbers in the calls can
 * be counted off against the steps run.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

namespace engine::input {
namespace {

class InputTest : public engine::testing::WorldFixture {
 protected:
  // Bound while the fixture is built, so the base fixture must already have a current world. It
  // names the backend in use at that moment; after a swap, ask Current() again.
  ScriptedInputBackend& script = ScriptedInputBackend::Current();
};

// One frame's view of the touch, kept so the whole run can be compared at the end.
struct Seen {
  TouchPhase phase;
  glm::vec2 position;
  glm::vec2 delta;
};

TEST_F(InputTest, DragGoesThroughBeganMovedEndedAndIsGoneAfter) {
  // Down at frame 1, moves at 2 and 3, up at 4. Two frames make each move half the way, (15, -20),
  // which floats hold exactly, so the comparisons below can be exact.
  script.Drag(1, 7, {100, 100}, {130, 60}, 2);
  std::vector<Seen> seen;
  // Five steps for four expected entries: a touch that lingered after its end would add a fifth
  // and fail the size check.
  for (int f = 0; f < 5; ++f) {
    Frames(1);
    if (Input::TouchCount() == 0) break;
    ASSERT_EQ(Input::TouchCount(), 1);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 7);
    seen.push_back({t.phase, t.position, t.deltaPosition});
  }
  const std::vector<Seen> expected{
      {TouchPhase::Began, {100, 100}, {0, 0}},
      {TouchPhase::Moved, {115, 80}, {15, -20}},
      {TouchPhase::Moved, {130, 60}, {15, -20}},
      {TouchPhase::Ended, {130, 60}, {0, 0}},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].phase, expected[i].phase);
    EXPECT_EQ(seen[i].position, expected[i].position);
    EXPECT_EQ(seen[i].delta, expected[i].delta);
  }
  EXPECT_EQ(script.PendingCount(), 0u);
}

TEST_F(InputTest, HeldFingerIsStationaryAndFingersKeepTheirOrder) {
  // Finger 3 has no events in frames 2 and 3, so it must turn Stationary by itself while finger 5
  // arrives and moves.
  script.TouchDown(1, 3, {10, 10});
  script.TouchDown(2, 5, {900, 10});
  script.TouchMove(3, 5, {900, 40});
  script.TouchUp(4, 3, {12, 10});
  Frames(2);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The lift came at x 12 after a down at x 10, so an ending touch still reports its last
  // movement.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(2, 0));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  // With finger 3 gone, finger 5 slides from index 1 to index 0, so an index does not identify a
  // finger across frames; fingerId does.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
  EXPECT_THROW((void)Input::GetTouch(1), ArgumentError);
  EXPECT_THROW((void)Input::GetTouch(-1), ArgumentError);
}

// A press and release inside one frame (a quick tap between two polls) must still show both
// edges, each for a whole frame, or a widget waiting for "began" or "ended" misses the tap.
TEST_F(InputTest, PressAndReleaseInOneFrameShowBothEdges) {
  // All seven events fall in frame 1, but the touch's three are shown one per frame: Began in 1,
  // Ended in 2 and the second Began in 3.
  script.TouchDown(1, 0, {50, 50});
  script.TouchUp(1, 0, {50, 50});
  script.TouchDown(1, 0, {60, 60});  // the same finger again
  script.KeyDown(1, KeyCode::Space);
  script.KeyUp(1, KeyCode::Space);
  script.MouseDown(1, MouseButton::Left);
  script.MouseUp(1, MouseButton::Left);

  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  // The key still reads as held although its release has already arrived; the release is put off
  // to the next frame.
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));

  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));

  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(60, 60));
  // An up edge lasts one frame and is not repeated.
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, CanceledTouchIsReportedOnceAndStrayEventsAreIgnored) {
  // A move and an up for a finger that never went down must not create a touch, so only finger 2
  // is counted below.
  script.TouchMove(1, 9, {1, 1});  // no such finger
  script.TouchUp(1, 9, {1, 1});
  script.TouchDown(1, 2, {5, 5});
  script.TouchCancel(3, 2);
  Frames(2);
  ASSERT_EQ(Input::TouchCount(), 1);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  // The scripted cancel carries position zero, so (5, 5) shows that the touch keeps its last known
  // place.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(5, 5));
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, HeldKeyHasOneDownAndOneUpEdgeAndRepeatsAreIgnored) {
  // Down at frame 2 and up at frame 5; the second down at 3 falls while the key is held and must
  // not give another edge.
  script.HoldKey(2, KeyCode::LeftArrow, 3);
  script.KeyDown(3, KeyCode::LeftArrow);  // repeat
  std::vector<std::array<bool, 3>> seen;
  for (int f = 1; f <= 6; ++f) {
    Frames(1);
    seen.push_back({Input::GetKeyDown(KeyCode::LeftArrow), Input::GetKey(KeyCode::LeftArrow),
                    Input::GetKeyUp(KeyCode::LeftArrow)});
  }
  // One row per frame from 1 to 6, each holding down edge, held, up edge.
  const std::vector<std::array<bool, 3>> expected{{false, false, false}, {true, true, false},  {false, true, false},
                                                  {false, true, false},  {false, false, true}, {false, false, false}};
  EXPECT_EQ(seen, expected);
  // Count is the number of keys, not a key, so asking for it is an error.
  EXPECT_THROW((void)Input::GetKey(KeyCode::Count), ArgumentError);
}

TEST_F(InputTest, EventsQueuedForAFramePastAreSeenByTheNext) {
  // Five steps have run, so the next is frame 6 and everything queued below for frames 1 and 2 is
  // overdue.
  Frames(5);
  script.TouchDown(2, 1, {3, 4});
  script.MouseMove(1, {40, 30});
  script.SetScreenSize(1, {1920, 1080});
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::MousePosition(), glm::vec2(40, 30));
  EXPECT_EQ(Input::ScreenSize(), glm::ivec2(1920, 1080));
}

// What Update sees is what the frame started with: the poll runs before any component.
class TouchCounter : public Component {
 public:
  // Two entries per Update, one before and one after queueing a release.
  std::vector<int> counts;
  void Update() override {
    counts.push_back(Input::TouchCount());
    // NextFrame is one past the running frame, so this cannot change the current Update's reads.
    // The release is queued again in each Update; those that come after the touch has gone are
    // strays and have no effect.
    script->TouchUp(ScriptedInputBackend::NextFrame(), 0, {0, 0});  // queued mid-frame
    counts.push_back(Input::TouchCount());
  }
  ScriptedInputBackend* script = nullptr;
};

TEST_F(InputTest, UpdateSeesTheFramesInputAndMidFrameEventsWait) {
  auto* counter = GameObject::Create("Counter")->AddComponent<TouchCounter>();
  // Must be set before the first step, because Update uses the pointer without a check.
  counter->script = &script;
  script.TouchDown(1, 0, {1, 1});
  Frames(3);
  // Both reads inside one Update agree; the release queued in frame 1 ends the touch in frame 2.
  EXPECT_EQ(counter->counts, (std::vector<int>{1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, GyroscopeReadsOnlyWhileOnAndNotOnADeviceWithoutOne) {
  script.SetTilt(1, 10.0f);
  Frames(1);
  Gyroscope& gyro = Input::Gyro();
  EXPECT_FALSE(gyro.Enabled());
  // While switched off, the gyroscope reads as no rotation and zero gravity, even though the tilt
  // has already been delivered.
  EXPECT_EQ(gyro.Attitude(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(gyro.Gravity(), glm::vec3(0.0f));
  EXPECT_NEAR(Input::Acceleration().x, std::sin(glm::radians(10.0f)), 1e-6);  // the accelerometer needs no switch

  // No frame runs between switching on and reading: the motion delivered in frame 1 was kept and
  // shows at once.
  gyro.SetEnabled(true);
  EXPECT_TRUE(gyro.Enabled());
  EXPECT_EQ(gyro.Attitude(), MotionForRoll(10.0f).attitude);
  EXPECT_EQ(gyro.Gravity(), MotionForRoll(10.0f).gravity);
  EXPECT_TRUE(script.GyroscopeEnabled());

  script.SetGyroscopeSupported(false);
  // Asking for a gyroscope the device lacks leaves it off, and the backend is told false; hence
  // true, then false in the requests below.
  gyro.SetEnabled(true);
  EXPECT_FALSE(gyro.Enabled());
  EXPECT_FALSE(Input::SupportsGyroscope());
  EXPECT_EQ(gyro.RotationRate(), glm::vec3(0.0f));
  EXPECT_EQ(script.GyroscopeRequests(), (std::vector<bool>{true, false}));
}

// A tilt reader measures the turn about z against a reference 90° about x, after negating the
// attitude's z and w; a right turn must come out as a negative angle of the same size.
TEST(MotionForRollTest, TiltReaderSeesTheRollAndAccelerometerLeansTheSameWay) {
  // glm::quat takes w first, so this negates w and z and keeps x and y.
  const auto flipZw = [](glm::quat q) { return glm::quat(-q.w, q.x, q.y, -q.z); };
  const glm::quat reference = flipZw(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  // Both directions, a very small angle and level, so a wrong sign or a jump around zero would
  // show.
  for (float roll : {-20.0f, -3.0f, -0.1f, 0.0f, 2.5f, 15.0f}) {
    SCOPED_TRACE(roll);
    const DeviceMotion m = MotionForRoll(roll, 30.0f);
    // The inverse of the reference takes out the upright hold, leaving only the steering turn,
    // which should be pure roll with no pitch or yaw.
    const glm::quat q = glm::inverse(reference) * flipZw(m.attitude);
    EXPECT_NEAR(glm::degrees(glm::roll(q)), -roll, 1e-3);
    EXPECT_NEAR(glm::degrees(glm::pitch(q)), 0.0f, 1e-3);
    EXPECT_NEAR(glm::degrees(glm::yaw(q)), 0.0f, 1e-3);
    // Comparing sign bits covers level as well: for a roll of 0.0 the acceleration must not be
    // negative zero.
    EXPECT_EQ(std::signbit(m.acceleration.x), std::signbit(roll));
    EXPECT_NEAR(glm::length(m.gravity), 1.0f, 1e-6);
    // The rate passed in is the same for every roll, so the expected value is too: a right turn is
    // negative about z, here about -0.524 radians per second.
    EXPECT_NEAR(m.rotationRate.z, -glm::radians(30.0f), 1e-6);
  }
}

TEST_F(InputTest, ChangingBackendLetsGoOfWhatWasHeld) {
  script.TouchDown(1, 0, {1, 1});
  script.KeyDown(1, KeyCode::W);
  Frames(2);
  // Switched on before the swap, so that the new backend has a setting to take over.
  World::Current().GetExtension<InputSystem>().Gyro().SetEnabled(true);
  World::Current().GetExtension<InputSystem>().SetBackend(std::make_unique<ScriptedInputBackend>());
  // No frame has run since the swap, so the key's release and the touch's cancel must be visible
  // immediately.
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(ScriptedInputBackend::Current().GyroscopeEnabled());  // the switch carries over
  // The canceled touch lasts until the next step and is then dropped.
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

// SDL events are plain data: the backend is driven here without a display.
class SdlInputTest : public engine::testing::WorldFixture {
 protected:
  SdlInputTest() {
    auto owned = std::make_unique<SdlInputBackend>(1280, 720);
    // Taken before the move, because the input system owns the backend afterwards; the pointer is
    // good only while this backend stays in use.
    sdl = owned.get();
    World::Current().GetExtension<InputSystem>().SetBackend(std::move(owned));
  }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    // Zeroing leaves `which` at 0, which is not SDL_TOUCH_MOUSEID, so the event counts as a real
    // mouse.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // A finger of a touch screen at a normalised window point (origin top left).
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event Window(Uint8 event, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    // For a size change these are the new width and height; for a focus change they stay 0.
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
  }
  SdlInputBackend* sdl = nullptr;
};

TEST_F(SdlInputTest, LeftMouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
  SdlInputBackend::Forward(Mouse(SDL_MOUSEBUTTONDOWN, 100, 0));
  Frames(1);
  EXPECT_EQ(Input::ScreenSize(), glm::ivec2(1280, 720));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // Row 0 is the top of a window 720 high, so y is 720 - 1 - 0 = 719.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 719));
  EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));

  // Two motions within one frame become a single move, measured from the previous frame's place:
  // (100, 719) to (120, 679) is (20, -40).
  SdlInputBackend::Forward(Mouse(SDL_MOUSEMOTION, 110, 20));
  SdlInputBackend::Forward(Mouse(SDL_MOUSEMOTION, 120, 40));
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, -40));
  EXPECT_EQ(Input::MousePosition(), glm::vec2(120, 679));

  SdlInputBackend::Forward(Mouse(SDL_MOUSEBUTTONDOWN, 120, 40, SDL_BUTTON_RIGHT));
  // Order matters here: the release comes after the resize, so row 40 is converted with the new
  // height, 400 - 1 - 40 = 359.
  SdlInputBackend::Forward(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 400));
  SdlInputBackend::Forward(Mouse(SDL_MOUSEBUTTONUP, 120, 40));
  Frames(1);
  EXPECT_EQ(Input::ScreenSize(), glm::ivec2(800, 400));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(120, 359));
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Right));
  EXPECT_EQ(Input::TouchCount(), 1);  // the right button is no touch

  // The button itself still reports; it only stops starting touches.
  sdl->SetMouseAsTouch(false);
  SdlInputBackend::Forward(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
}

TEST_F(SdlInputTest, FingersAreTouchesInWindowPixelsEachWithItsOwnSmallId) {
  // The platform's finger ids are large and arbitrary; the game's are the smallest free.
  SdlInputBackend::Forward(Finger(SDL_FINGERDOWN, 90001, 0.25f, 0.25f));
  // Pressed between the two fingers, so the mouse gets id 1 and shows that mouse and fingers draw
  // from the same ids.
  SdlInputBackend::Forward(Mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
  SdlInputBackend::Forward(Finger(SDL_FINGERDOWN, 90002, 1.0f, 1.0f));
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // 0.25 * 1280 is 320, and (1 - 0.25) * 720 is 540, since SDL's finger positions count from the
  // top.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(320, 540));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);  // the mouse
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(2).position, glm::vec2(1279, 0));  // the far corner stays on screen

  SdlInputBackend::Forward(Finger(SDL_FINGERMOTION, 90001, 0.5f, 0.25f));
  SdlInputBackend::Forward(Finger(SDL_FINGERUP, 90002, 1.0f, 1.0f));
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(640, 540));
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Ended);

  // SDL's copies (a finger as a mouse, the mouse as a finger) are not second touches.
  SDL_Event copied = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  copied.button.which = SDL_TOUCH_MOUSEID;
  SdlInputBackend::Forward(copied);
  // Carries SDL's marker for a mouse posing as a finger, so it must neither add a touch nor use up
  // the id the next finger gets.
  SdlInputBackend::Forward(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  SdlInputBackend::Forward(Finger(SDL_FINGERDOWN, 90003, 0.5f, 0.5f));
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 3);
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);  // the freed id again
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);

  SdlInputBackend::Forward(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Frames(1);
  for (const Touch& t : Input::Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.fingerId;
  // Canceled touches stay for the one frame that reports them, so a second step is needed before
  // the list is empty.
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);

  // The mouse's touch lifts with its button even when it stopped counting as a touch meanwhile.
  SdlInputBackend::Forward(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  Frames(1);
  sdl->SetMouseAsTouch(false);
  SdlInputBackend::Forward(Mouse(SDL_MOUSEBUTTONUP, 10, 10));
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, SteeringKeysTurnTheEmulatedDeviceAndLetItComeBack) {
  Input::Gyro().SetEnabled(true);
  EXPECT_TRUE(sdl->GyroscopeEnabled());
  SdlInputBackend::Forward(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
  // An auto-repeat of the held key, which must change nothing.
  SdlInputBackend::Forward(Key(SDL_KEYDOWN, SDL_SCANCODE_D, true));
  Frames(6, 0.02f);  // 60°/s for 0.12 s
  EXPECT_TRUE(Input::GetKey(KeyCode::D));
  EXPECT_NEAR(sdl->RollDegrees(), 7.2f, 1e-3);
  EXPECT_LT(Input::Gyro().RotationRate().z, 0.0f);
  EXPECT_GT(Input::Acceleration().x, 0.0f);
  // Ten more steps of 1.2 would reach 19.2, so the limit of 15 has to stop the roll.
  Frames(10, 0.02f);
  EXPECT_FLOAT_EQ(sdl->RollDegrees(), 15.0f);  // stops at the limit
  // The turn has stopped, so the reading must now carry a zero rate and not the last rate of the
  // turn.
  Frames(1, 0.02f);
  EXPECT_EQ(Input::Gyro().RotationRate(), glm::vec3(0.0f));
  EXPECT_EQ(Input::Gyro().Attitude(), MotionForRoll(15.0f).attitude);

  // Both events arrive before the next poll, so the target jumps from 15 to -15. Those 30 degrees
  // take 25 steps of 1.2, well within the 50 run here.
  SdlInputBackend::Forward(Key(SDL_KEYUP, SDL_SCANCODE_D));
  SdlInputBackend::Forward(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  Frames(50, 0.02f);
  EXPECT_FLOAT_EQ(sdl->RollDegrees(), -15.0f);
  SdlInputBackend::Forward(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
  // Coming back from -15 takes 13 steps; the rest check that the roll settles at level without
  // swinging past it.
  Frames(50, 0.02f);
  EXPECT_FLOAT_EQ(sdl->RollDegrees(), 0.0f);
  EXPECT_EQ(Input::Gyro().Attitude(), MotionForRoll(0.0f).attitude);
}

// A key or button released while the window is not in front never sends its release.
TEST_F(SdlInputTest, LosingFocusLetsGoOfKeysAndTheMouseTouch) {
  SdlInputBackend::Forward(Key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  // The right arrow also turns the emulated device, so there is a roll that has to unwind after
  // the focus is lost.
  SdlInputBackend::Forward(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  SdlInputBackend::Forward(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  Frames(2);
  ASSERT_TRUE(Input::GetKey(KeyCode::UpArrow));
  SdlInputBackend::Forward(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Frames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
  // The forced release gives the ordinary up edge, so code waiting for one is not left hanging.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
  EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  // Time for the roll to return; it would stay tilted if the backend still took the arrow as held.
  Frames(30);
  EXPECT_FLOAT_EQ(sdl->RollDegrees(), 0.0f);
}

}  // namespace
}  // namespace engine::input
