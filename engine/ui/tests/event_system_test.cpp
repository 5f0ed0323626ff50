/*
 * Drives scripted mouse and touch input through whole frames and checks which interface objects
 * react. Tests queue input on the scripted backend for frames counted from the next one, run those
 * frames, then read the click counter, the events a Recorder wrote down, or the event system's own
 * queries. Input has to be queued before the frames that consume it run. The fixture supplies one
 * event system, one canvas and one button covering x 100..300 and y 100..200 on a 1000 by 500
 * screen, and the coordinates below are chosen against that rectangle.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/tests/ui_test_helpers.h"

namespace engine::ui {
namespace {

using engine::input::ScriptedInputBackend;
using namespace engine::ui::testing;

// Writes down every pointer event it gets, with the pointer's position.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  std::vector<std::string> events;
  Vector2 lastPosition{0.0f};
  Vector2 lastPressPosition{0.0f};
  int lastPointerId = 0;

  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
  void OnDrag(PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("end", e); }

 private:
  // Appends the name but overwrites the pointer data, so events keeps the full order while the
  // last* fields describe only the latest event.
  void Note(const char* what, const PointerEventData& e) {
    events.emplace_back(what);
    lastPosition = e.position;
    lastPressPosition = e.pressPosition;
    lastPointerId = e.pointerId;
  }
};

class EventSystemTest : public engine::testing::WorldFixture {
 protected:
  EventSystemTest() {
    Screen::SetResolution(1000, 500);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = MakeCanvas("Canvas");
    button =
        MakeImage("Button", canvas->GetTransform(), {100, 100}, {200, 100})->GetGameObject()->AddComponent<Button>();
    auto clicks = [this] { ++clickCount; };
    clickSub = button->onClick.SubscribeScoped(clicks);
  }

  static ScriptedInputBackend& Script() { return ScriptedInputBackend::Current(); }
  static std::int64_t Next() { return ScriptedInputBackend::NextFrame(); }
  // Queues the tap for the coming frame and runs three, so press, release and click are over when
  // it returns and callers can check results at once.
  void TapAndRun(Vector2 at, int finger = 0) {
    Script().Tap(Next(), finger, at);
    Frames(3);
  }

  Canvas* canvas = nullptr;
  Button* button = nullptr;
  int clickCount = 0;
  // Declared last, so it is destroyed before the counter its listener writes to.
  Subscription clickSub;
};

TEST_F(EventSystemTest, TapOnAButtonClicksItOnceAndTapsElsewhereDoNot) {
  TapAndRun({150, 150});
  EXPECT_EQ(clickCount, 1);
  TapAndRun({50, 50});
  // One pixel past the right edge, which lies at 100 + 200 = 300.
  TapAndRun({301, 150});
  EXPECT_EQ(clickCount, 1);
  EXPECT_EQ(EventSystem::Current(), world->FindObjectOfType<EventSystem>());
}

TEST_F(EventSystemTest, ButtonsThatCannotBePressedStayQuiet) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    int expectedClicks;
  };
  auto* group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
  // Stays null until the fourth case creates it. The lambdas capture it by reference, so the later
  // cases see the image made there.
  Image* cover = nullptr;
  // The order matters: the cover made in the fourth case stays for the rest. The fifth lets
  // raycasts through it, and the sixth makes it a target again but deactivates its object, so in
  // the last case only the disabled button can stop the click.
  const Case cases[] = {
      {"not interactable", [&] { button->SetInteractable(false); }, 0},
      {"group not interactable", [&] { group->SetInteractable(false); }, 0},
      {"group lets raycasts through", [&] { group->SetBlocksRaycasts(false); }, 0},
      {"covered by a later sibling",
       [&] {
         cover = MakeImage("Cover", canvas->GetTransform(), {0, 0}, {1000, 500});
       },
       0},
      {"cover is not a raycast target", [&] { cover->SetRaycastTarget(false); }, 1},
      {"cover's object is off", [&] { cover->SetRaycastTarget(true), cover->GetGameObject()->SetActive(false); }, 1},
      {"button component switched off", [&] { button->SetEnabled(false); }, 0},
  };
  // Undoes what a case did to the button and the group, but leaves the cover alone, because the
  // cases after its creation build on its state.
  auto reset = [&] {
    button->SetInteractable(true);
    button->SetEnabled(true);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    c.setUp();
    // Counts start at zero for each case, so expectedClicks is the result of one tap and not a
    // running total.
    clickCount = 0;
    TapAndRun({150, 150});
    EXPECT_EQ(clickCount, c.expectedClicks);
  }
}

TEST_F(EventSystemTest, TheCanvasWithTheHigherSortingOrderIsOnTop) {
  // The fixture's canvas has sorting order 0, so 5 puts this one in front and the -1 set further
  // down puts it behind.
  Canvas* top = MakeCanvas("Popup", 5);
  Image* blocker = MakeImage("Blocker", top->GetTransform(), {0, 0}, {1000, 500});
  TapAndRun({150, 150});
  EXPECT_EQ(clickCount, 0);
  EXPECT_EQ(EventSystem::RaycastTop({150, 150}), blocker->GetGameObject());

  top->SetSortingOrder(-1);
  TapAndRun({150, 150});
  EXPECT_EQ(clickCount, 1);
  std::vector<GameObject*> hits;
  EventSystem::RaycastAll({150, 150}, hits);
  // The hits are listed front to back: the button's canvas at order 0 comes before the blocker's
  // at -1.
  EXPECT_EQ(hits, (std::vector<GameObject*>{button->GetGameObject(), blocker->GetGameObject()}));
}

TEST_F(EventSystemTest, ReleasingOffTheButtonIsNoClick) {
  auto* rec = button->GetGameObject()->AddComponent<Recorder>();
  // The release at x = 600 is well past the button's right edge at 300, so the press and the
  // release hit different things. The object pressed still gets the up and the end of the drag.
  Script().Drag(Next(), 0, {150, 150}, {600, 150}, 4);
  Frames(8);
  EXPECT_EQ(clickCount, 0);
  EXPECT_EQ(rec->events.front(), "down");
  EXPECT_EQ(rec->events[1], "begin");
  EXPECT_EQ(rec->events.back(), "end");
  EXPECT_NE(std::find(rec->events.begin(), rec->events.end(), "up"), rec->events.end());
}

TEST_F(EventSystemTest, DragsStartPastTheThresholdAndGoToTheObjectPressed) {
  // The recorder sits on the parent; a child image takes the hit and the events climb up to it.
  RectTransform* pad = MakeRect("Pad", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {600, 0}, {300, 500});
  auto* rec = pad->GetGameObject()->AddComponent<Recorder>();
  MakeImage("PadImage", pad->GetTransform(), {0, 0}, {300, 500});

  std::int64_t f = Next();
  Script().TouchDown(f, 3, {700, 100});
  // Moved 5 px from the press, so the second frame adds no event. The next move is 30 px from the
  // press and yields both begin and drag.
  Script().TouchMove(f + 1, 3, {700, 105});  // under the 10 px threshold
  Script().TouchMove(f + 2, 3, {700, 130});
  // The pad covers x 600..900, so 950 is outside it.
  Script().TouchMove(f + 3, 3, {950, 400});  // leaves the pad: the drag stays with it, no click
  Script().TouchUp(f + 4, 3, {950, 400});
  Frames(1);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down"}));
  EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject(3));
  Frames(1);
  EXPECT_EQ(rec->events.size(), 1u);
  // Plays the two longer moves and the release. The up is delivered before the end of the drag,
  // and no click follows.
  Frames(3);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
  // The press position stays where the finger went down, while the position follows the finger to
  // its release.
  EXPECT_EQ(rec->lastPressPosition, Vector2(700, 100));
  EXPECT_EQ(rec->lastPosition, Vector2(950, 400));
  EXPECT_EQ(rec->lastPointerId, 3);
}

TEST_F(EventSystemTest, PointerOverTheInterfaceWhileHeldOverARaycastTarget) {
  EventSystem* es = EventSystem::Current();
  ASSERT_NE(es, nullptr);
  std::int64_t f = Next();
  Script().TouchDown(f, 0, {150, 150});
  Script().TouchDown(f, 1, {900, 450});  // over nothing
  Script().TouchMove(f + 1, 0, {500, 400});
  Script().TouchUp(f + 2, 1, {900, 450});
  Script().TouchUp(f + 2, 0, {500, 400});
  Frames(1);
  // Without an id the question covers all pointers, so finger 0 on the button is enough even
  // though finger 1 is over nothing.
  EXPECT_TRUE(es->IsPointerOverGameObject());
  EXPECT_TRUE(es->IsPointerOverGameObject(0));
  EXPECT_FALSE(es->IsPointerOverGameObject(1));
  // No finger 7 ever went down; an unknown id reads as not over anything.
  EXPECT_FALSE(es->IsPointerOverGameObject(7));
  Frames(1);  // finger 0 slid off the button
  EXPECT_FALSE(es->IsPointerOverGameObject());
  Frames(1);
  // Both fingers were lifted in this frame, and released pointers are already gone from the list
  // when it ends.
  EXPECT_TRUE(es->Pointers().empty());
}

TEST_F(EventSystemTest, TheMouseIsAPointerOnlyWhileItsButtonIsHeld) {
  EventSystem* es = EventSystem::Current();
  auto* rec = button->GetGameObject()->AddComponent<Recorder>();
  std::int64_t f = Next();
  Script().MouseMove(f, {150, 150});
  Script().MouseDown(f + 1, input::MouseButton::Left);
  Script().MouseUp(f + 2, input::MouseButton::Left);
  Frames(1);
  // The mouse rests on the button here, but with nothing held it does not count as a pointer.
  EXPECT_FALSE(es->IsPointerOverGameObject());
  Frames(1);
  // The held left button shows up under the id -1, which keeps it apart from finger ids.
  EXPECT_TRUE(es->IsPointerOverGameObject(-1));
  Frames(1);
  EXPECT_EQ(clickCount, 1);
  EXPECT_EQ(rec->lastPointerId, -1);
}

// A window reports its left button both as the mouse and as a touch: one press, one click.
TEST_F(EventSystemTest, AMouseThatATouchMirrorsPressesOnce) {
  auto* rec = button->GetGameObject()->AddComponent<Recorder>();
  std::int64_t f = Next();
  Script().MouseMove(f, {150, 150});
  Script().MouseDown(f, input::MouseButton::Left);
  Script().TouchDown(f, 0, {150, 150});
  Script().MouseUp(f + 1, input::MouseButton::Left);
  Script().TouchUp(f + 1, 0, {150, 150});
  Frames(3);
  EXPECT_EQ(clickCount, 1);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up"}));  // the button takes the click
  // The touch is the one that is kept: the id is finger 0 and not the mouse's -1.
  EXPECT_EQ(rec->lastPointerId, 0);
}

TEST_F(EventSystemTest, SliderFollowsThePressAndTheDragAlongItsRectangle) {
  Image* track = MakeImage("Slider", canvas->GetTransform(), {500, 200}, {400, 40});
  auto* slider = track->GetGameObject()->AddComponent<Slider>();
  slider->SetMaxValue(100);
  std::vector<float> seen;
  auto sub = slider->onValueChanged.SubscribeScoped([&](float v) { seen.push_back(v); });

  // The slider spans x 500..900, so the press at 600 gives (600 - 500) / 400 = 0.25 of the maximum
  // 100, which is 25. The end at 1000 lies past 900 and gives 100.
  Script().Drag(Next(), 0, {600, 220}, {1000, 220}, 2);  // drags past the end: clamped
  Frames(1);
  EXPECT_FLOAT_EQ(slider->Value(), 25);
  Frames(4);
  EXPECT_FLOAT_EQ(slider->Value(), 100);
  // The press alone already changed the value, before any drag.
  EXPECT_EQ(seen.front(), 25);

  slider->SetDirection(Slider::Direction::BottomToTop);
  // Now the height counts: the slider spans y 200..240, so (210 - 200) / 40 is again 0.25, and the
  // value drops from 100 to 25.
  TapAndRun({700, 210});
  EXPECT_FLOAT_EQ(slider->Value(), 25);

  slider->SetInteractable(false);
  // This height would give 75 if the slider still took input.
  TapAndRun({700, 230});
  EXPECT_FLOAT_EQ(slider->Value(), 25);
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndASwitchOffMidPassIsSafe) {
  auto first = button->onClick.SubscribeScoped([] { throw std::runtime_error("listener broke"); });
  TapAndRun({150, 150});
  EXPECT_EQ(clickCount, 1);  // the other listener still ran
  EXPECT_TRUE(log.Contains("listener broke"));

  // A click that switches the event system off ends the pass; nothing is delivered after it.
  EventSystem* es = EventSystem::Current();
  // The throwing listener is still subscribed, so this second click meets both a failure and the
  // switch-off.
  auto off = button->onClick.SubscribeScoped([es] { es->SetEnabled(false); });
  Image* other = MakeImage("Other", canvas->GetTransform(), {600, 100}, {100, 100});
  auto* rec = other->GetGameObject()->AddComponent<Recorder>();
  std::int64_t f = Next();
  Script().Tap(f, 0, {150, 150});
  // Lands inside the other image, which covers x 600..700 and y 100..200, but starts a frame after
  // the first tap so that it cannot be delivered ahead of the click.
  Script().Tap(f + 1, 1, {650, 150});
  Frames(4);
  EXPECT_EQ(clickCount, 2);
  EXPECT_EQ(EventSystem::Current(), nullptr);
  EXPECT_TRUE(rec->events.empty());
}

TEST_F(EventSystemTest, AButtonThatDestroysItselfOnClickEndsCleanly) {
  auto gone = button->onClick.SubscribeScoped([this] { Object::Destroy(button->GetGameObject()); });
  // The click listener destroys the button, so the button pointer must not be used after this tap.
  // The second tap below finds no target and the count stays at 1.
  TapAndRun({150, 150});
  EXPECT_EQ(clickCount, 1);
  EXPECT_EQ(EventSystem::RaycastTop({150, 150}), nullptr);
  EXPECT_TRUE(EventSystem::Current()->Pointers().empty());
  TapAndRun({150, 150});
  EXPECT_EQ(clickCount, 1);
}

TEST_F(EventSystemTest, TapsOnAScaledCanvasHitInCanvasPixels) {
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({500, 250});  // 2 screen pixels per canvas pixel
  TapAndRun({150, 150});
  EXPECT_EQ(clickCount, 0);  // the button now covers (200..600, 200..400) on screen
  // Divided by the scale of 2 this is (250, 150), inside the button; the earlier tap became (75,
  // 75), outside it.
  TapAndRun({500, 300});
  EXPECT_EQ(clickCount, 1);
}

}  // namespace
}  // namespace engine::ui
